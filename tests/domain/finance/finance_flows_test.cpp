/*
 * Checks how journal entries, market transactions, industry jobs and snapshots become the finance
 * page's figures. One call to finance_flows sorts each entry into a bucket, adds it to the time
 * windows it falls in, and also keeps 30-day totals per pilot, both with transfers among own
 * pilots left out and with each pilot taken alone. The smaller helpers for net worth and bucket
 * access are tested at the end.
 */
#include "domain/finance/finance_flows.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

constexpr const char* kFlowsToday = "2024-01-10";
// kStranger is left out of two_pilots(), so money to or from it counts as coming from outside.
constexpr int64_t kMain = 90000001, kAlt = 90000002, kStranger = 777;

FinanceInputs two_pilots() {
  FinanceInputs in;
  in.pilots = {{"Main", kMain, "Acct"}, {"Alt", kAlt, ""}};
  return in;
}

// A failed call is recorded here and the test goes on with default flows, so the error value is
// never read as a result.
FinanceFlows flows_of(const FinanceInputs& in) {
  auto flows = finance_flows(in, kFlowsToday, std::nullopt);
  EXPECT_TRUE(flows.has_value());
  return flows.value_or(FinanceFlows{});
}

// Windows include today, so "7 days" starts six days back on 2024-01-04 and "30 days" starts on
// 2023-12-12. The pilot column follows the 30-day window.
TEST(FinanceFlows, WindowsCountAnEntryFromItsDayOn) {
  struct Case { const char* date; bool today, week, month, all, pilot; };
  constexpr Case kCases[] = {
      {"2024-01-10T08:00:00Z", true, true, true, true, true},
      {"2024-01-04T08:00:00Z", false, true, true, true, true},     // 6 days ago
      {"2023-12-12T08:00:00Z", false, false, true, true, true},    // 29 days ago
      {"2023-12-11T23:59:59Z", false, false, false, true, false},  // 30 days ago
      {"2024-02-01T00:00:00Z", true, true, true, true, true},      // no upper bound
  };
  for (auto c : kCases) {
    FinanceInputs in = two_pilots();
    in.journal = {{c.date, kMain, "bounty_prizes", 1000, 0, 0}};
    FinanceFlows f = flows_of(in);
    ASSERT_EQ(f.window_flows.size(), 4u);
    EXPECT_EQ(f.window_flows.at("Today").missions, c.today ? 1000 : 0) << c.date;
    EXPECT_EQ(f.window_flows.at("7 days").missions, c.week ? 1000 : 0) << c.date;
    EXPECT_EQ(f.window_flows.at("30 days").missions, c.month ? 1000 : 0) << c.date;
    EXPECT_EQ(f.window_flows.at("All time").missions, c.all ? 1000 : 0) << c.date;
    EXPECT_EQ(f.pilot_flows.contains(kMain), c.pilot) << c.date;
  }
}

// Fees arrive negative and are stored as positive amounts paid. An entry without a bucket of its
// own goes by sign: zero or more is other income, less is spending. Transfers between own pilots
// and the market entries count nowhere.
TEST(FinanceFlows, ClassifiesJournalEntries) {
  struct Case { const char* ref_type; double amount; int64_t from, to; const char* bucket; double want; };
  const Case kCases[] = {
      {"brokers_fee", -150, 0, 0, "broker_paid", 150},
      {"transaction_tax", -40, 0, 0, "tax_paid", 40},
      {"agent_mission_time_bonus_reward", 500, 0, 0, "missions", 500},
      {"ess_escrow_transfer", 700, 0, 0, "missions", 700},
      {"player_donation", 1e6, kMain, kAlt, nullptr, 0},
      {"corporation_account_withdrawal", -1e6, kAlt, kMain, nullptr, 0},
      {"player_donation", 1e6, kStranger, kMain, "other_income", 1e6},
      {"player_donation", -1e6, kMain, kStranger, "spending", -1e6},
      {"insurance", 0, 0, 0, "other_income", 0},
      {"market_transaction", 5e6, 0, 0, nullptr, 0},
      {"market_escrow", -5e6, 0, 0, nullptr, 0},
  };
  for (const Case& c : kCases) {
    FinanceInputs in = two_pilots();
    in.journal = {{"2024-01-10T08:00:00Z", kMain, c.ref_type, c.amount, c.from, c.to}};
    FinanceFlows f = flows_of(in);
    // With no bucket the expected flow stays all zero, so the comparisons below also prove that an
    // ignored entry leaks into none of these figures.
    Flow want;
    if (c.bucket) flow_add(want, c.bucket, c.want);
    const Flow& got = f.window_flows.at("All time");
    EXPECT_EQ(got.missions, want.missions) << c.ref_type;
    EXPECT_EQ(got.tax_paid, want.tax_paid) << c.ref_type;
    EXPECT_EQ(got.broker_paid, want.broker_paid) << c.ref_type;
    EXPECT_EQ(got.other_income, want.other_income) << c.ref_type << " " << c.amount;
    EXPECT_EQ(got.spending, want.spending) << c.ref_type << " " << c.amount;
    // An ignored entry must not even create the pilot's row, while the insurance entry of 0 does
    // create one.
    EXPECT_EQ(f.pilot_flows.contains(kMain), c.bucket != nullptr) << c.ref_type;
  }
}

