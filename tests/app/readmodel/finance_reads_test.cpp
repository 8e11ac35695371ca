/*
 * Checks how the wallet and mining archives are read from the database and turned into figures.
 * Rows go in through one open connection; the row loaders read over that connection, while the
 * figure loaders take the file's path. Finance figures are built in passes that are kept and
 * shared by the Finances page, the fleet overview and the Wallet tab, and the mining window is
 * kept in a like way. Counters of passes and windows made tell a reuse from a new read, so the
 * tests compare the counts before and after a call.
 */
#include "app/readmodel/finance_reads.hpp"

#include <atomic>
#include <functional>
#include <latch>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/settings.hpp"
#include "readmodel_fixture.hpp"

namespace brelvix::app {
namespace {

// Holds an open archive in the temporary home and short helpers to fill it.
class FinanceReadsTest : public ReadmodelTest {
 protected:
  core::AppDb& db() { return db_; }
  void exec(const std::string& sql) { db_.exec(sql); }
  // The date and first party are pasted in as SQL, not as values, so a caller can pass NULL or a
  // blob such as x'00'. A text date must therefore bring its own quotes.
  void journal(int64_t id, int64_t character, const std::string& date_sql, const char* ref_type, double amount,
               const char* first_party = "NULL") {
    exec("INSERT INTO journal (id, character_id, date, ref_type, amount, first_party_id) VALUES (" +
         std::to_string(id) + ", " + std::to_string(character) + ", " + date_sql + ", '" + ref_type + "', " +
         std::to_string(amount) + ", " + first_party + ")");
  }
  void transaction(int64_t id, int64_t character, const char* date, int64_t type, int64_t quantity, double price,
                   int is_buy) {
    // The values here are bound, so the date is plain text without quotes. Parameter numbers start
    // at 1.
    SQLite::Statement insert(db_, "INSERT INTO transactions (transaction_id, character_id, date, type_id, quantity, "
                                  "unit_price, is_buy) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.bind(1, id);
    insert.bind(2, character);
    insert.bind(3, date);
    insert.bind(4, type);
    insert.bind(5, quantity);
    insert.bind(6, price);
    insert.bind(7, is_buy);
    insert.exec();
  }

  // Statements run here outside a transaction commit at once, which is why the loaders that are
  // given only the path can see them.
  core::AppDb db_ = core::open_app_db(core::app_db_path()).value();
};

TEST_F(FinanceReadsTest, AnEmptyArchiveReadsAsNothing) {
  EXPECT_EQ(load_journal_rows(db()).value().size(), 0u);
  EXPECT_EQ(load_transaction_rows(db()).value().size(), 0u);
  // An empty table gives no date, which is a success and not an error.
  EXPECT_EQ(first_journal_date(db()).value(), std::nullopt);
  EXPECT_EQ(first_mining_check(db()).value(), std::nullopt);
}

TEST_F(FinanceReadsTest, JournalRowsComeInDateThenPilotThenIdOrder) {
  // Stored in the reverse of the expected order. Entries 3 and 1 share a date, so the pilot
  // decides between them and entry 1 comes first; entry 9 is a day later and comes last.
  journal(9, 2, "'2026-03-02T10:00:00Z'", "bounty_prizes", 100.0, "1000125");
  journal(3, 2, "'2026-03-01T10:00:00Z'", "market_escrow", -5.5);
  journal(1, 1, "'2026-03-01T10:00:00Z'", "player_donation", 7);
  auto rows = load_journal_rows(db()).value();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].character_id, 1);
  EXPECT_EQ(rows[1].ref_type, "market_escrow");
  EXPECT_EQ(rows[1].first_party_id, 0) << "NULL reads as 0";
  EXPECT_EQ(rows[2].first_party_id, 1000125);
  EXPECT_EQ(rows[2].amount, 100.0);
  EXPECT_EQ(first_journal_date(db()).value(), "2026-03-01T10:00:00Z");
}

TEST_F(FinanceReadsTest, ARowOfTheWrongKindFailsTheWholeRead) {
  journal(1, 1, "'2026-03-01'", "bounty_prizes", 1);
  // x'00' is a blob where text is expected. The good row beside it isn't returned either: a
  // partial archive would give wrong sums without a sign of it, so the error goes all the way up
  // to the figures.
  journal(2, 1, "x'00'", "bounty_prizes", 1);
  auto rows = load_journal_rows(db());
  ASSERT_FALSE(rows);
  EXPECT_NE(rows.error().find("Invalid column type Blob at index: 0"), std::string::npos) << rows.error();
  EXPECT_FALSE(load_finance_figures(core::app_db_path(), {}, "2026-03-05"));
}

TEST_F(FinanceReadsTest, AnyNonZeroIsBuyFlagIsABuy) {
  // A flag of 2 shows that the reader tests for non-zero and doesn't compare with 1.
  transaction(1, 1, "2026-03-01", 34, 10, 5.0, 2);
  transaction(2, 1, "2026-03-01", 34, 4, 6.0, 0);
  auto rows = load_transaction_rows(db()).value();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].is_buy);
  EXPECT_FALSE(rows[1].is_buy);
}

