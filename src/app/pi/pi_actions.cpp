/*
 * Turns posted forms into new versions of the `pi` preference. The change functions store nothing:
 * they take the form and the stored document, edit a copy and return it with a note for the user,
 * so keys a form doesn't deal with are carried over. save_pi_form runs one of them inside
 * core::pref_update and starts a scan once the result is stored. Numbers out of range are clamped,
 * skipped or dropped rather than refused; a missing system name is an error.
 */
#include "app/pi/pi_actions.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/pi/pi_scan_thread.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "core/settings.hpp"
#include "domain/json_fields.hpp"
#include "domain/pi/pi_settings.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

constexpr int64_t MOST_JUMPS = 200;

// A stored value that is no object is replaced by an empty one, so the keys below can be set
// without throwing.
json as_object(const json& stored) { return stored.is_object() ? stored : json::object(); }

// The n-th value of a row key, when the form has one there.
std::optional<std::string_view> nth(const std::vector<std::string_view>& values, size_t n) {
  return n < values.size() ? std::optional(values[n]) : std::nullopt;
}

// A row's number: as typed, none when the field was emptied, and the stored value when the row
// has no such field or its text is no number (a number input sends neither).
std::optional<double> cell_or_stored(std::optional<std::string_view> text, const json* stored) {
  // With 5 stored, "" gives none, "7.5" gives 7.5, and "abc" or a missing field gives 5.
  if (text && text->empty()) return std::nullopt;
  if (text) {
    if (auto typed = base::parse_finite_f64(*text)) return typed;
  }
  return domain::json_number(stored);
}

std::vector<std::string> comma_list(std::string_view text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // "Jita, , Amarr," gives two names. After a final comma `start` equals the size, which substr
  // still accepts; the empty piece is skipped.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    const size_t length = comma == std::string_view::npos ? std::string_view::npos : comma - start;
    std::string_view piece = base::trim(text.substr(start, length));
    if (!piece.empty()) pieces.emplace_back(piece);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return pieces;
}

void put_when(json& document, const char* key, std::optional<double> value, bool accepted) {
  // Otherwise the stored value stays as it was.
  if (value && accepted) document[key] = *value;
}

}  // namespace

std::expected<PiFormChange, std::string> change_pi_settings(const FormPairs& form, const json& stored) {
  json document = as_object(stored);
  // Tests whether the field was sent, so an emptied one clears the list and a missing one leaves
  // it.
  if (form_first_as_sent(form, "systems")) {
    document["systems"] = comma_list(form_first(form, "systems"));
    // A single `system` must not survive beside the list that replaces it.
    document.erase("system");
  }
  if (auto min_sec = form_decimal(form, "min_sec")) document["min_sec"] = std::clamp(*min_sec, -1.0, 1.0);
  // 250 is stored as 200 and -3 as 0.
  if (auto jumps = form_integer(form, "max_jumps")) document["max_jumps"] = std::clamp<int64_t>(*jumps, 0, MOST_JUMPS);
  for (const char* key : {"per_head", "per_head_low", "per_head_null", "visit_days"}) {
    auto value = form_decimal(form, key);
    put_when(document, key, value, value && *value > 0);
  }
  // Zero is accepted as a tax, whereas the values in the loop above must be positive.
  auto tax = form_decimal(form, "tax_pct");
  put_when(document, "tax_pct", tax, tax && *tax >= 0);
  return PiFormChange{std::move(document), "Saved. Rescanning."};
}