// Own pilots are recognised from the given list alone; with an empty list the same transfer is
// ordinary income.
TEST(FinanceFlows, ATransferBetweenOwnPilotsCountsWhenNoPilotsAreGiven) {
  FinanceInputs in;
  in.journal = {{"2024-01-10T08:00:00Z", kMain, "player_donation", 1e6, kMain, kAlt}};
  EXPECT_EQ(flows_of(in).window_flows.at("Today").other_income, 1e6);
}

// A solo flow treats only the pilot itself as its own side. The 1e6 sent to Alt is therefore
// spending for Main and income for Alt, while the 50 Main moves to itself still drops out, leaving
// exactly -1e6.
TEST(FinanceFlows, EachPilotAloneCountsItsTransfersToTheOtherOwnPilots) {
  FinanceInputs in = two_pilots();
  in.journal = {{"2024-01-10T08:00:00Z", kMain, "player_donation", -1e6, kMain, kAlt},
                {"2024-01-10T08:00:00Z", kAlt, "player_donation", 1e6, kMain, kAlt},
                {"2024-01-10T09:00:00Z", kMain, "corporation_account_withdrawal", -50, kMain, kMain},
                {"2024-01-10T09:30:00Z", kMain, "bounty_prizes", 70, kStranger, kMain},
                {"2023-12-01T09:00:00Z", kAlt, "player_donation", 5, kStranger, kAlt}};
  in.transactions = {{"2024-01-10T10:00:00Z", kAlt, 34, 2, 100, false}};
  FinanceFlows f = flows_of(in);
  EXPECT_EQ(f.pilot_flows.at(kMain).spending, 0) << "between own pilots";
  EXPECT_EQ(f.solo_flows.at(kMain).spending, -1e6) << "to the Alt, its own pilot alone";
  EXPECT_EQ(f.solo_flows.at(kMain).missions, 70);
  EXPECT_EQ(f.solo_flows.at(kAlt).other_income, 1e6) << "the older donation is outside the 30 days";
  EXPECT_EQ(f.solo_flows.at(kAlt).trading_gross, f.pilot_flows.at(kAlt).trading_gross) << "sales count alike";
  EXPECT_EQ(f.solo_flows.at(kAlt).trading_gross, 200);
}

// Sales use up market purchases first and then job output. Of 15 units sold at 120, 10 earn 20
// each as trading (200), and 5 earn 70 each as industry (350).
TEST(FinanceFlows, SplitsSalesBetweenTradingAndIndustry) {
  FinanceInputs in = two_pilots();
  in.broker_fraction = 0.01;
  in.transactions = {{"2024-01-09T10:00:00Z", kMain, 34, 10, 100, true},
                     {"2024-01-10T10:00:00Z", kMain, 34, 15, 120, false}};
  in.industry_jobs = {{34, "2024-01-08T00:00:00Z", 10, 500}};
  FinanceFlows f = flows_of(in);
  const Flow& today = f.window_flows.at("Today");
  // 10 units cost 1,000 from the market; the other 5 came from the job at 50 each.
  EXPECT_DOUBLE_EQ(today.trading_gross, 1800 - 1000 - 5 * 120);
  EXPECT_DOUBLE_EQ(today.industry, 5 * 120 - 5 * 50);
  // The fee on yesterday's purchase is matched on the day of the sale, so today carries 1% of both
  // sides: 28.
  EXPECT_DOUBLE_EQ(today.broker_matched, (1800 + 1000) * 0.01);
  // The purchase on its own adds nothing to the gross, so the wider window shows the same figure
  // as today.
  EXPECT_DOUBLE_EQ(f.window_flows.at("7 days").trading_gross, today.trading_gross);
  EXPECT_DOUBLE_EQ(f.pilot_flows.at(kMain).industry, today.industry);
}