TEST_F(FinanceReadsTest, TheEarliestMiningCheck) {
  // One time has a fraction and the other is whole; both are read as doubles and the smaller wins.
  exec("INSERT INTO mining_checks VALUES (1, 1700000000.5), (2, 1600000000)");
  EXPECT_EQ(first_mining_check(db()).value(), 1600000000.0);
}

TEST_F(FinanceReadsTest, FiguresGatherWorthSeriesJobsAndTheSyncTime) {
  // Pilot 1's latest snapshot sums to 1 + 2 + 3 + 4 = 10 against pilot 2's 5, which puts Ayla
  // first. The series adds all pilots for a day: 10 + 20 + 30 + 40 + 5 = 105 on March 1st.
  exec("INSERT INTO networth VALUES ('2026-03-01', 1, 10, 20, 30, 40), ('2026-03-02', 1, 1, 2, 3, 4), "
       "('2026-03-01', 2, 5, 0, 0, 0)");
  journal(1, 1, "'2026-02-20T08:00:00Z'", "bounty_prizes", 1000);
  // The only sale, 10 units at 10 ISK, so 100 in all. It gives the job's product its price and is
  // also what the broker fee is taken from.
  transaction(1, 1, "2026-03-03T12:00:00Z", 34, 10, 10.0, 0);
  // Job 1 made 10 units worth 10 each and cost 20 + 30, which leaves 50. Job 2's end date is a
  // blob and job 3 is still active, so neither counts. Unlike a bad journal row, the bad job
  // doesn't fail the read.
  exec("INSERT INTO industry_jobs (job_id, character_id, activity, blueprint_type_id, product_type_id, runs, units, "
       "cost, material_cost, start_date, end_date, status) VALUES "
       "(1, 1, 1, 999, 34, 1, 10, 20, 30, '2026-03-01', '2026-03-02', 'delivered'), "
       "(2, 1, 1, 999, 34, 1, 10, 1, 1, '2026-03-01', x'00', 'ready'), "
       "(3, 1, 1, 999, 34, 1, 10, 1, 1, '2026-03-01', '2026-03-02', 'active')");
  ASSERT_TRUE(core::settings_put_json(core::app_db_path(), "finance_synced_at", "2026-03-04T09:00:00Z"));

  auto figures = load_finance_figures(core::app_db_path(), {{"Ayla", 1, ""}, {"Bo", 2, "alts"}}, "2026-03-05");

  ASSERT_TRUE(figures) << figures.error();
  EXPECT_EQ(figures->first_journal_day, "2026-02-20");
  EXPECT_EQ(figures->flows.synced_at, "2026-03-04T09:00:00Z");
  ASSERT_EQ(figures->flows.pilots.size(), 2u);
  EXPECT_EQ(figures->flows.pilots[0].name, "Ayla") << "the latest snapshot, 10 ISK, beats 5";
  EXPECT_EQ(figures->flows.pilots[0].snapshot_date, "2026-03-02");
  EXPECT_EQ(figures->flows.pilots[0].wallet, 1.0);
  ASSERT_FALSE(figures->flows.networth_series.empty());
  EXPECT_EQ(figures->flows.networth_series.front(), (std::pair<std::string, double>{"2026-03-01", 105.0}));
  const domain::Flow& all_time = figures->flows.window_flows.at(std::string(domain::WINDOW_ALL_TIME));
  EXPECT_DOUBLE_EQ(all_time.industry, 100.0 - 50.0) << "only the delivered job with a readable end date";
  // 1.5 percent of the sale of 100, so 1.5.
  EXPECT_DOUBLE_EQ(all_time.broker_matched, 100.0 * 0.015) << "the default broker fee";
}

