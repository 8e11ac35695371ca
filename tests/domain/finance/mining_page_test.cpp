/*
 * Checks the mining page, which values ledger rows at given prices and groups them by day, ore and
 * pilot, and turns mining ticks into timed sessions. Ledger windows are whole days ending today,
 * while ticks are measured in seconds back from the current time. Sessions are built twice, once
 * for all pilots together and once for each pilot, so the page's figures need not be the sum of
 * its rows.
 */
#include "domain/finance/mining_page.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

constexpr const char* kToday = "2024-03-05";
constexpr double kNow = 1709640000;  // 2024-03-05T12:00:00Z
// kOdd has neither a price nor a name, which exercises the fallbacks for both.
constexpr int64_t kVeld = 1230, kIce = 16262, kOdd = 5;
constexpr int64_t kAda = 1, kBo = 2;

const TypePrices kPrices = {{kVeld, 10}, {kIce, 1000}};
const TypeNames kNames = {{kVeld, "Veldspar"}, {kIce, "Clear Icicle"}};
const std::vector<MiningPilot> kPilots = {{"bo", "", {}, kBo}, {"Ada", "Main", {std::string(MINING_SCOPE)}, kAda}};

MiningPage page_of(const std::vector<MiningLedgerRow>& ledger, const std::vector<MiningTick>& ticks = {},
                   const std::vector<MiningPilot>& pilots = kPilots) {
  auto page = mining_page_data(ledger, ticks, pilots, kPrices, kNames, kToday, kNow);
  EXPECT_TRUE(page.has_value());
  return page.value_or(MiningPage{});
}

// Returns a reference into the page, so the page must outlive it. The fallback row is static for
// the same reason: it has to remain valid after the return.
const MiningPilotRow& row_named(const MiningPage& page, std::string_view name) {
  for (const MiningPilotRow& row : page.pilots) {
    if (row.name == name) return row;
  }
  static const MiningPilotRow none;
  ADD_FAILURE() << "no row for " << name;
  return none;
}

// Ten units at 10 ISK make 100. The week reaches back to 2024-02-28 and the month to 2024-02-05,
// today included, across the leap day.
TEST(MiningPage, WindowsEndToday) {
  struct Case { const char* date; double today, week, month; };
  constexpr Case kCases[] = {
      {"2024-03-05", 100, 100, 100}, {"2024-02-28", 0, 100, 100}, {"2024-02-27", 0, 0, 100},
      {"2024-02-05", 0, 0, 100},     {"2024-02-04", 0, 0, 0},
  };
  for (auto c : kCases) {
    MiningPage page = page_of({{kAda, c.date, kVeld, 10}});
    EXPECT_EQ(page.today_isk, c.today) << c.date;
    EXPECT_EQ(page.week_isk, c.week) << c.date;
    EXPECT_EQ(page.month_isk, c.month) << c.date;
    const MiningPilotRow& ada = row_named(page, "Ada");
    EXPECT_EQ(ada.today_isk, c.today) << c.date;
    EXPECT_EQ(ada.week_isk, c.week) << c.date;
    EXPECT_EQ(ada.month_isk, c.month) << c.date;
    EXPECT_EQ(page.ores.size(), c.month > 0 ? 1u : 0u) << c.date;
  }
}

// Days without mining still get an entry, so the chart has 30 points with today last. Pilots are
// listed even when they mined nothing.
TEST(MiningPage, AnEmptyArchiveGivesThirtyZeroDaysAcrossAYearEnd) {
  auto page = mining_page_data({}, {}, kPilots, kPrices, kNames, "2024-01-10", kNow);
  ASSERT_TRUE(page.has_value());
  ASSERT_EQ(page->by_day.size(), 30u);
  EXPECT_EQ(page->by_day.front().date, "2023-12-12");
  EXPECT_EQ(page->by_day[20].date, "2024-01-01");
  EXPECT_EQ(page->by_day.back().date, "2024-01-10");
  for (const MiningDay& day : page->by_day) EXPECT_EQ(day.isk, 0) << day.date;
  EXPECT_TRUE(page->ores.empty());
  ASSERT_EQ(page->pilots.size(), 2u);
  EXPECT_EQ(page->pilots[0].name, "Ada") << "equal ISK orders by name, ignoring case";
  EXPECT_EQ(page->pilots[1].account, "Unassigned");
  EXPECT_TRUE(page->pilots[0].has_mining_scope);
  EXPECT_FALSE(page->pilots[1].has_mining_scope);
  EXPECT_EQ(mining_page_data({}, {}, kPilots, kPrices, kNames, "today", kNow).error(), "year");
}

