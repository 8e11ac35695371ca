#include "app/readmodel/finance_reads.hpp"

#include <gtest/gtest.h>

#include "core/settings.hpp"
#include "readmodel_fixture.hpp"

namespace brelvix::app {
namespace {

class FinanceReadsTest : public ReadmodelTest {
 protected:
  core::AppDb& db() { return db_; }
  void exec(const std::string& sql) { db_.exec(sql); }
  void journal(int64_t id, int64_t character, const std::string& date_sql, const char* ref_type, double amount,
               const char* first_party = "NULL") {
    exec("INSERT INTO journal (id, character_id, date, ref_type, amount, first_party_id) VALUES (" +
         std::to_string(id) + ", " + std::to_string(character) + ", " + date_sql + ", '" + ref_type + "', " +
         std::to_string(amount) + ", " + first_party + ")");
  }
  void transaction(int64_t id, int64_t character, const char* date, int64_t type, int64_t quantity, double price,
                   int is_buy) {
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

  core::AppDb db_ = core::open_app_db(core::app_db_path()).value();
};

TEST_F(FinanceReadsTest, AnEmptyArchiveReadsAsNothing) {
  EXPECT_EQ(load_journal_rows(db()).value().size(), 0u);
  EXPECT_EQ(load_transaction_rows(db()).value().size(), 0u);
  EXPECT_EQ(first_journal_date(db()).value(), std::nullopt);
  EXPECT_EQ(first_mining_check(db()).value(), std::nullopt);
}

TEST_F(FinanceReadsTest, JournalRowsComeInDateThenPilotThenIdOrder) {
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
  journal(2, 1, "x'00'", "bounty_prizes", 1);
  auto rows = load_journal_rows(db());
  ASSERT_FALSE(rows);
  EXPECT_NE(rows.error().find("Invalid column type Blob at index: 0"), std::string::npos) << rows.error();
  EXPECT_FALSE(load_finance_figures(core::app_db_path(), {}, "2026-03-05"));
}

TEST_F(FinanceReadsTest, AnyNonZeroIsBuyFlagIsABuy) {
  transaction(1, 1, "2026-03-01", 34, 10, 5.0, 2);
  transaction(2, 1, "2026-03-01", 34, 4, 6.0, 0);
  auto rows = load_transaction_rows(db()).value();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].is_buy);
  EXPECT_FALSE(rows[1].is_buy);
}

TEST_F(FinanceReadsTest, TheEarliestMiningCheck) {
  exec("INSERT INTO mining_checks VALUES (1, 1700000000.5), (2, 1600000000)");
  EXPECT_EQ(first_mining_check(db()).value(), 1600000000.0);
}

TEST_F(FinanceReadsTest, FiguresGatherWorthSeriesJobsAndTheSyncTime) {
  exec("INSERT INTO networth VALUES ('2026-03-01', 1, 10, 20, 30, 40), ('2026-03-02', 1, 1, 2, 3, 4), "
       "('2026-03-01', 2, 5, 0, 0, 0)");
  journal(1, 1, "'2026-02-20T08:00:00Z'", "bounty_prizes", 1000);
  transaction(1, 1, "2026-03-03T12:00:00Z", 34, 10, 10.0, 0);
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
  EXPECT_DOUBLE_EQ(all_time.broker_matched, 100.0 * 0.015) << "the default broker fee";
}

TEST_F(FinanceReadsTest, ASyncTimeThatIsNoTextAndAShortFirstDateStayAsTheyAre) {
  journal(1, 1, "'2026-03'", "bounty_prizes", 1);
  ASSERT_TRUE(core::settings_put_json(core::app_db_path(), "finance_synced_at", 1741000000));
  auto figures = load_finance_figures(core::app_db_path(), {}, "2026-03-05");
  ASSERT_TRUE(figures) << figures.error();
  EXPECT_EQ(figures->first_journal_day, "2026-03");
  EXPECT_EQ(figures->flows.synced_at, std::nullopt);
}

TEST_F(FinanceReadsTest, AMissingJobsTableIsNoError) {
  exec("DROP TABLE industry_jobs");
  EXPECT_TRUE(load_finance_figures(core::app_db_path(), {}, "2026-03-05"));
}

TEST_F(FinanceReadsTest, TradeHistoryCountsFromTheStartDate) {
  transaction(1, 1, "2026-02-01T00:00:00Z", 34, 10, 5.0, 1);
  transaction(2, 1, "2026-03-02T00:00:00Z", 34, 4, 8.0, 0);
  auto summary = trade_history_summary(core::app_db_path(), "2026-03-01").value();
  ASSERT_TRUE(summary.contains(34));
  EXPECT_EQ(summary.at(34).sold_units, 4);
  EXPECT_EQ(summary.at(34).bought_units, 0);
  EXPECT_DOUBLE_EQ(summary.at(34).profit, 4 * (8.0 - 5.0));
}

TEST_F(FinanceReadsTest, AnUnopenableDatabaseGivesItsMessage) {
  std::filesystem::path folder = home_.root() / "a-folder";
  std::filesystem::create_directories(folder);
  auto figures = load_finance_figures(folder, {}, "2026-03-05");
  ASSERT_FALSE(figures);
  EXPECT_FALSE(figures.error().empty());
  EXPECT_FALSE(trade_history_summary(folder, "2026-03-01"));
}

}  // namespace
}  // namespace brelvix::app