TEST_F(FinanceReadsTest, ASyncTimeThatIsNoTextAndAShortFirstDateStayAsTheyAre) {
  // The date is shorter than a full day and is passed on whole, where a longer one is cut to its
  // day.
  journal(1, 1, "'2026-03'", "bounty_prizes", 1);
  // The stored sync time is a number, not text, so it reads as no sync time and the rest of the
  // figures still load.
  ASSERT_TRUE(core::settings_put_json(core::app_db_path(), "finance_synced_at", 1741000000));
  auto figures = load_finance_figures(core::app_db_path(), {}, "2026-03-05");
  ASSERT_TRUE(figures) << figures.error();
  EXPECT_EQ(figures->first_journal_day, "2026-03");
  EXPECT_EQ(figures->flows.synced_at, std::nullopt);
}

TEST_F(FinanceReadsTest, AMissingJobsTableIsNoError) {
  // Jobs are an addition to the figures: without their table the read goes on, whereas an
  // unreadable journal fails it.
  exec("DROP TABLE industry_jobs");
  EXPECT_TRUE(load_finance_figures(core::app_db_path(), {}, "2026-03-05"));
}

TEST_F(FinanceReadsTest, APassIsKeptUntilTheArchiveTheOwnPilotsTheDayOrTheFeeChange) {
  const std::filesystem::path path = core::app_db_path();
  journal(1, 1, "'2026-03-05T08:00:00Z'", "bounty_prizes", 1000);
  // One step: the change to make, the pilots and day to ask for, and whether the kept pass must be
  // replaced.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<domain::PilotRef> pilots;
    const char* today;
    bool new_pass;
  };
  const std::vector<domain::PilotRef> ayla = {{"Ayla", 1, ""}};
  // The steps build on each other, as each compares with the pass left by the one before. The
  // pilots count by their ids, so a new name needs no pass, and the sync time isn't part of a pass
  // either.
  const Case kCases[] = {
      {"the first read", [] {}, ayla, "2026-03-05", true},
      {"nothing new", [] {}, ayla, "2026-03-05", false},
      {"a pilot renamed", [] {}, {{"Ayla Two", 1, "alts"}}, "2026-03-05", false},
      {"the sync time", [] { ASSERT_TRUE(core::settings_put_json(core::app_db_path(), "finance_synced_at", "x")); },
       ayla, "2026-03-05", false},
      {"a journal entry", [&] { journal(2, 1, "'2026-03-05T09:00:00Z'", "insurance", 5); }, ayla, "2026-03-05", true},
      {"another own pilot", [] {}, {{"Ayla", 1, ""}, {"Bo", 2, ""}}, "2026-03-05", true},
      {"a new day", [] {}, ayla, "2026-03-06", true},
      {"the broker fee",
       [] { ASSERT_TRUE(core::pref_put("trader_fees", {{"broker_pct", 3}, {"sales_tax_pct", 1}})); }, ayla,
       "2026-03-06", true},
  };
  for (const Case& c : kCases) {
    c.change();
    uint64_t before = finance_passes_made();
    auto figures = load_finance_figures(path, c.pilots, c.today);
    ASSERT_TRUE(figures) << c.what << ": " << figures.error();
    EXPECT_EQ(finance_passes_made() - before, c.new_pass ? 1u : 0u) << c.what;
    // Even when the pass is reused, the names come from the current call: after the rename the
    // figures say "Ayla Two".
    EXPECT_EQ(figures->flows.pilots.front().name, c.pilots.front().name) << c.what;
  }
  auto figures = load_finance_figures(path, ayla, "2026-03-06").value();
  // The sync time was changed without a new pass, so it must be read apart from the pass to show
  // up here.
  EXPECT_EQ(figures.flows.synced_at, "x");
  EXPECT_DOUBLE_EQ(figures.flows.window_flows.at(std::string(domain::WINDOW_ALL_TIME)).other_income, 5);
  uint64_t before = finance_passes_made();
  EXPECT_TRUE(load_fleet_figures(path, ayla, "2026-03-06"));
  // Bo isn't among the own pilots passed in, and asking for his wallet still needs no new pass.
  EXPECT_TRUE(load_pilot_wallet(path, ayla, {"Bo", 2, ""}, "2026-03-06"));
  EXPECT_EQ(finance_passes_made(), before) << "the fleet overview and the Wallet tab share the pass";
}

