// The finance sync against the fake ESI: a pilot's journal, every page of transactions, the
// snapshot and PLEX's history archived through "Sync now", reruns, failures that leave a
// pilot's rows unwritten, the pilots and files it passes over, and runs that take turns.
#include "app/finance/finance_sync.hpp"

#include <fstream>
#include <thread>

#include "app/finance/finances_screen.hpp"
#include "app/readmodel/finance_reads.hpp"
#include "money_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

constexpr const char* JOURNAL = "/characters/9001/wallet/journal";
constexpr const char* TRANSACTIONS = "/characters/9001/wallet/transactions";
constexpr const char* PLEX_HISTORY = "/markets/19000001/history";

json transaction(int64_t id, bool personal = true) {
  json t = {{"transaction_id", id}, {"date", "2023-11-14T10:00:00Z"}, {"type_id", 34},   {"quantity", 10},
            {"unit_price", 5.5},     {"is_buy", id % 2 == 0},           {"location_id", 60003760}, {"client_id", 7},
            {"journal_ref_id", id}};
  if (!personal) t["is_personal"] = false;
  return t;
}

class FinanceSyncTest : public MoneyTest {
 protected:
  FinanceSyncTest() {
    sign_in({pilot(ANN, "Ann")});
    serve(JOURNAL, json::array({{{"id", 1},
                                 {"date", "2023-11-14T09:00:00Z"},
                                 {"ref_type", "bounty_prizes"},
                                 {"amount", 1500.5},
                                 {"balance", 9000},
                                 {"first_party_id", 1000125},
                                 {"second_party_id", ANN},
                                 {"description", "Bounty"}},
                                {{"id", 2}, {"date", "2023-11-14T09:30:00Z"}, {"ref_type", "brokers_fee"}, {"amount", -20}}}));
    json full = json::array();
    for (int64_t id = 12500; id >= 10001; --id) full.push_back(transaction(id));
    serve(TRANSACTIONS, full);
    fake_.on_query("GET", TRANSACTIONS, {{"from_id", "10000"}},
                   testing::json_answer(json::array({transaction(10000), transaction(9999, false), transaction(9998)}).dump()));
    serve("/characters/9001/wallet", 1000.5);
    serve("/characters/9001/orders",
          json::parse(R"([{"is_buy_order":true,"escrow":500},{"price":10,"volume_remain":3}])"));
    serve("/characters/9001/assets",
          json::parse(R"([{"type_id":34,"quantity":100},{"type_id":35,"quantity":1,"is_blueprint_copy":true}])"));
    fuzzwork_.set_aggregate(34, testing::fuzzwork_aggregate(5, 10, 4, 10));
    serve(PLEX_HISTORY, json::array());
  }
  static size_t journal_rows() { return rows("SELECT id FROM journal").size(); }
  static size_t transaction_rows() { return rows("SELECT transaction_id FROM transactions").size(); }
};

TEST_F(FinanceSyncTest, SyncNowArchivesTheWalletEveryTransactionPageAndTheSnapshot) {
  HttpResponse answer = post("/finances/sync");
  EXPECT_EQ(answer.status, 303);
  EXPECT_EQ(location(answer), "/finances?note=Wallet%20archive%20updated.");

  std::vector<testing::ReceivedRequest> pages = fake_.requests("GET", TRANSACTIONS);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].param("from_id"), std::nullopt);
  EXPECT_EQ(pages[1].param("from_id"), "10000");
  EXPECT_EQ(transaction_rows(), 2502u) << "the one that is not personal is left out";
  EXPECT_TRUE(rows("SELECT 1 FROM transactions WHERE transaction_id = 9999").empty());
  EXPECT_EQ(rows("SELECT * FROM transactions WHERE transaction_id = 10000"),
            std::vector<std::string>{"10000|9001|2023-11-14T10:00:00Z|34|10|5.5|1|60003760|7"});
  EXPECT_EQ(rows("SELECT * FROM journal ORDER BY id"),
            (std::vector<std::string>{"1|9001|2023-11-14T09:00:00Z|bounty_prizes|1500.5|9000.0|1000125|9001|Bounty",
                                      "2|9001|2023-11-14T09:30:00Z|brokers_fee|-20.0|NULL|NULL|NULL|"}));
  EXPECT_EQ(rows("SELECT * FROM networth"),
            std::vector<std::string>{"2023-11-14|9001|1000.5|500.0|30.0|500.0"});
  EXPECT_EQ(setting("finance_synced_at"), R"("2023-11-14T22:13:20Z")");
  EXPECT_EQ(setting("finance_sync_notes"), "[]");
}

