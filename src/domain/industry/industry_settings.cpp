/*
 * Reads the stored preference into settings and turns those into the courier cost of one unit.
 * Each field starts at its struct default and is replaced only by a usable stored value, so one
 * bad field doesn't affect the others.
 */
#include "domain/industry/industry_settings.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

double contract_share(double amount, double capacity) { return capacity > 0 ? amount / capacity : 0; }

// A side that is not a number loses to the other.
double larger_share(double by_volume, double by_collateral) {
  // std::max returns its first argument when the comparison is false, so a NaN volume share would
  // win without this check.
  if (std::isnan(by_volume)) return by_collateral;
  if (std::isnan(by_collateral)) return by_volume;
  return std::max(by_volume, by_collateral);
}

// An empty text counts as missing, so the caller's default stays.
std::optional<std::string> non_empty_text(const json& object, const char* key) {
  const std::string* text = json_text(object, key);
  if (!text || text->empty()) return std::nullopt;
  return *text;
}

// A number the player may set to 0 or more; a negative one keeps the default.
double non_negative(const json& object, const char* key, double fallback) {
  auto value = json_number(object, key);
  return value && *value >= 0 ? *value : fallback;
}

// A courier size: 0 or more is raised to at least 1, since the size divides.
double courier_size(const json& object, const char* key, double fallback) {
  auto value = json_number(object, key);
  return value && *value >= 0 ? std::max(*value, 1.0) : fallback;
}

double percent_as_fraction(const json& object, const char* key, double fallback) {
  auto value = json_number(object, key);
  return value && *value >= 0 ? *value / 100 : fallback;
}

}  // namespace

IndustrySettings industry_settings_from_json(const json& stored) {
  IndustrySettings settings;
  settings.home = json_integer(stored, "home").value_or(settings.home);
  // The hub must be a positive id, while home is taken as stored because values below 1 mean no
  // station.
  if (auto hub = json_integer(stored, "buy_hub"); hub && *hub > 0) settings.buy_hub = *hub;
  settings.facility = non_empty_text(stored, "facility").value_or(settings.facility);
  settings.me_rig = non_empty_text(stored, "me_rig").value_or(settings.me_rig);
  settings.te_rig = non_empty_text(stored, "te_rig").value_or(settings.te_rig);
  settings.per_jump = non_negative(stored, "per_jump", settings.per_jump);
  settings.load_m3 = courier_size(stored, "load_m3", settings.load_m3);
  settings.collateral_cap = courier_size(stored, "collateral_cap", settings.collateral_cap);
  settings.own_per_m3 = non_negative(stored, "own_per_m3", settings.own_per_m3);
  // Stored in percent: 10 becomes 0.1, 0 is raised to 0.001 and 250 is cut to 1.
  settings.share = std::clamp(percent_as_fraction(stored, "share_pct", settings.share), 0.001, 1.0);
  // Capped at half: a stored 60 becomes 0.6 and then 0.5.
  settings.structure_tax =
      std::min(percent_as_fraction(stored, "structure_tax_pct", settings.structure_tax), 0.5);
  return settings;
}

CourierCosts courier_costs(const IndustrySettings& settings, int32_t jumps) {
  // Filled by position, so the order must follow the fields of CourierCosts; swapped doubles would
  // still compile.
  return {settings.per_jump, settings.load_m3, settings.collateral_cap, settings.own_per_m3, jumps};
}

double courier_cost_per_unit(double unit_volume, double unit_price, const CourierCosts& courier) {
  double share = larger_share(contract_share(unit_volume, courier.load_m3),
                              contract_share(unit_price, courier.collateral_cap));
  return share * (std::max(courier.jumps, 0) * courier.per_jump);
}

}  // namespace brelvix::domain
