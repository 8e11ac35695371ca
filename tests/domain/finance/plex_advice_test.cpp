/*
 * Checks the PLEX buying advice built from a daily price history, the broker and tax rates, and
 * the pilot's own transactions. From the usable days come today's position within the year, a buy
 * level and a sell target that covers fees; these and the lots still held decide the call. The
 * same history also feeds the notes on weekdays and price swings and a backtest of the rule. Most
 * tests build short synthetic price runs, so the expected figures can be worked out by hand.
 */
#include "domain/finance/plex_advice.hpp"

#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "domain/finance/day_text.hpp"

namespace brelvix::domain {
namespace {

using testing::HasSubstr;

// Since the start is a Monday, index i % 7 is the weekday with 0 for Monday, which the timing test
// relies on.
constexpr int64_t kStart = 19723;  // 2024-01-01, a Monday
// Both rates are percentages, not fractions.
constexpr double kBroker = 1.5, kTax = 3.375;

// Gives one price per consecutive day without gaps, so an index into the prices is also the number
// of days after the start.
std::vector<PlexDay> history(const std::vector<double>& prices, int64_t start = kStart) {
  std::vector<PlexDay> days;
  for (size_t i = 0; i < prices.size(); ++i) days.push_back({ymd_text(start + static_cast<int64_t>(i)), prices[i]});
  return days;
}

std::vector<double> flat(size_t n, double price) { return std::vector<double>(n, price); }

std::vector<double> then(std::vector<double> prices, const std::vector<double>& more) {
  prices.insert(prices.end(), more.begin(), more.end());
  return prices;
}

// Needs at least thirty usable prices; with fewer there is no advice, and the test fails here.
PlexAdvice advise(const std::vector<double>& prices, std::vector<PlexTransaction> txs = {}) {
  auto advice = plex_advice(history(prices), kBroker, kTax, std::move(txs));
  EXPECT_TRUE(advice.has_value());
  return advice.value_or(PlexAdvice{});
}

bool has_note_starting(const PlexAdvice& a, std::string_view start) {
  return std::ranges::any_of(a.notes, [&](const std::string& note) { return note.starts_with(start); });
}

// The limit counts usable days, not rows: 30 rows with one price of 0 or one unreadable date leave
// 29. The extra row with a NaN price does not fill the gap.
TEST(PlexAdvice, NeedsThirtyUsableDays) {
  EXPECT_FALSE(plex_advice(history(flat(29, 1e6)), kBroker, kTax, {}).has_value());
  // Days with no price above 0 or without a readable date do not count towards the thirty.
  std::vector<PlexDay> days = history(flat(30, 1e6));
  days[4].price = 0;
  EXPECT_FALSE(plex_advice(days, kBroker, kTax, {}).has_value());
  days[4].price = 1e6;
  days[7].date = "someday";
  EXPECT_FALSE(plex_advice(days, kBroker, kTax, {}).has_value());
  days.push_back({"2024-03-01", std::nan("")});
  EXPECT_FALSE(plex_advice(days, kBroker, kTax, {}).has_value());
}

// With only 30 days, the 90-day and the yearly change both reach back to the first day and so must
// be equal. The input is reversed to show that the latest price is found by date and not by place
// in the list.
TEST(PlexAdvice, ThirtyDaysUseOneWindowForEverything) {
  std::vector<double> prices;
  for (int i = 0; i < 30; ++i) prices.push_back(2e6 + 1e4 * ((i * 7) % 11));
  std::vector<PlexDay> shuffled = history(prices);
  std::reverse(shuffled.begin(), shuffled.end());
  auto a = plex_advice(shuffled, kBroker, kTax, {});
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->days, 30u);
  EXPECT_EQ(a->first_date, "2024-01-01");
  EXPECT_EQ(a->last_date, "2024-01-30");
  EXPECT_EQ(a->price, prices.back());
  EXPECT_EQ(a->change_90d_pct, a->change_year_pct);
  EXPECT_EQ(a->avg_90d, [&] { double s = 0; for (double p : prices) s += p; return s / 30; }());
  EXPECT_TRUE(a->month_timing.empty());
  EXPECT_EQ(a->weekday_timing.size(), 7u);
  EXPECT_TRUE(a->trades.empty());
  ASSERT_EQ(a->series.size(), 30u);
  EXPECT_EQ(a->series.front().date, "2024-01-01");
}

TEST(PlexAdvice, FeesSetTheBreakEvenAndTheSellTarget) {
  PlexAdvice a = advise(flat(30, 1e6));
  // Buying costs 1.015 times the price and selling returns 1 - 0.015 - 0.03375 = 0.95125 of it, so
  // breaking even takes a rise of 1.015 / 0.95125 - 1 = 6.7017%.
  EXPECT_NEAR(a.fee_pct / 100, 0.067017, 1e-6);
  EXPECT_EQ(a.swing_threshold_pct, a.fee_pct);
  EXPECT_TRUE(has_note_starting(a, "Fees eat 6.7%: the price has to rise that much before a buy-and-sell makes "
                                   "anything, so only buy with real room to the sell target."));
  // The target is the upper quartile or the buy level plus fees and 5%, whichever is higher. On
  // flat prices the second wins, hence the ratio of 1.117 below.
  EXPECT_NEAR(a.sell_target, std::max(a.upper_quartile, (1 + a.fee_pct / 100 + 0.05) * a.buy_below), 1e-6);
  EXPECT_NEAR(a.sell_target / a.buy_below, 1.117, 1e-3);
}

// All 40 earlier days are dearer, so the position is exactly 0; today's own price does not count
// as a tie with itself. The fall from 2.5M to 2.0M is the 20%, the same over both periods because
// the history is shorter than either.
TEST(PlexAdvice, ANewYearLowIsAStrongBuy) {
  PlexAdvice a = advise(then(flat(40, 2.5e6), {2.0e6}));
  EXPECT_EQ(a.position, 0);
  EXPECT_EQ(a.call, "strong-buy");
  EXPECT_EQ(a.advice, "Buy: PLEX is near the bottom of its yearly range");
  ASSERT_FALSE(a.notes.empty());
  EXPECT_EQ(a.notes[0], "Today's price is cheaper than 100% of the last year's days (year range 2.00M to 2.50M).");
  EXPECT_EQ(a.notes[1], "Down 20.0% over 90 days, down 20.0% over the year.");
  EXPECT_TRUE(has_note_starting(a, "Room to the sell target after fees: +"));
}

// Without the half weight, a flat history would look like a yearly low or high. A change of zero
// is worded as "Up 0.0%".
TEST(PlexAdvice, EqualPricesCountHalf) {
  PlexAdvice a = advise(flat(30, 1e6));
  EXPECT_EQ(a.position, 0.5);
  EXPECT_EQ(a.lower_quartile, 1e6);
  EXPECT_EQ(a.notes[0], "Today's price is cheaper than 50% of the last year's days (year range 1.00M to 1.00M).");
  EXPECT_EQ(a.notes[1], "Up 0.0% over 90 days, up 0.0% over the year.");
  EXPECT_FALSE(has_note_starting(a, "Room to the sell target"));
}

TEST(PlexAdvice, TheCallFollowsPositionPriceAndWhatIsHeld) {
  struct Case {
    const char* why;
    std::vector<double> prices;
    double paid;
    const char* call;
    const char* words;
    const char* advice;
  };
  // The last 90 prices average 50.1, so today's 60 is above the recent mean although 210 of the
  // earlier days stood at 200. That is the case where a low position alone must not lead to a buy.
  const std::vector<double> falling = then(flat(210, 200), [] {
    std::vector<double> low = flat(89, 50);
    low.push_back(60);
    return low;
  }());
  // For a held lot the price paid matters: 105 against 100 is a gain of 5%, short of the 6.7% that
  // fees take, so the call stays at hold. A yearly low still says buy even with a lot held. In the
  // cheap case 7 of the 32 earlier days were cheaper than 85.
  const Case kCases[] = {
      {"held, at the target", flat(30, 100), 50, "sell", "Sell",
       "Sell: you're in profit and PLEX is near the top of its year"},
      {"held, dear but short of the target", then(flat(30, 100), {105}), 100, "hold", "Hold",
       "Hold: PLEX is dear, but not yet far enough above what you paid to cover fees"},
      {"held, at a year low", then(flat(30, 100), {90}), 100, "strong-buy", "Strong buy",
       "Buy: PLEX is near the bottom of its yearly range"},
      {"held, mid-range", flat(30, 100), 100, "hold", "Hold", "Hold: wait for the sell target"},
      {"cheap part of the year", then(then(flat(25, 100), {80, 80, 80, 80, 80, 80, 80}), {85}), 0, "buy", "Buy",
       "Buy: PLEX is in the cheap part of its yearly range"},
      {"mid-range", flat(30, 100), 0, "wait", "Wait", "Wait: PLEX is mid-range or dear right now; buy on the next dip"},
      {"cheap but above the 90-day mean", falling, 0, "wait", "Wait",
       "Wait: cheap for the year but still above its 90-day average (still falling)"},
  };
  for (const Case& c : kCases) {
    std::vector<PlexTransaction> txs;
    // A paid price of 0 in the table means that nothing is held.
    if (c.paid > 0) txs.push_back({"2023-12-01T00:00:00Z", PLEX_TYPE_ID, 500, c.paid, true});
    PlexAdvice a = advise(c.prices, txs);
    EXPECT_EQ(a.call, c.call) << c.why << " position " << a.position;
    EXPECT_EQ(plex_call_words(a.call), c.words) << c.why;
    EXPECT_EQ(a.advice, c.advice) << c.why;
  }
}

// Transactions arrive unsorted and are applied by date. The sale of 10 uses up the first purchase,
// the sale of 2 takes from the second, and 3 of its 5 units remain. Another type and a purchase of
// quantity 0 leave no lot.
TEST(PlexHeldLots, SellsFromTheOldestPurchaseFirst) {
  std::vector<PlexTransaction> txs = {
      {"2024-02-03T00:00:00Z", PLEX_TYPE_ID, 10, 0, false},
      {"2024-02-01T10:00:00Z", PLEX_TYPE_ID, 10, 3e6, true},
      {"2024-02-02T10:00:00Z", PLEX_TYPE_ID, 5, 3.1e6, true},
      {"2024-02-02T11:00:00Z", 34, 100, 5, true},
      {"2024-02-04T00:00:00Z", PLEX_TYPE_ID, 2, 0, false},
      {"2024-02-05T00:00:00Z", PLEX_TYPE_ID, 0, 1, true},
  };
  auto lots = plex_held_lots(txs);
  ASSERT_EQ(lots.size(), 1u);
  EXPECT_EQ(lots[0].date, "2024-02-02");
  EXPECT_EQ(lots[0].quantity, 3);
  EXPECT_EQ(lots[0].unit_price, 3.1e6);
  // Selling more than is held empties the list and leaves no negative lot behind.
  txs.push_back({"2024-02-06T00:00:00Z", PLEX_TYPE_ID, 100, 0, false});
  EXPECT_TRUE(plex_held_lots(txs).empty());
}

// On a full tie the cheapest day is the first of the week and the dearest the last. The advice
// speaks of early, midweek and late, but when both days fall in the same part, as Wed and Thu do,
// it names them instead.
TEST(PlexAdvice, WeekdayTimingNamesTiesAndClosesWithTheDaysItNames) {
  PlexAdvice even = advise(flat(35, 100));
  EXPECT_TRUE(has_note_starting(even, "Timing: Mon has been the cheapest day (+0.00%), Sun the dearest (+0.00%): "
                                      "buy early in the week, sell late."));
  struct Case { int cheap_day, dear_day; const char* note; };
  constexpr Case kCases[] = {
      {4, 0, "Timing: Fri has been the cheapest day (-5.00%), Mon the dearest (+5.00%): buy late in the week, sell early."},
      {1, 3, "Timing: Tue has been the cheapest day (-5.00%), Thu the dearest (+5.00%): buy early in the week, sell midweek."},
      {2, 3, "Timing: Wed has been the cheapest day (-5.00%), Thu the dearest (+5.00%): buy on Wed, sell on Thu."},
  };
  for (auto c : kCases) {
    std::vector<double> prices;
    // Five whole weeks keep the average at 100, because each 95 is offset by a 105; that gives the
    // even -5.00% and +5.00%.
    for (int i = 0; i < 35; ++i) prices.push_back(i % 7 == c.cheap_day ? 95 : i % 7 == c.dear_day ? 105 : 100);
    PlexAdvice a = advise(prices);
    EXPECT_TRUE(has_note_starting(a, c.note)) << c.note << "\n got: " << testing::PrintToString(a.notes);
  }
}

// A swing is complete only once the price has turned back by more than the fee threshold. A steady
// trend never turns, so it leaves just the open current swing and no cycle note.
TEST(PlexAdvice, SwingsNeedAMoveBiggerThanTheFees) {
  std::vector<double> rising, falling, cycle;
  for (int i = 0; i < 40; ++i) rising.push_back(100 + 2.0 * i);
  for (int i = 0; i < 40; ++i) falling.push_back(200 - 2.0 * i);
  for (int i = 0; i < 30; ++i) cycle.push_back(100 + 2.0 * i);
  // The cycle climbs from 100 to 160, falls back to 100 and then rises to 138. Both turns exceed
  // 6.7%, which completes one rise and one fall and leaves the last climb open.
  for (int i = 0; i < 30; ++i) cycle.push_back(160 - 2.0 * i);
  for (int i = 0; i < 20; ++i) cycle.push_back(100 + 2.0 * i);

  PlexAdvice up = advise(rising);
  EXPECT_TRUE(up.swings.empty());
  ASSERT_TRUE(up.current_swing.has_value());
  EXPECT_EQ(up.current_swing->kind, "rise");
  EXPECT_TRUE(up.current_swing->open);
  EXPECT_FALSE(has_note_starting(up, "Cycle:"));
  EXPECT_TRUE(has_note_starting(up, "Now: +"));
  auto now = std::ranges::find_if(up.notes, [](const std::string& n) { return n.starts_with("Now:"); });
  EXPECT_THAT(*now, HasSubstr("in the 39 days since the 2024-01-01 low (a new high is only confirmed once the price "
                              "turns 6.7%)."));

  PlexAdvice down = advise(falling);
  EXPECT_FALSE(has_note_starting(down, "Cycle:"));
  EXPECT_TRUE(has_note_starting(down, "Now: -"));
  EXPECT_EQ(down.current_swing->kind, "fall");

  PlexAdvice both = advise(cycle);
  ASSERT_EQ(both.swings.size(), 2u);
  EXPECT_EQ(both.swings[0].kind, "rise");
  EXPECT_EQ(both.swings[1].kind, "fall");
  EXPECT_FALSE(both.swings[0].open);
  auto note = std::ranges::find_if(both.notes, [](const std::string& n) { return n.starts_with("Cycle:"); });
  ASSERT_NE(note, both.notes.end());
  EXPECT_THAT(*note, HasSubstr("Cycle: rises bigger than the fees have lasted ~"));
  EXPECT_THAT(*note, HasSubstr(", falls ~"));
  EXPECT_THAT(*note, testing::EndsWith("%): the usual hold from buying near a low to selling near a high."));
}

TEST(PlexAdvice, BacktestBuysLowAndSellsAtTheTargetOrAfterAYear) {
  // A purchase on the final day has nothing after it to sell into, so the trade stays open with no
  // sell price and an empty outcome.
  PlexAdvice last_day = advise(then(flat(180, 100), {90}));
  ASSERT_EQ(last_day.trades.size(), 1u);
  EXPECT_EQ(last_day.trades[0].buy_date, ymd_text(kStart + 180));
  EXPECT_EQ(last_day.trades[0].buy_price, 90);
  EXPECT_FALSE(last_day.trades[0].sell_price.has_value());
  EXPECT_EQ(last_day.trades[0].outcome, "");

  // The move from 90 to 101 is 12.2%, more than the 11.7% made up of fees and the 5% margin, so
  // the sale comes one day after the purchase.
  PlexAdvice target = advise(then(flat(180, 100), {90, 101, 100, 100}));
  ASSERT_EQ(target.trades.size(), 1u);
  EXPECT_EQ(target.trades[0].sell_price, 101);
  EXPECT_EQ(target.trades[0].sell_date, ymd_text(kStart + 181));
  EXPECT_EQ(target.trades[0].outcome, "target");

  std::vector<double> stuck = then(flat(180, 100), {90});
  // At 95 the gain is 5.6%, below even the fees, so the target is never met. The 370 days run past
  // the one-year mark, where the position is sold anyway.
  stuck.insert(stuck.end(), 370, 95);
  PlexAdvice year = advise(stuck);
  ASSERT_EQ(year.trades.size(), 1u);
  EXPECT_EQ(year.trades[0].outcome, "held a year");
  EXPECT_EQ(year.trades[0].sell_date, ymd_text(kStart + 180 + 365));

  EXPECT_TRUE(advise(flat(180, 100)).trades.empty());
}

// The rank is q * (n - 1) in the sorted values: 0.25 * 3 = 0.75 lies three quarters of the way
// from 1 to 2, giving 1.75. A single value is every quantile of itself.
TEST(PlexQuantile, InterpolatesBetweenClosestRanks) {
  EXPECT_EQ(plex_quantile({4, 1, 3, 2}, 0.25), 1.75);
  EXPECT_EQ(plex_quantile({4, 1, 3, 2}, 0.75), 3.25);
  EXPECT_EQ(plex_quantile({7}, 0.75), 7);
}

}  // namespace
}  // namespace brelvix::domain