TEST_F(FinanceSyncTest, TheSyncMakesTheFiguresTheFirstRenderAfterItShows) {
  std::string before = render_finances_screen({}, list_pilot_summaries);
  EXPECT_TRUE(contains(before, R"(<h3>Earned today</h3><div class="big good">0</div>)")) << before;
  uint64_t passes = finance_passes_made();
  ASSERT_EQ(location(post("/finances/sync")), "/finances?note=Wallet%20archive%20updated.");
  EXPECT_EQ(finance_passes_made(), passes + 1) << "made in the sync's own job";
  std::string after = render_finances_screen({}, list_pilot_summaries);
  EXPECT_EQ(finance_passes_made(), passes + 1) << "the render found them";
  EXPECT_TRUE(contains(after, R"(<h3>Earned today</h3><div class="big good">1.48K</div>)")) << after;
}

TEST_F(FinanceSyncTest, ARerunKeepsStoredEntriesAndReplacesOnlyTodaysSnapshot) {
  ASSERT_TRUE(sync_finances_step().empty());
  serve(JOURNAL, json::array({{{"id", 1}, {"date", "2023-11-14T09:00:00Z"}, {"ref_type", "bounty_prizes"}, {"amount", 1}}}));
  serve("/characters/9001/wallet", 2000);
  ASSERT_TRUE(sync_finances_step().empty());
  EXPECT_EQ(rows("SELECT amount FROM journal WHERE id = 1"), std::vector<std::string>{"1500.5"});
  EXPECT_EQ(rows("SELECT date, wallet FROM networth"), std::vector<std::string>{"2023-11-14|2000.0"});

  clock_.advance(std::chrono::hours(2));  // past midnight UTC
  ASSERT_TRUE(sync_finances_step().empty());
  EXPECT_EQ(rows("SELECT date, wallet FROM networth ORDER BY date"),
            (std::vector<std::string>{"2023-11-14|2000.0", "2023-11-15|2000.0"}));
  EXPECT_EQ(journal_rows(), 2u);
}

TEST_F(FinanceSyncTest, AFailingTransactionsPageWritesNothingOfThePilot) {
  fake_.on_query("GET", TRANSACTIONS, {{"from_id", "10000"}}, testing::json_answer(R"({"error":"forbidden"})", 403));
  HttpResponse answer = post("/finances/sync");
  EXPECT_EQ(location(answer),
            "/finances?note=Ann%3A%20ESI%20403%20on%20%2Fcharacters%2F9001%2Fwallet%2Ftransactions%3A%20forbidden&bad=1");
  EXPECT_EQ(journal_rows(), 0u);
  EXPECT_EQ(transaction_rows(), 0u);
  EXPECT_TRUE(rows("SELECT * FROM networth").empty());
  EXPECT_EQ(setting("finance_synced_at"), R"("2023-11-14T22:13:20Z")") << "written even over a failure";
}

TEST_F(FinanceSyncTest, ASnapshotThatFailsAfterTheArchiveLeavesTheArchive) {
  refuse("/characters/9001/assets");
  std::vector<std::string> notes = sync_finances_step();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_TRUE(notes[0].starts_with("Ann: ESI 403 on /characters/9001/assets")) << notes[0];
  EXPECT_EQ(journal_rows(), 2u);
  EXPECT_TRUE(rows("SELECT * FROM networth").empty());
}

// ESI's orders of a pilot include those placed for the corporation, marked is_corporation.
TEST_F(FinanceSyncTest, CorporationOrdersAreNoPartOfThePilotsWorth) {
  serve("/characters/9001/orders", json::parse(R"([{"is_buy_order":true,"escrow":500},{"price":10,"volume_remain":3},
      {"is_buy_order":true,"escrow":500000000,"is_corporation":true},
      {"price":1000000,"volume_remain":40,"is_corporation":true},
      {"is_buy_order":true,"escrow":700,"is_corporation":false}])"));
  ASSERT_TRUE(sync_finances_step().empty());
  EXPECT_EQ(rows("SELECT sell_orders, buy_escrow FROM networth"), std::vector<std::string>{"30.0|1200.0"});
}

