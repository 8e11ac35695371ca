/*
 * Converts the limits between stored JSON and the struct the planner uses. Reading and writing
 * share the same fallback to the defaults, and both sides must agree on units: the margin is a
 * percentage in JSON but a fraction in the struct.
 */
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
  // Entries that are not text are dropped one by one; a value that is no array leaves the list
  // empty.
  if (const nlohmann::json* skip = json_member(stored, "skip"); skip && skip->is_array()) {
    for (const nlohmann::json& name : *skip) {
      if (name.is_string()) settings.skip.push_back(name.get<std::string>());
    }
  }
  settings.bp_max = non_negative_or(stored, "bp_max", settings.bp_max);
  settings.min_daily = non_negative_or(stored, "min_daily", settings.min_daily);
  // The default goes in as a percentage, so the division suits both sources: 25 becomes 0.25 and
  // 150 is capped to 1.
  settings.min_margin = std::min(non_negative_or(stored, "min_margin_pct", settings.min_margin * 100), 100.0) / 100;
  // The writer does not cap this value, so the limit of 100 is applied here.
  settings.ore_pct = std::min(non_negative_or(stored, "ore_pct", settings.ore_pct), 100.0);
  settings.away_hours = std::clamp(non_negative_or(stored, "away_hours", settings.away_hours), 1.0, 720.0);
  return settings;
}

nlohmann::json slot_settings_json(const nlohmann::json& stored, const SlotSettingsForm& form) {
  const SlotSettings defaults;
  // A posted number wins even when it is 0. A negative one ends in the default, not in the stored
  // value.
  auto kept = [&](std::optional<double> posted, std::string_view key) { return posted ? posted : json_number(stored, key); };
  // Only the posted price is in millions: 50 becomes 50,000,000, while the stored one is already
  // in ISK.
  std::optional<double> bp_max = form.bp_max_m ? std::optional(*form.bp_max_m * 1'000'000) : json_number(stored, "bp_max");
  return {{"bp_max", base::non_negative_or(bp_max, defaults.bp_max)},
          {"min_daily", base::non_negative_or(kept(form.min_daily, "min_daily"), defaults.min_daily)},
          {"min_margin_pct", base::non_negative_or(kept(form.min_margin_pct, "min_margin_pct"), defaults.min_margin * 100)},
          {"ore_pct", base::non_negative_or(kept(form.ore_pct, "ore_pct"), defaults.ore_pct)},
          {"away_hours",
           std::clamp(base::non_negative_or(kept(form.away_hours, "away_hours"), defaults.away_hours), 1.0, 720.0)},
          {"skip", form.skip ? *form.skip : slot_settings_from_json(stored).skip}};
}

}  // namespace brelvix::domain
