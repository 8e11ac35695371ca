// The player's limits for filling free manufacturing slots, as the `industry_slots`
// preference holds them: pilots left out, the most a bought blueprint may cost, the least the
// hub sells a day, the least margin, the ore filter and how long a job should keep its slot.
// Read leniently: anything missing, mistyped or negative takes its default.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

struct SlotSettings {
  std::vector<std::string> skip;  // pilot names
  double bp_max = 50'000'000;  // ISK
  double min_daily = 5;
  double min_margin = 0.1;  // fraction, at most 1
  double ore_pct = 0;  // 0 to 100
  double away_hours = 24;  // 1 to 720
};

SlotSettings slot_settings_from_json(const nlohmann::json& stored);

// What the Slot plan form sends: each number none when it was not sent or didn't read, and the
// pilots left unticked (none when the form listed no pilot).
struct SlotSettingsForm {
  std::optional<double> bp_max_m;  // millions of ISK
  std::optional<double> min_daily;
  std::optional<double> min_margin_pct;
  std::optional<double> ore_pct;
  std::optional<double> away_hours;
  std::optional<std::vector<std::string>> skip;
};

// The whole `industry_slots` object: what the form leaves none keeps its value in `stored`; a
// number missing there too or negative takes its default, the hours held within 1 to 720; the
// margin is stored as sent (the reader caps it).
nlohmann::json slot_settings_json(const nlohmann::json& stored, const SlotSettingsForm& form);

}  // namespace brelvix::domain
