/*
 * Condenses a region's daily price history into one summary. Rows are first read into day records,
 * with zeros standing in for whatever doesn't read. The summary then keeps the rows from the
 * window's start onwards, sums them once for the whole window and once for the last week, and
 * derives averages, medians, trend and buy share. Dates stay text and are compared as such, so the
 * computed start dates need the same zero-padded form as the rows.
 */
#include "domain/market/market_history.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/format.hpp"
#include "domain/esi_date.hpp"
#include "domain/market/market_numbers.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

// A missing or non-numeric member counts as 0 instead of failing the row.
double number_member(const json& row, const char* key) {
  auto it = row.find(key);
  return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

MarketHistoryDay read_day(const json& row) {
  MarketHistoryDay day;
  // The empty date of such a row sorts before any real start date, so the summary leaves it out.
  if (!row.is_object()) return day;
  if (auto date = row.find("date"); date != row.end() && date->is_string()) day.date = date->get<std::string>();
  day.average = number_member(row, "average");
  day.volume = number_member(row, "volume");
  day.highest = number_member(row, "highest");
  day.lowest = number_member(row, "lowest");
  return day;
}

// Sums over one slice of the history, taken in list order.
struct DaySums {
  double volume = 0;
  double price_volume = 0;  // average × volume
  // A plain sum for mean_average, where a quiet day weighs as much as a busy one.
  double average = 0;
  int32_t rows = 0;

  void add(const MarketHistoryDay& day) {
    volume += day.volume;
    price_volume += day.average * day.volume;
    average += day.average;
    ++rows;
  }
  // Needs at least one added row, or it divides by zero; the summary makes sure of that before
  // each call.
  double mean_average() const { return average / rows; }
};

// How far each day's average sat from its high towards its low, weighted by volume: a day
// that traded at its low went mostly into buy orders.
double estimate_buy_share(std::span<const MarketHistoryDay* const> window) {
  double weighted = 0;
  double volume = 0;
  bool any = false;
  for (const MarketHistoryDay* day : window) {
    // A flat day would divide by zero below. The negated test also skips a high or low that is not
    // a number.
    if (!(day->highest > day->lowest) || day->volume == 0) continue;
    // High 12, low 8 and average 9 give (12 - 9) / 4 = 0.75.
    double x = std::clamp((day->highest - day->average) / (day->highest - day->lowest), 0.0, 1.0);
    weighted += x * day->volume;
    volume += day->volume;
    any = true;
  }
  if (!any) return 0.5;
  return std::clamp(weighted / volume, 0.05, 0.95);
}

}  // namespace

std::vector<MarketHistoryDay> read_history_row(const json& body) {
  std::vector<MarketHistoryDay> days;
  if (!body.is_array()) return days;
  days.reserve(body.size());
  for (const json& row : body) days.push_back(read_day(row));
  return days;
}

std::optional<HistoryStats> summarize_market_history(std::span<const MarketHistoryDay> days,
                                                     int32_t window_days, std::string_view today) {
  if (window_days < 1) return std::nullopt;
  const std::string start = date_days_before(today, window_days);
  const std::string week_start = date_days_before(today, 7);
  std::vector<const MarketHistoryDay*> window;
  DaySums all;
  DaySums week;
  std::vector<double> highs;
  std::vector<double> lows;
  for (const MarketHistoryDay& day : days) {
    // Zero-padded dates compare in calendar order as plain bytes.
    if (day.date < start) continue;
    // Points into the caller's rows, so nothing built from the window may outlive this call.
    window.push_back(&day);
    all.add(day);
    highs.push_back(day.highest);
    lows.push_back(day.lowest);
    // Nested in the window test, so a window shorter than 7 days also shortens the week.
    if (day.date >= week_start) week.add(day);
  }
  if (window.empty()) return std::nullopt;

  HistoryStats stats;
  stats.avg_daily_volume = all.volume / window_days;
  // 100 units at 10 and 300 at 20 give 7000 / 400 = 17.5. The lower bound of 1 avoids dividing by
  // zero when nothing traded.
  stats.weighted_price = all.price_volume / std::max(all.volume, 1.0);
  stats.median_high = median_of(std::move(highs));
  stats.median_low = median_of(std::move(lows));
  if (week.rows > 0) {
    double mean_week = week.mean_average();
    stats.weighted_price_7d = week.volume == 0 ? mean_week : week.price_volume / week.volume;
    double mean_window = all.mean_average();
    // A week averaging 90 against a window averaging 100 gives -10.
    stats.trend_7d_pct = mean_window == 0 ? 0 : (mean_week - mean_window) / mean_window * 100;
  }
  stats.buy_share = estimate_buy_share(window);
  stats.days = all.rows;
  return stats;
}

double median_of(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end(), total_order_less);
  size_t mid = values.size() / 2;
  if (values.size() % 2 == 1) return values[mid];
  // Four values give mid 2, so the middle pair sits at 1 and 2.
  return (values[mid - 1] + values[mid]) / 2;
}

std::string date_days_before(std::string_view date, int32_t n) {
  std::optional<int64_t> seconds = parse_esi_date(date);
  if (!seconds) return std::string(date);
  // The parsed seconds are a whole number of days, so stepping in days cannot overflow.
  int64_t day = *seconds / 86400 - n;
  // One day before 2024-03-01 comes out as 2024-02-29.
  base::CivilDate civil = base::civil_from_days(day);
  return fmt::format("{:04}-{:02}-{:02}", civil.year, civil.month, civil.day);
}

std::string today_utc_date() { return base::format_ymd_date(base::unix_now()); }

}  // namespace brelvix::domain
