#include "domain/industry/slot_settings.hpp"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "base/numeric.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

double non_negative_or(const nlohmann::json& stored, const char* key, double fallback) {
  return base::non_negative_or(json_number(stored, key), fallback);
}

}  // namespace

SlotSettings slot_settings_from_json(const nlohmann::json& stored) {
  SlotSettings settings;
  if (const nlohmann::json* skip = json_member(stored, "skip"); skip && skip->is_array()) {
    for (const nlohmann::json& name : *skip) {
      if (name.is_string()) settings.skip.push_back(name.get<std::string>());
    }
  }
  settings.bp_max = non_negative_or(stored, "bp_max", settings.bp_max);
  settings.min_daily = non_negative_or(stored, "min_daily", settings.min_daily);
  settings.min_margin = std::min(non_negative_or(stored, "min_margin_pct", settings.min_margin * 100), 100.0) / 100;
  settings.ore_pct = std::min(non_negative_or(stored, "ore_pct", settings.ore_pct), 100.0);
  settings.away_hours = std::clamp(non_negative_or(stored, "away_hours", settings.away_hours), 1.0, 720.0);
  return settings;
}

nlohmann::json slot_settings_json(const SlotSettingsForm& form) {
  const SlotSettings defaults;
  double bp_max = form.bp_max_m && *form.bp_max_m >= 0 ? *form.bp_max_m * 1'000'000 : defaults.bp_max;
  return {{"bp_max", bp_max},
          {"min_daily", base::non_negative_or(form.min_daily, defaults.min_daily)},
          {"min_margin_pct", base::non_negative_or(form.min_margin_pct, defaults.min_margin * 100)},
          {"ore_pct", base::non_negative_or(form.ore_pct, defaults.ore_pct)},
          {"away_hours", std::clamp(base::non_negative_or(form.away_hours, defaults.away_hours), 1.0, 720.0)},
          {"skip", form.skip}};
}

}  // namespace brelvix::domain
