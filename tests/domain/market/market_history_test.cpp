/*
 * Checks the reading of daily market history and its reduction to the statistics used for pricing.
 * JSON rows become days, a window ending today selects among them, and the summary gives average
 * volume, weighted and median prices, a weekly trend and an estimate of how much trade goes to buy
 * orders. The date and median helpers behind this are tested on their own. The summary takes
 * today's date as an argument, so its tests need no clock; only the last test installs one.
 */
#include "domain/market/market_history.hpp"

#include <chrono>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "base/clock.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

constexpr const char* TODAY = "2026-12-21";

MarketHistoryDay day(const char* date, double average, double volume, double highest = 0, double lowest = 0) {
  // The highest price comes before the lowest here, the reverse of the hub quote's day rows, and
  // swapping two doubles would compile unnoticed.
  return {date, average, volume, highest, lowest};
}

TEST(ReadHistoryRow, ReadsEveryElementOfTheArray) {
  auto days = read_history_row(json::parse(R"([
      {"date": "2026-12-20", "average": 5.5, "volume": 120, "highest": 6, "lowest": 5, "order_count": 7},
      {"date": 20261219, "average": "5", "volume": 3},
      "junk"])"));
  // Bad elements become rows with default fields instead of being dropped: a numeric date reads as
  // empty, but the valid volume beside it is kept.
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days[0].date, "2026-12-20");
  EXPECT_EQ(days[0].average, 5.5);
  EXPECT_EQ(days[0].volume, 120);
  EXPECT_EQ(days[0].highest, 6);
  EXPECT_EQ(days[0].lowest, 5);
  EXPECT_EQ(days[1].date, "");
  EXPECT_EQ(days[1].average, 0);
  EXPECT_EQ(days[1].volume, 3);
  EXPECT_EQ(days[2].date, "");
  EXPECT_EQ(days[2].volume, 0);
  for (const char* body : {"{}", "null", "\"2026-12-20\""}) EXPECT_TRUE(read_history_row(json::parse(body)).empty());
}

TEST(SummarizeMarketHistory, NothingWithoutRowsInTheWindow) {
  // Thirty days before 21 December is 21 November, so the first row misses the window by one day
  // and the second by almost a year.
  const std::vector<MarketHistoryDay> old = {day("2026-11-20", 5, 10), day("2025-12-21", 5, 10)};
  EXPECT_FALSE(summarize_market_history({}, 30, TODAY));
  EXPECT_FALSE(summarize_market_history(old, 30, TODAY));
  // A window shorter than a day would divide by zero.
  const std::vector<MarketHistoryDay> today = {day(TODAY, 5, 10)};
  EXPECT_FALSE(summarize_market_history(today, 0, TODAY));
  EXPECT_FALSE(summarize_market_history(today, -3, TODAY));
}

TEST(SummarizeMarketHistory, AveragesVolumeOverTheWholeWindow) {
  // The first day of the window counts, later ones too; the day before it does not.
  const std::vector<MarketHistoryDay> days = {day("2026-11-20", 9, 1000), day("2026-11-21", 4, 300),
                                              day("2026-12-25", 4, 0)};
  auto stats = summarize_market_history(days, 30, TODAY);
  ASSERT_TRUE(stats);
  // 300 units over 30 days give 10, although only two rows fall in the window. The row dated after
  // today counts towards the days.
  EXPECT_EQ(stats->avg_daily_volume, 10);
  EXPECT_EQ(stats->days, 2);
  EXPECT_EQ(stats->weighted_price, 4);
}

TEST(SummarizeMarketHistory, PricesAndTrendOfTheWeek) {
  const std::vector<MarketHistoryDay> days = {
      day("2026-12-01", 100, 10, 104, 98), day("2026-12-18", 110, 10, 115, 100), day(TODAY, 120, 30, 124, 110)};
  auto stats = summarize_market_history(days, 30, TODAY);
  ASSERT_TRUE(stats);
  EXPECT_DOUBLE_EQ(stats->weighted_price, (1000.0 + 1100 + 3600) / 50);
  EXPECT_EQ(stats->median_high, 115);
  EXPECT_EQ(stats->median_low, 100);
  // The week reaches back to 14 December, which leaves out the first row: 4,700 / 40 = 117.5.
  EXPECT_DOUBLE_EQ(stats->weighted_price_7d, (1100.0 + 3600) / 40);
  // The trend is not built on the volume-weighted prices: 117.5 against 114 would be about 3.1 %,
  // whereas 115 against 110 is about 4.5 %.
  EXPECT_DOUBLE_EQ(stats->trend_7d_pct, (115.0 - 110) / 110 * 100);
}

