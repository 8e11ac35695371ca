#include "domain/industry/make_settings.hpp"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "base/numeric.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

constexpr double DEFAULT_MARGIN_PCT = 8;
constexpr double DEFAULT_DAILY = 10;
constexpr double DEFAULT_SHOWN = 25;
constexpr double FEWEST_SHOWN = 5;
constexpr double MOST_SHOWN = 250;

// The bar's three numbers as stored, from what was given (none: missing or not a number).
struct Bar {
  double margin_pct;
  double daily;
  double shown;
};

Bar bounded_bar(std::optional<double> margin_pct, std::optional<double> daily, std::optional<double> shown) {
  return {std::min(base::non_negative_or(margin_pct, DEFAULT_MARGIN_PCT), 100.0),
          base::non_negative_or(daily, DEFAULT_DAILY),
          std::clamp(base::non_negative_or(shown, DEFAULT_SHOWN), FEWEST_SHOWN, MOST_SHOWN)};
}

}  // namespace

MakeSettings make_settings_from_json(const nlohmann::json& stored) {
  Bar bar = bounded_bar(json_number(stored, "min_margin_pct"), json_number(stored, "min_daily"),
                        json_number(stored, "shown"));
  return {bar.margin_pct / 100, bar.daily, static_cast<int>(bar.shown)};
}

nlohmann::json make_settings_json(const nlohmann::json& stored, std::optional<double> min_margin_pct,
                                  std::optional<double> min_daily, std::optional<double> shown) {
  auto kept = [&](std::optional<double> posted, std::string_view key) { return posted ? posted : json_number(stored, key); };
  Bar bar = bounded_bar(kept(min_margin_pct, "min_margin_pct"), kept(min_daily, "min_daily"), kept(shown, "shown"));
  return {{"min_margin_pct", bar.margin_pct}, {"min_daily", bar.daily}, {"shown", bar.shown}};
}

}  // namespace brelvix::domain
