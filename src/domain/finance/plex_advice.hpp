// PLEX timing advice from the archived daily PLEX prices: a buy/hold/sell call with its notes,
// the buy-below and sell-target levels, a backtest of a buy-low rule, the swings of the
// smoothed price and the lots the pilots still hold. Pure: the PLEX screen reads the archive
// and hands the rows in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::domain {

inline constexpr int64_t PLEX_TYPE_ID = 44992;
// The global PLEX market, where the daily prices are archived.
inline constexpr int64_t PLEX_REGION_ID = 19000001;
inline constexpr size_t PLEX_MIN_DAYS = 30;

struct PlexDay {
  std::string date;  // YYYY-MM-DD
  double price = 0;  // the day's average
};

struct PlexTransaction {
  std::string date;
  int64_t type_id = 0;
  int64_t quantity = 0;
  double unit_price = 0;
  bool is_buy = false;
};

struct PlexLot {
  std::string date;  // day of the purchase
  int64_t quantity = 0;
  double unit_price = 0;
};

struct PlexSwing {
  std::string kind;  // "rise" or "fall"
  std::string start_date;
  std::string end_date;
  double start_price = 0;  // smoothed
  double end_price = 0;    // smoothed
  bool open = false;       // still running since the last turning point
};

struct PlexTrade {
  std::optional<double> sell_price;
  std::string buy_date;
  std::string outcome;  // "target", "held a year", or empty while held
  std::optional<std::string> sell_date;
  double buy_price = 0;
};

struct PlexTiming {
  std::string label;
  double pct = 0;  // mean deviation from the surrounding average
};

struct PlexAdvice {
  std::string first_date;
  std::string last_date;
  std::string call;  // "wait", "hold", "sell", "buy" or "strong-buy"
  std::string advice;
  std::vector<std::string> notes;
  std::vector<PlexTiming> weekday_timing;  // Monday first
  std::vector<PlexTiming> month_timing;    // "1st-10th", "11th-20th", "21st-end"
  std::vector<PlexTrade> trades;
  std::vector<PlexLot> lots;
  std::vector<PlexSwing> swings;
  std::optional<PlexSwing> current_swing;
  double swing_threshold_pct = 0;
  std::vector<PlexDay> series;
  size_t days = 0;
  double price = 0;
  double avg_90d = 0;
  double year_low = 0;
  double year_high = 0;
  double lower_quartile = 0;
  double upper_quartile = 0;
  double position = 0;  // share of the year's days cheaper than today, ties counting half
  double change_90d_pct = 0;
  double change_year_pct = 0;
  double fee_pct = 0;
  double buy_below = 0;
  double sell_target = 0;
};

// None with fewer than 30 usable days. Days without a YYYY-MM-DD date or whose price is not
// above 0 are left out; transactions of other types are ignored.
std::optional<PlexAdvice> plex_advice(std::vector<PlexDay> days, double broker_pct, double sales_tax_pct,
                                      std::vector<PlexTransaction> transactions);

// The call as the page words it: "Strong buy" for "strong-buy", "Buy" for "buy" and so on.
// The call itself stays a code, since that is what code compares.
std::string_view plex_call_words(std::string_view call);

// Linear interpolation between closest ranks; `values` must not be empty.
double plex_quantile(std::vector<double> values, double q);

// Each day's mean over the seven days centred on it (fewer near the ends).
std::vector<double> plex_smooth_week(const std::vector<double>& prices);

// Confirmed turning points of the smoothed prices: a move of the fee fraction away from the
// running high or low confirms it.
struct PlexTurn {
  size_t index;
  bool is_high;
};
std::vector<PlexTurn> plex_find_swings(const std::vector<double>& smoothed, double fee_fraction);

// PLEX still held after selling from the oldest purchases first, oldest first.
std::vector<PlexLot> plex_held_lots(std::vector<PlexTransaction> transactions);

}  // namespace brelvix::domain