TEST(SummarizeMarketHistory, SmallVolumesAndQuietWeeks) {
  // The price-volume sum is divided by at least 1 unit.
  const std::vector<MarketHistoryDay> small = {day("2026-12-01", 100, 0.5)};
  // Half a unit at 100 sums to 50, and dividing by 1 instead of 0.5 leaves the price at 50.
  EXPECT_EQ(summarize_market_history(small, 30, TODAY)->weighted_price, 50);
  // A week without volume uses its plain mean; a window without a week row has no trend.
  const std::vector<MarketHistoryDay> quiet = {day("2026-12-01", 100, 5), day("2026-12-14", 90, 0),
                                               day("2026-12-20", 96, 0)};
  auto stats = summarize_market_history(quiet, 30, TODAY);
  // The row of 14 December is the first inside the week, so the mean is (90 + 96) / 2; a row one
  // day earlier is outside, as the next case shows.
  EXPECT_EQ(stats->weighted_price_7d, 93);
  const std::vector<MarketHistoryDay> no_week = {day("2026-12-13", 100, 5)};
  stats = summarize_market_history(no_week, 30, TODAY);
  EXPECT_EQ(stats->weighted_price_7d, 0);
  EXPECT_EQ(stats->trend_7d_pct, 0);
}

TEST(SummarizeMarketHistory, BuyShareFromWhereTheAverageSat) {
  struct Case { const char* why; std::vector<MarketHistoryDay> days; double want; };
  // An average at the day's low counts fully as buy-order trade and one at the high not at all,
  // weighted by volume. The limits of 0.05 and 0.95 apply after the weighting: 300 units at the
  // low and 100 at the high give 0.75, whereas limiting each day first would give 0.725. Days
  // whose high equals their low say nothing and are skipped, and 0.5 is the answer when no day is
  // usable.
  const Case kCases[] = {
      {"high equals low", {day("2026-12-10", 10, 100, 10, 10), day("2026-12-11", 12, 50, 12, 12)}, 0.5},
      {"no volume", {day("2026-12-10", 10, 0, 12, 8)}, 0.5},
      {"traded at the low", {day("2026-12-10", 8, 100, 12, 8), day("2026-12-11", 10, 100, 10, 10)}, 0.95},
      {"traded at the high", {day("2026-12-10", 12, 100, 12, 8)}, 0.05},
      {"weighted by volume", {day("2026-12-10", 8, 300, 12, 8), day("2026-12-11", 12, 100, 12, 8)}, 0.75},
  };
  for (const Case& c : kCases) {
    EXPECT_DOUBLE_EQ(summarize_market_history(c.days, 30, TODAY)->buy_share, c.want) << c.why;
  }
}

TEST(MedianOf, MiddleByTotalOrder) {
  struct Case { std::vector<double> values; double want; };
  // An even count averages the two middle values, and an empty list gives 0 instead of reading
  // past its end.
  const Case kCases[] = {{{3, 1, 2}, 2}, {{4, 1, 3, 2}, 2.5}, {{}, 0}, {{-7.25}, -7.25}, {{5, -0.0, 0.0}, 0}};
  for (const Case& c : kCases) EXPECT_EQ(median_of(c.values), c.want) << ::testing::PrintToString(c.values);
}

TEST(DateDaysBefore, StepsThroughTheCalendar) {
  struct Case { const char* date; int32_t n; const char* want; };
  // The year 2000 is a leap year and 1900 is not, by the century rule. Unreadable text comes back
  // unchanged, while a short form such as 2026-1-5 is read and padded. A day past the end of its
  // month rolls over: 30 February 2026 is two days after the 28th, so 2 March.
  constexpr Case kCases[] = {
      {"2024-03-01", 1, "2024-02-29"},    {"2023-03-01", 1, "2023-02-28"}, {"2000-03-01", 1, "2000-02-29"},
      {"1900-03-01", 1, "1900-02-28"},    {"2026-01-05", -1, "2026-01-06"}, {"2026-12-21", 30, "2026-11-21"},
      {"2026-01-01", 1, "2025-12-31"},    {"2026-1-5", 0, "2026-01-05"},    {"20260105", 3, "20260105"},
      {"", 7, ""},                        {"2026-12-xx", 7, "2026-12-xx"},  {"0099-01-01", 0, "0099-01-01"},
      {"2026-02-30", 0, "2026-03-02"},
  };
  for (const Case& c : kCases) EXPECT_EQ(date_days_before(c.date, c.n), c.want) << c.date << " " << c.n;
}

TEST(TodayUtcDate, ReadsTheClockSeam) {
  using namespace std::chrono;
  base::ManualClock clock(system_clock::time_point(seconds(1798761599)));  // 2026-12-31T23:59:59Z
  // The clock must be installed before the first call, since today_utc_date takes no argument and
  // reads whichever clock is in place.
  base::ScopedClock installed(clock);
  EXPECT_EQ(today_utc_date(), "2026-12-31");
  clock.advance(seconds(1));
  EXPECT_EQ(today_utc_date(), "2027-01-01");
  // This is 400 days before the epoch; the date is held at 1970-01-01 instead of going back into
  // 1968.
  clock.set_now(system_clock::time_point(seconds(-86400 * 400)));
  EXPECT_EQ(today_utc_date(), "1970-01-01");
}

}  // namespace
}  // namespace brelvix::domain
