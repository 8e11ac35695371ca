#include "domain/industry/industry_settings.hpp"

#include <algorithm>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

namespace brelvix::domain {
namespace {

using nlohmann::json;

const json* member(const json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Only a JSON integer within the signed range counts; 60008494.0 or "60008494" do not.
std::optional<int64_t> integer_field(const json& object, const char* key) {
  const json* value = member(object, key);
  if (!value) return std::nullopt;
  if (value->is_number_unsigned()) {
    auto u = value->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (value->is_number_integer()) return value->get<int64_t>();
  return std::nullopt;
}

std::optional<double> number_field(const json& object, const char* key) {
  const json* value = member(object, key);
  if (!value || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

std::optional<std::string> text_field(const json& object, const char* key) {
  const json* value = member(object, key);
  if (!value || !value->is_string()) return std::nullopt;
  auto text = value->get<std::string>();
  if (text.empty()) return std::nullopt;
  return text;
}

// A number the player may set to 0 or more; a negative one keeps the default.
double non_negative(const json& object, const char* key, double fallback) {
  auto value = number_field(object, key);
  return value && *value >= 0 ? *value : fallback;
}

// A courier size: 0 or more is raised to at least 1, since the size divides.
double courier_size(const json& object, const char* key, double fallback) {
  auto value = number_field(object, key);
  return value && *value >= 0 ? std::max(*value, 1.0) : fallback;
}

double percent_as_fraction(const json& object, const char* key, double fallback) {
  auto value = number_field(object, key);
  return value && *value >= 0 ? *value / 100 : fallback;
}

}  // namespace

IndustrySettings industry_settings_from_json(const json& stored) {
  IndustrySettings settings;
  settings.home = integer_field(stored, "home").value_or(settings.home);
  if (auto hub = integer_field(stored, "buy_hub"); hub && *hub > 0) settings.buy_hub = *hub;
  settings.facility = text_field(stored, "facility").value_or(settings.facility);
  settings.me_rig = text_field(stored, "me_rig").value_or(settings.me_rig);
  settings.te_rig = text_field(stored, "te_rig").value_or(settings.te_rig);
  settings.per_jump = non_negative(stored, "per_jump", settings.per_jump);
  settings.load_m3 = courier_size(stored, "load_m3", settings.load_m3);
  settings.collateral_cap = courier_size(stored, "collateral_cap", settings.collateral_cap);
  settings.own_per_m3 = non_negative(stored, "own_per_m3", settings.own_per_m3);
  settings.share = std::clamp(percent_as_fraction(stored, "share_pct", settings.share), 0.001, 1.0);
  settings.structure_tax =
      std::min(percent_as_fraction(stored, "structure_tax_pct", settings.structure_tax), 0.5);
  return settings;
}

CourierCosts courier_costs(const IndustrySettings& settings, int32_t jumps) {
  return {settings.per_jump, settings.load_m3, settings.collateral_cap, settings.own_per_m3, jumps};
}

}  // namespace brelvix::domain