TEST_F(FinanceReadsTest, ReadsThatFindTheArchiveChangedTogetherMakeOnePass) {
  const std::vector<domain::PilotRef> pilots = {{"Ayla", 1, ""}};
  // Leaves a pass behind that the next entry makes out of date, so all readers meet a stale one.
  ASSERT_TRUE(load_fleet_figures(core::app_db_path(), pilots, "2026-03-05"));
  journal(1, 1, "'2026-03-05T08:00:00Z'", "bounty_prizes", 1000);
  uint64_t before = finance_passes_made();
  std::vector<std::thread> readers;
  std::atomic<int> earned{0};
  // All at once, so that none finds the pass already made by an earlier one.
  std::latch start(8);
  for (int i = 0; i < 8; ++i) {
    readers.emplace_back([&] {
      start.arrive_and_wait();
      auto figures = load_fleet_figures(core::app_db_path(), pilots, "2026-03-05");
      // Counts the readers that got the new entry, so one handed the stale pass would be noticed.
      // It is atomic because the eight threads add to it at the same time.
      if (figures && figures->today.missions == 1000) ++earned;
    });
  }
  // Both counts are final only once every reader has finished.
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(finance_passes_made() - before, 1u);
  EXPECT_EQ(earned.load(), 8);
}

TEST_F(FinanceReadsTest, TheWalletTabCountsTransfersToOtherOwnPilots) {
  journal(1, 1, "'2026-03-04T08:00:00Z'", "player_donation", -300, "1");
  // Has no WHERE, so it must run while the transfer is the only entry; the bounty is added
  // afterwards.
  exec("UPDATE journal SET second_party_id = 2");
  journal(2, 1, "'2026-03-04T09:00:00Z'", "bounty_prizes", 1000);
  const std::vector<domain::PilotRef> pilots = {{"Ayla", 1, ""}, {"Bo", 2, ""}};
  auto figures = load_finance_figures(core::app_db_path(), pilots, "2026-03-05").value();
  // Both ends of the transfer are own pilots, so for the group as a whole no money was spent. For
  // Ayla by herself, below, the 300 did leave her wallet.
  EXPECT_DOUBLE_EQ(figures.flows.pilot_flows.at(1).spending, 0) << "between own pilots on Finances";
  auto wallet = load_pilot_wallet(core::app_db_path(), pilots, pilots.front(), "2026-03-05").value();
  ASSERT_TRUE(wallet.month);
  EXPECT_DOUBLE_EQ(wallet.month->spending, -300) << "Ayla alone";
  EXPECT_DOUBLE_EQ(wallet.month->missions, 1000);
  // Bo is the receiving party of the transfer, but the entry is stored under Ayla's id, so he has
  // no month to show.
  EXPECT_FALSE(load_pilot_wallet(core::app_db_path(), pilots, pilots.back(), "2026-03-05").value().month)
      << "Bo has no entries";
}