// ESI's assets leave out the ship a pilot flies in space; /ship names it. A docked ship is
// among the assets and counts once.
TEST_F(FinanceSyncTest, TheShipFlownInSpaceCountsInTheWorth) {
  fuzzwork_.set_aggregate(587, testing::fuzzwork_aggregate(400000, 5, 350000, 5));
  serve("/characters/9001/assets",
        json::parse(R"([{"item_id":1,"type_id":34,"quantity":100},{"item_id":2,"type_id":587,"quantity":1}])"));
  struct Case {
    int64_t ship_item_id;
    const char* assets;
  };
  const Case cases[] = {{77, "2023-11-14|800500.0"}, {2, "2023-11-14|400500.0"}};
  for (const Case& c : cases) {
    serve("/characters/9001/ship", {{"ship_item_id", c.ship_item_id}, {"ship_type_id", 587}, {"ship_name", "Rusty"}});
    ASSERT_TRUE(sync_finances_step().empty());
    EXPECT_EQ(rows("SELECT date, assets FROM networth"), std::vector<std::string>{c.assets}) << c.ship_item_id;
  }
}

TEST_F(FinanceSyncTest, PilotsWhoMustSignInAgainAndAnUnreadableFileAreLeftAlone) {
  core::Character bo = pilot(9002, "Bo");
  bo.needs_relogin = true;
  sign_in({bo});
  EXPECT_TRUE(sync_finances_step().empty());
  EXPECT_EQ(fake_.requests().size(), 1u) << "only PLEX's history";
  EXPECT_TRUE(rows("SELECT * FROM networth").empty());

  std::string synced = setting("finance_synced_at");
  clock_.advance(std::chrono::minutes(5));
  fake_.clear_requests();
  {
    std::ofstream broken(home_.data() / "characters.json");
    broken << "{not json";
  }
  EXPECT_EQ(sync_finances_step(), std::vector<std::string>{"Couldn't open the character file."});
  EXPECT_TRUE(fake_.requests().empty());
  EXPECT_EQ(setting("finance_synced_at"), synced);
  EXPECT_EQ(setting("finance_sync_notes"), R"(["Couldn't open the character file."])");
}

TEST_F(FinanceSyncTest, PlexDaysWithoutAPriceAreLeftOutAndAnObjectIsNothing) {
  serve(PLEX_HISTORY, json::parse(R"([
      {"date":"2023-11-12","average":2500000,"highest":2600000,"lowest":2400000,"volume":90,"order_count":40},
      {"date":"2023-11-13","highest":2600000,"volume":10},
      {"date":"2023-11-14","average":0,"volume":10}])"));
  EXPECT_TRUE(sync_finances_step().empty());
  EXPECT_EQ(rows("SELECT * FROM market_history"),
            std::vector<std::string>{"19000001|44992|2023-11-12|2500000.0|2600000.0|2400000.0|90|40"});
  EXPECT_EQ(fake_.requests("GET", PLEX_HISTORY)[0].param("type_id"), "44992");

  app_sql("DELETE FROM market_history");
  serve(PLEX_HISTORY, json::parse(R"({"error":"unexpected"})"));
  EXPECT_TRUE(sync_finances_step().empty());
  EXPECT_TRUE(rows("SELECT * FROM market_history").empty());

  refuse(PLEX_HISTORY, 404);
  std::vector<std::string> notes = sync_finances_step();
  EXPECT_EQ(notes, std::vector<std::string>{"PLEX history: ESI 404 on /markets/19000001/history: token is not valid for "
                                            "scope(s)"});
}

TEST_F(FinanceSyncTest, OverlappingSyncNowsRunOneAfterTheOther) {
  fake_.hold_answers();
  std::vector<std::string> locations(2);
  std::thread first([&] { locations[0] = location(post("/finances/sync")); });
  ASSERT_TRUE(fake_.wait_for_in_flight(1));
  std::thread second([&] { locations[1] = location(post("/finances/sync")); });
  EXPECT_FALSE(fake_.wait_for_in_flight(2, std::chrono::milliseconds(300))) << "the second run waits";
  fake_.release_answers();
  first.join();
  second.join();
  EXPECT_EQ(locations, std::vector<std::string>(2, "/finances?note=Wallet%20archive%20updated."));
  std::vector<std::string> paths;
  for (const testing::ReceivedRequest& request : fake_.requests()) {
    if (request.path == JOURNAL || request.path == PLEX_HISTORY) paths.push_back(request.path);
  }
  EXPECT_EQ(paths, (std::vector<std::string>{JOURNAL, PLEX_HISTORY, JOURNAL, PLEX_HISTORY}));
}

}  // namespace
}  // namespace brelvix::app