std::expected<PiFormChange, std::string> change_pi_systems(const FormPairs& form, const json& stored) {
  const std::string system(form_first(form, "system"));
  if (system.empty()) return std::unexpected(std::string("Pick a system."));
  std::vector<std::string> systems = domain::pi_settings_from_json(stored).systems;
  auto same = [&](const std::string& entry) { return base::equals_ignore_ascii_case(entry, system); };
  const std::string_view mode = form_first(form, "mode");
  std::string note;
  if (mode == "add") {
    // "jita" and "Jita" are one system, so the list gets no second entry.
    if (std::none_of(systems.begin(), systems.end(), same)) systems.push_back(system);
    note = fmt::format("Added {} to your PI systems. Rescanning.", system);
  } else if (mode == "remove") {
    std::erase_if(systems, same);
    note = fmt::format("Removed {}. Rescanning.", system);
  } else {
    // Another mode, or none, replaces the whole list with this system.
    systems = {system};
    note = fmt::format("Planning in {}. Rescanning.", system);
  }
  json document = as_object(stored);
  document["systems"] = systems;
  document.erase("system");
  return PiFormChange{std::move(document), std::move(note)};
}

std::expected<PiFormChange, std::string> change_pi_terms(const FormPairs& form, const json& stored) {
  const auto names = form_all(form, "ov_name");
  const auto taxes = form_all(form, "ov_tax");
  const auto heads = form_all(form, "ov_head");
  const json* stored_terms = domain::json_member(stored, "system_terms");
  // Built afresh, so a system without a row in the form loses its terms, as does one whose row
  // gives neither value. The columns pair by position, and of two rows with the same name the last
  // one with a value wins.
  json terms = json::object();
  for (size_t row = 0; row < names.size(); ++row) {
    if (names[row].empty()) continue;
    const json* before = stored_terms ? domain::json_member(*stored_terms, names[row]) : nullptr;
    auto tax = cell_or_stored(nth(taxes, row), before ? domain::json_member(*before, "tax_pct") : nullptr);
    auto per_head = cell_or_stored(nth(heads, row), before ? domain::json_member(*before, "per_head") : nullptr);
    json entry = json::object();
    if (tax && *tax >= 0) entry["tax_pct"] = *tax;
    if (per_head && *per_head > 0) entry["per_head"] = *per_head;
    if (!entry.empty()) terms[std::string(names[row])] = std::move(entry);
  }
  json document = as_object(stored);
  document["system_terms"] = std::move(terms);
  return PiFormChange{std::move(document), "Saved per-system terms. Rescanning."};
}

std::expected<PiFormChange, std::string> change_pi_planet_tax(const FormPairs& form, const json& stored) {
  json document = as_object(stored);
  // The contains test comes first because `[]` on a missing key would add a null.
  json taxes = document.contains("planet_tax") && document["planet_tax"].is_object() ? document["planet_tax"]
                                                                                      : json::object();
  const auto ids = form_all(form, "pt_id");
  const auto values = form_all(form, "pt_tax");
  for (size_t row = 0; row < ids.size(); ++row) {
    // The id stays a text key; parsing only checks that it is a whole number.
    if (ids[row].empty() || !base::parse_i64(ids[row])) continue;
    std::string id(ids[row]);
    auto tax = cell_or_stored(nth(values, row), domain::json_member(taxes, id));
    if (tax && *tax >= 0) {
      taxes[id] = *tax;
    } else {
      // Ids not in the form keep their tax; one whose field was emptied or is negative is removed.
      taxes.erase(id);
    }
  }
  document["planet_tax"] = std::move(taxes);
  return PiFormChange{std::move(document), "Saved office taxes. Rescanning."};
}

NoteResult save_pi_form(const FormPairs& form, const PiFormService& service) {
  std::string note;
  auto saved = core::pref_update("pi", [&](const json& current) -> std::expected<json, std::string> {
    auto change = service(form, current);
    if (!change) return std::unexpected(change.error());
    // Handed out through the capture, because the callback returns only the document.
    note = std::move(change->note);
    return std::move(change->document);
  });
  if (!saved) return NoteResult::failure(saved.error());
  // Comes after the save so the scan can find the new settings; a refused form starts none.
  start_pi_scan();
  return NoteResult::success(std::move(note));
}

}  // namespace brelvix::app