TEST_F(FinanceReadsTest, TheMiningWindowHoldsTheMonthAndIsKeptUntilTheLedgerTicksOrDayChange) {
  // The window is 30 days with today included: February 4th to March 5th. The figure of February
  // 3rd falls out, and with it type 1229.
  exec("INSERT INTO mining_ledger VALUES (2, '2026-03-05', 1230, 1, 7), (1, '2026-02-04', 1228, 1, 5), "
       "(1, '2026-02-03', 1229, 1, 9), (1, '2026-03-01', 1231, 1, 3)");
  double day_start = 1772668800;  // 2026-03-05T00:00:00Z
  // 2592000 seconds are 30 days. A tick exactly that old is still in, one a second older is out,
  // which leaves two.
  for (double age : {0.0, 2592000.0, 2592001.0}) {
    exec(fmt::format("INSERT INTO mining_ticks VALUES ({}, 1, 1232, 1, 4, 600)", day_start - age));
  }
  auto read = [&](const char* today) { return load_mining_window(db(), today).value(); };
  auto window = read("2026-03-05");
  ASSERT_EQ(window->ledger.size(), 3u) << "from 2026-02-04 on";
  EXPECT_EQ(window->ledger[0].character_id, 2) << "in the order stored";
  EXPECT_EQ(window->ledger[2].date, "2026-03-01");
  EXPECT_EQ(window->ticks.size(), 2u) << "since 30 days before the day began";
  // The types of the ledger and the ticks together, each once and in rising order. 1232 comes from
  // the ticks alone.
  EXPECT_EQ(window->types, (std::vector<int64_t>{1228, 1230, 1231, 1232}));

  struct Case {
    const char* what;
    const char* sql;
    const char* today;
    bool read_again;
  };
  // The steps run in turn on one database. A check is stored with the mining data but changes
  // nothing the window holds, so the kept one is still good.
  const Case kCases[] = {
      {"nothing new", "", "2026-03-05", false},
      {"a check", "INSERT OR REPLACE INTO mining_checks VALUES (1, 1772700000)", "2026-03-05", false},
      {"a tick", "INSERT INTO mining_ticks VALUES (1772700000, 1, 1230, 1, 1, 600)", "2026-03-05", true},
      {"a ledger figure", "UPDATE mining_ledger SET quantity = 8 WHERE character_id = 2", "2026-03-05", true},
      {"a new day", "", "2026-03-06", true},
  };
  for (const Case& c : kCases) {
    // An empty text means there is nothing to change, only another read.
    if (*c.sql) exec(c.sql);
    uint64_t before = mining_windows_made();
    (void)read(c.today);
    EXPECT_EQ(mining_windows_made() - before, c.read_again ? 1u : 0u) << c.what;
  }
}

TEST_F(FinanceReadsTest, TradeHistoryCountsFromTheStartDate) {
  // Bought before the start date and sold after it. The purchase isn't counted among the units,
  // but it still sets the cost: 4 sold at 8 against 5 paid gives a profit of 12.
  transaction(1, 1, "2026-02-01T00:00:00Z", 34, 10, 5.0, 1);
  transaction(2, 1, "2026-03-02T00:00:00Z", 34, 4, 8.0, 0);
  auto summary = trade_history_summary(core::app_db_path(), "2026-03-01").value();
  ASSERT_TRUE(summary.contains(34));
  EXPECT_EQ(summary.at(34).sold_units, 4);
  EXPECT_EQ(summary.at(34).bought_units, 0);
  EXPECT_DOUBLE_EQ(summary.at(34).profit, 4 * (8.0 - 5.0));
}

TEST_F(FinanceReadsTest, AnUnopenableDatabaseGivesItsMessage) {
  // A folder in the place of the file makes opening fail. Both loaders must hand that back as an
  // error value with a text and not let an exception out.
  std::filesystem::path folder = home_.root() / "a-folder";
  std::filesystem::create_directories(folder);
  auto figures = load_finance_figures(folder, {}, "2026-03-05");
  ASSERT_FALSE(figures);
  EXPECT_FALSE(figures.error().empty());
  EXPECT_FALSE(trade_history_summary(folder, "2026-03-01"));
}

}  // namespace
}  // namespace brelvix::app