// Pilot 99 has no row of its own, but its 50 Veldspar still count for the day, the month and the
// ore: 100 + 50 units give 1,500 ISK. An ore without a price keeps its quantity at 0 ISK and sorts
// last.
TEST(MiningPage, TotalsByDayOreAndPilot) {
  MiningPage page = page_of({
      {kAda, "2024-03-05", kVeld, 100},
      {kBo, "2024-03-04", kIce, 3},
      {kBo, "2024-03-05", kOdd, 7},   // no price, no name
      {99, "2024-03-04", kVeld, 50},  // not a stored pilot
  });
  EXPECT_EQ(page.by_day[29].isk, 1000);
  EXPECT_EQ(page.by_day[28].isk, 3000 + 500);
  EXPECT_EQ(page.month_isk, 4500);
  ASSERT_EQ(page.ores.size(), 3u);
  EXPECT_EQ(page.ores[0].name, "Clear Icicle");
  EXPECT_EQ(page.ores[1].name, "Veldspar");
  EXPECT_EQ(page.ores[1].quantity, 150);
  EXPECT_EQ(page.ores[1].isk, 1500);
  EXPECT_EQ(page.ores[2].name, "Type 5");
  EXPECT_EQ(page.ores[2].quantity, 7);
  EXPECT_EQ(page.ores[2].isk, 0);
  ASSERT_EQ(page.pilots.size(), 2u);
  EXPECT_EQ(page.pilots[0].name, "bo");
  EXPECT_EQ(page.pilots[0].month_isk, 3000);
  EXPECT_EQ(page.pilots[1].today_isk, 1000);
}

// Ticks are given out of order and must be sorted first. The 1,801 s pause starts a new session,
// whose first tick reports 900 s but counts for only 600. The tick with a span of 1,321 s is
// dropped, so four ticks of 100 ISK remain.
TEST(MiningPage, TicksCloseTogetherFormOneTimedSession) {
  // Three ticks 600 s apart, then one after a 1,801 s pause, and one whose span is too long.
  double t0 = kNow - 7200;
  std::vector<MiningTick> ticks = {
      {t0 + 1200, kAda, kVeld, 10, 600}, {t0, kAda, kVeld, 10, 600},        {t0 + 600, kAda, kVeld, 10, 600},
      {t0 + 3001, kAda, kVeld, 10, 900}, {t0 + 3300, kAda, kVeld, 10, 1321},
  };
  MiningPage page = page_of({}, ticks);
  // (t0 - 600 .. t0 + 1200) plus (t0 + 3001 - 600 .. t0 + 3001).
  EXPECT_DOUBLE_EQ(page.session_hours, (1800.0 + 600.0) / 3600);
  EXPECT_EQ(page.session_isk, 400);
  EXPECT_DOUBLE_EQ(row_named(page, "Ada").session_hours, page.session_hours);
  EXPECT_EQ(row_named(page, "bo").session_hours, 0);
}

// The two ticks lie 600 s apart and form one page session of 900 s ending inside the week, so all
// 2,000 ISK count. Taken alone, Ada's session ended before the week and gives 0, while bo's gives
// 300 s and 1,000 ISK.
TEST(MiningPage, ThePageJoinsPilotsAndCountsSessionsEndingInTheWeek) {
  double week_ago = kNow - 604800;
  std::vector<MiningTick> ticks = {
      {week_ago - 300, kAda, kIce, 1, 300},   // before the week: only the page's session holds it
      {week_ago + 300, kBo, kIce, 1, 300},    // joins Ada's session on the page
      {kNow - 2592001, kAda, kIce, 100, 300}, // older than 30 days: dropped
  };
  MiningPage page = page_of({}, ticks);
  EXPECT_EQ(page.session_isk, 2000);
  EXPECT_DOUBLE_EQ(page.session_hours, 900.0 / 3600);
  EXPECT_EQ(row_named(page, "Ada").session_isk, 0);
  EXPECT_EQ(row_named(page, "bo").session_isk, 1000);
  EXPECT_DOUBLE_EQ(row_named(page, "bo").session_hours, 300.0 / 3600);
}

// Names are matched without folding case or trimming spaces; anything else has no order.
TEST(MiningKindOrder, ReadsTheFixedNamesExactly) {
  struct Case { const char* kind; std::optional<int> want; };
  const Case kCases[] = {{"ore", 0}, {"moon", 1}, {"ice", 2}, {"gas", 3}, {"mercoxit", 4},
                         {"Ore", std::nullopt}, {"", std::nullopt}, {"ore ", std::nullopt}};
  for (const Case& c : kCases) EXPECT_EQ(mining_kind_order(c.kind), c.want) << c.kind;
}

}  // namespace
}  // namespace brelvix::domain
