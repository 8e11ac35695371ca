/*
 * Turns the stored JSON into settings, beginning with the struct's defaults and replacing a value
 * only when the stored one is usable. Small readers look a key up, check its type and range, and
 * give none otherwise, so the caller chooses the fallback. Percentages become fractions here, and
 * limits are applied here too. Bad entries in the nested lists and maps are dealt with one by one,
 * without discarding their neighbours.
 */
#include "domain/pi/pi_settings.hpp"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "base/text.hpp"
#include "base/unicode.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

constexpr uint32_t MOST_JUMPS = 200;
constexpr double LONGEST_VISIT_DAYS = 14;

// The result points into the caller's document and is valid only while that stays unchanged. A
// non-object gives null instead of throwing, which lets callers pass nested entries of any type.
const json* member(const json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Integers and reals both count; a number stored as text or a boolean gives none.
std::optional<double> number_field(const json& object, const char* key) {
  const json* value = member(object, key);
  if (!value || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

std::optional<double> positive(const json& object, const char* key) {
  auto value = number_field(object, key);
  return value && *value > 0 ? value : std::nullopt;
}

// Unlike positive(), this accepts 0, since a tax of nothing is a real choice: 12.5 gives 0.125, 0
// gives 0, and -1 gives none.
std::optional<double> percent_as_fraction(const json& object, const char* key) {
  auto value = number_field(object, key);
  return value && *value >= 0 ? std::optional(*value / 100) : std::nullopt;
}

void append_trimmed(std::vector<std::string>& out, std::string_view text) {
  std::string_view trimmed = base::trim(text);
  if (!trimmed.empty()) out.emplace_back(trimmed);
}

// The `systems` array when there is one, even empty; else the older comma-separated `system`.
std::vector<std::string> read_systems(const json& stored) {
  std::vector<std::string> systems;
  if (const json* list = member(stored, "systems"); list && list->is_array()) {
    for (const json& entry : *list) {
      if (entry.is_string()) append_trimmed(systems, entry.get_ref<const std::string&>());
    }
    return systems;
  }
  const json* legacy = member(stored, "system");
  std::string_view rest;
  if (legacy && legacy->is_string()) rest = legacy->get_ref<const std::string&>();
  // "Amarr, ,Jita" yields "Amarr" and "Jita", as the blank piece is dropped after trimming. With
  // no legacy text, the first pass finds no comma, adds nothing and ends the loop.
  while (true) {
    size_t comma = rest.find(',');
    append_trimmed(systems, rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return systems;
}

// Only a JSON integer counts; a real such as 10.0 or an integer beyond the signed range does not.
uint32_t read_max_jumps(const json& stored, uint32_t fallback) {
  const json* value = member(stored, "max_jumps");
  if (!value) return fallback;
  // This has to come before the signed test, because the library's is_number_integer is true for
  // unsigned values as well. The range check precedes the cap, so 500 becomes 200 while a number
  // past the signed range gives the fallback.
  if (value->is_number_unsigned()) {
    auto jumps = value->get<uint64_t>();
    if (jumps > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return fallback;
    return static_cast<uint32_t>(std::min<uint64_t>(jumps, MOST_JUMPS));
  }
  if (value->is_number_integer()) {
    // A negative count becomes 0, which the settings take as any distance.
    return static_cast<uint32_t>(std::clamp<int64_t>(value->get<int64_t>(), 0, MOST_JUMPS));
  }
  return fallback;
}

// When two stored names lower-case alike, the later one in key order wins.
std::map<std::string, PiSystemTerms> read_system_terms(const json& stored) {
  std::map<std::string, PiSystemTerms> terms;
  const json* object = member(stored, "system_terms");
  if (!object || !object->is_object()) return terms;
  for (const auto& [name, entry] : object->items()) {
    // An entry that is not an object, or has no usable figures, is still stored, with both
    // overrides empty.
    terms[pi_system_key(name)] = {percent_as_fraction(entry, "tax_pct"),
                                  positive(entry, "per_head")};
  }
  return terms;
}

std::map<int64_t, double> read_planet_tax(const json& stored) {
  std::map<int64_t, double> taxes;
  const json* object = member(stored, "planet_tax");
  if (!object || !object->is_object()) return taxes;
  for (const auto& [key, value] : object->items()) {
    // JSON object keys are text, so the planet id has to be parsed; a key that fails drops only
    // its own entry.
    auto planet = base::parse_i64(key);
    if (!planet || !value.is_number()) continue;
    double percent = value.get<double>();
    if (percent >= 0) taxes[*planet] = percent / 100;
  }
  return taxes;
}

}  // namespace

PiSettings pi_settings_from_json(const json& stored) {
  PiSettings settings;
  settings.systems = read_systems(stored);
  settings.min_sec =
      std::clamp(number_field(stored, "min_sec").value_or(settings.min_sec), -1.0, 1.0);
  settings.max_jumps = read_max_jumps(stored, settings.max_jumps);
  // Must be read before the low and null figures, which take it as their fallback: a stored 600
  // with neither of the others gives 600 for all three.
  settings.per_head = positive(stored, "per_head").value_or(settings.per_head);
  // The low- and null-security figures fall back to the high-security one.
  settings.per_head_low = positive(stored, "per_head_low").value_or(settings.per_head);
  settings.per_head_null = positive(stored, "per_head_null").value_or(settings.per_head);
  settings.tax = percent_as_fraction(stored, "tax_pct").value_or(settings.tax);
  if (auto days = positive(stored, "visit_days")) {
    // Only the upper end needs a limit, as positive() has already turned away 0 and less: 30
    // becomes 14.
    settings.visit_days = std::min(*days, LONGEST_VISIT_DAYS);
  }
  settings.system_terms = read_system_terms(stored);
  settings.planet_tax = read_planet_tax(stored);
  return settings;
}

std::string pi_system_key(std::string_view system_name) { return base::utf8_lower(system_name); }

}  // namespace brelvix::domain