// The order is by worth, highest first: 100, then 0 for the pilot without a snapshot, then -5. A
// missing snapshot therefore ranks above a negative one.
TEST(FinanceFlows, ListsPilotsByWorthWithZerosForOnesWithoutASnapshot) {
  FinanceInputs in = two_pilots();
  in.pilots.push_back({"Poor", 3, "Acct"});
  in.latest_snapshots[kMain] = {"2024-01-09", 10, 20, 30, 40};
  in.latest_snapshots[3] = {"2024-01-09", -5, 0, 0, 0};
  FinanceFlows f = flows_of(in);
  ASSERT_EQ(f.pilots.size(), 3u);
  EXPECT_EQ(f.pilots[0].name, "Main");
  EXPECT_EQ(pilot_worth(f.pilots[0]), 100);
  EXPECT_EQ(f.pilots[0].snapshot_date, "2024-01-09");
  EXPECT_EQ(f.pilots[1].name, "Alt");
  EXPECT_EQ(f.pilots[1].account, "Unassigned");
  EXPECT_FALSE(f.pilots[1].snapshot_date.has_value());
  EXPECT_EQ(pilot_worth(f.pilots[1]), 0);
  EXPECT_EQ(f.pilots[2].name, "Poor");
}

TEST(FinanceFlows, HandsSyncedAtThroughAndRefusesAMalformedToday) {
  FinanceInputs in = two_pilots();
  auto f = finance_flows(in, kFlowsToday, "2024-01-10T09:00:00Z");
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->synced_at, "2024-01-10T09:00:00Z");
  // The error is the name of the date part that could not be read.
  EXPECT_EQ(finance_flows(in, "soon", std::nullopt).error(), "year");
}

// Alt has no row on the second day, so its last total of 50 is carried forward: 120 + 50 = 170.
// Rows of pilots not asked for are skipped, which keeps the stranger's 1e9 out.
TEST(FinanceNetworthSeries, KeepsEachPilotsLastTotalAndOnePointADay) {
  std::vector<NetworthRow> rows = {{"2024-01-01", kMain, 100}, {"2024-01-01", kAlt, 50}, {"2024-01-01", kStranger, 1e9},
                                   {"2024-01-02", kMain, 120}};
  auto series = finance_networth_series(rows, {kMain, kAlt});
  ASSERT_EQ(series.size(), 2u);
  EXPECT_EQ(series[0], (std::pair<std::string, double>{"2024-01-01", 150}));
  EXPECT_EQ(series[1], (std::pair<std::string, double>{"2024-01-02", 170}));
  EXPECT_TRUE(finance_networth_series(rows, {}).empty());
}

TEST(NetworthTotal, SumsEveryPartOfEveryRow) {
  EXPECT_EQ(networth_total({}), 0);
  EXPECT_EQ(networth_total({{"2024-01-01", 1, 2, 3, 4}, {"2024-01-01", 10, 20, 30, 40}}), 110);
}

// Amounts add to the named bucket. A name that differs in case is dropped without falling back to
// another bucket.
TEST(FlowAdd, AddressesBucketsByExactName) {
  Flow flow;
  flow_add(flow, "broker_matched", 5);
  flow_add(flow, "Broker_matched", 7);
  flow_add(flow, "industry", -2);
  EXPECT_EQ(flow.broker_matched, 5);
  EXPECT_EQ(flow.industry, -2);
  EXPECT_EQ(flow.other_income, 0);
}

}  // namespace
}  // namespace brelvix::domain
