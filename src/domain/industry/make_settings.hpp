// The bar of the What to make tab as the `industry_make` preference holds it: the least
// margin, the least the hub sells a day and how many rows the table shows. Read leniently:
// anything missing, mistyped or negative takes its default.
#pragma once

#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

struct MakeSettings {
  double min_margin = 0.08;  // fraction, at most 1
  double min_daily = 10;
  int shown = 25;  // 5 to 250
};

MakeSettings make_settings_from_json(const nlohmann::json& stored);

// The object the bar's form stores from its three numbers as typed; a number that is none (it
// was not sent or didn't read) keeps the one in `stored`.
nlohmann::json make_settings_json(const nlohmann::json& stored, std::optional<double> min_margin_pct,
                                  std::optional<double> min_daily, std::optional<double> shown);

}  // namespace brelvix::domain
