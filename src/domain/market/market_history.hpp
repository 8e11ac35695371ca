// A type's daily market history in one region as ESI publishes it
// ("/markets/{region_id}/history"), and its summary over the last N days: volume, prices,
// the last week's trend and the share of volume that traded into buy orders.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

struct MarketHistoryDay {
  std::string date;  // "YYYY-MM-DD" as ESI sends it
  double average = 0;
  double volume = 0;
  double highest = 0;
  double lowest = 0;
};

struct HistoryStats {
  double avg_daily_volume = 0;  // over the whole window, days without trade included
  double weighted_price = 0;
  double median_high = 0;
  double median_low = 0;
  double trend_7d_pct = 0;  // last week's mean price against the window's
  double weighted_price_7d = 0;
  double buy_share = 0.5;  // 0.05 to 0.95
  int32_t days = 0;  // history rows inside the window
};

// Reads a whole history answer: one day per element of the top-level array, none skipped (an
// element that is not an object is a day with an empty date and zeros); no days otherwise.
std::vector<MarketHistoryDay> read_history_row(const nlohmann::json& body);

// The last `window_days` days up to `today` ("YYYY-MM-DD"); rows dated after today count
// too. Nothing when no row falls inside the window or the window is shorter than a day.
std::optional<HistoryStats> summarize_market_history(std::span<const MarketHistoryDay> days,
                                                     int32_t window_days, std::string_view today);

// The median by the IEEE 754 total order; 0 for no values.
double median_of(std::vector<double> values);

// The date `n` days earlier (later for a negative n), zero-padded; text that is no date
// comes back unchanged.
std::string date_days_before(std::string_view date, int32_t n);

// Today in UTC from the clock seam, "YYYY-MM-DD"; a clock before 1970 gives 1970-01-01.
std::string today_utc_date();

}  // namespace brelvix::domain
