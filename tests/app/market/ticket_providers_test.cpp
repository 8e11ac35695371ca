// The ticket's queues read afresh from the flip scan, the marks, the character store and the
// fake ESI.
#include "app/market/ticket_providers.hpp"

#include <fstream>

#include "ticket_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

// Checks the three queues the ticket works through: buys from the flip scan, sales from the
// trader's hangar, and orders to re-price. Each test puts a scan in the shared slot, serves orders
// and asset pages from the fake ESI, and calls ticket_buy_entries or ticket_sell_entries, whose
// flag chooses re-pricing over selling. Both return either entries or a sentence for the player.
// Marks in the preferences hide recently handled entries, so tests write marks of different ages
// to probe both sides of each time window.
constexpr int64_t AMARR_STATION = 60008494;

json item(int64_t type_id, int64_t quantity, int64_t location_id = JITA_STATION, bool assembled = false) {
  // Counts on across calls, so no two items share an id, even on different pages or in different
  // tests.
  static int64_t next_item = 1000000000000;
  return {{"item_id", ++next_item}, {"type_id", type_id},       {"location_id", location_id},
          {"quantity", quantity},   {"is_singleton", assembled}, {"location_flag", "Hangar"},
          {"location_type", "station"}};
}

// 100 units a day and `isk_per_day`, of a book trading 1,000 a day.
domain::FlipRow ranked_row(int64_t type_id, std::string name, double isk_per_day) {
  domain::FlipRow row = sellable_row(type_id, std::move(name), 5, 50);
  row.units_per_day = 100;
  row.isk_per_day = isk_per_day;
  return row;
}

std::vector<int64_t> types_of(const domain::TicketEntries& entries) {
  std::vector<int64_t> types;
  // On a failed load value() throws, so an error fails the test rather than passing as an empty
  // list.
  for (const domain::TicketEntry& entry : entries.value()) types.push_back(entry.type_id);
  return types;
}

class TicketProvidersTest : public TicketTest {
 protected:
  TicketProvidersTest() {
    // Both pilots start with no orders and an empty hangar, so a test serves only what it needs to
    // differ.
    sign_in_ana_and_bo();
    for (int64_t id : {AVA, BO}) {
      serve_orders(id, json::array());
      serve_assets(id, {"[]"});
    }
  }
  // The age is in seconds before TEST_NOW. A failed ASSERT here ends only this helper, and the
  // calling test runs on.
  void mark(const char* preference, const std::string& key, double age) {
    double at = static_cast<double>(TEST_NOW.count()) - age;
    ASSERT_TRUE(core::pref_put(preference, json{{key, {{"at", at}, {"price", nullptr}, {"type_id", 0}}}}));
  }
};

TEST_F(TicketProvidersTest, WithoutAScanThereIsNothingToBuyAndNothingToPrice) {
  EXPECT_EQ(ticket_buy_entries(), std::unexpected(std::string("No flip scan yet.")));
  // Ana has stock and an open order, so the empty lists below come from the missing prices and not
  // from an empty hangar. Unlike buying, this is no error.
  serve_assets(AVA, {json::array({item(34, 10)}).dump()});
  serve_orders(AVA, json::array({own(5, 34, 100, false)}));
  EXPECT_EQ(ticket_sell_entries(false), domain::TicketEntries(std::vector<domain::TicketEntry>{}));
  EXPECT_EQ(ticket_sell_entries(true), domain::TicketEntries(std::vector<domain::TicketEntry>{}));
}

TEST_F(TicketProvidersTest, BuysLeaveOutWhatWasPlacedWithinTheWindowStaplesFirst) {
  put_scan(scan_of({ranked_row(34, "Tritanium", 5000), ranked_row(35, "Pyerite", 9000)}, ""));
  // At 2600 seconds the mark still hides Pyerite and at 2800 it no longer does, so the window ends
  // between the two.
  mark("flips_placed", "35", 2600);
  EXPECT_EQ(types_of(ticket_buy_entries()), std::vector<int64_t>{34});
  mark("flips_placed", "35", 2800);
  // The scan lists 34 first, but 35 earns 9000 a day against 5000 and so leads.
  EXPECT_EQ(types_of(ticket_buy_entries()), (std::vector<int64_t>{35, 34}));
  // Being a staple lifts 34 above the better earner. The key that is no type id must be passed
  // over without spoiling the list.
  ASSERT_TRUE(core::pref_put("staples", json{{"34", {{"name", "Tritanium"}}}, {"not a type", {}}}));
  domain::TicketEntries entries = ticket_buy_entries();
  EXPECT_EQ(types_of(entries), (std::vector<int64_t>{34, 35}));
  EXPECT_EQ(entries->front(), (domain::TicketEntry{"34", 34, "Tritanium", "", "", 5, 300}));
  EXPECT_TRUE(fake_.requests().empty()) << "buying reads no ESI";
}

TEST_F(TicketProvidersTest, TheTraderIsTheScansPilotElseTheStoresTraderOrMain) {
  core::Character ana = pilot(AVA, "Ana", true);
  core::Character bo = pilot(BO, "Bo");
  bo.role = "trader";
  core::Character cy = pilot(CY, "Cy");
  struct Case {
    const char* name;
    std::optional<std::string> scan_trader;  // none: no scan
    std::vector<core::Character> pilots;
    std::optional<int64_t> read_as;  // none: no pilot to sell as
  };
  // Without a usable name from the scan, the first pilot in store order who is a main or a trader
  // is taken. Ana therefore wins over Bo here, whereas open_in_game_market with an empty name
  // prefers the trader. Cy is neither and is never chosen.
  const Case cases[] = {
      {"the scan names Bo", "Bo", {ana, bo, cy}, BO},
      {"the scan's pilot left the store", "Zed", {ana, bo, cy}, AVA},
      {"the scan names nobody", "", {ana, bo, cy}, AVA},
      {"no scan: mains come first in the store", std::nullopt, {ana, bo, cy}, AVA},
      {"no scan, no main", std::nullopt, {cy, bo}, BO},
      {"nobody trades", std::nullopt, {cy}, std::nullopt},
  };
  // The constructor serves only Ana and Bo. Cy is served too, so that reading the wrong pilot
  // shows up in the counts and not as a failed request.
  serve_orders(CY, json::array());
  serve_assets(CY, {"[]"});
  for (const Case& c : cases) {
    sign_in(c.pilots);
    // A scan left by the case before would name its trader in the cases that want none.
    clear_flip_scan_slot();
    if (c.scan_trader) put_prices({{34, {4, 6}}}, *c.scan_trader);
    // Request counts must start at zero for each case, or the reads of earlier cases would add up.
    fake_.clear_requests();
    domain::TicketEntries entries = ticket_sell_entries(false);
    if (!c.read_as) {
      EXPECT_EQ(entries, std::unexpected(std::string("No pilot to sell as."))) << c.name;
      EXPECT_TRUE(fake_.requests().empty()) << c.name;
      continue;
    }
    ASSERT_TRUE(entries.has_value()) << c.name << ": " << entries.error();
    // Only the chosen pilot's hangar and orders are read.
    for (int64_t id : {AVA, BO, CY}) {
      size_t wanted = id == *c.read_as ? 1 : 0;
      EXPECT_EQ(fake_.count("GET", fmt::format("/characters/{}/orders", id)), wanted) << c.name << " " << id;
      EXPECT_EQ(fake_.count("GET", fmt::format("/characters/{}/assets", id)), wanted) << c.name << " " << id;
    }
  }
}

TEST_F(TicketProvidersTest, SellsCountLooseStacksInTheHubHangar) {
  put_prices({{34, {4, 6}}, {35, {9, 12.34}}, {587, {300000, 400000}}, {36, {1, 2}}}, "Bo");
  // Tritanium comes to 2 because the stack with quantity 0 counts as one: 1 + 1. The assembled 587
  // is left out, and so is 36, which lies under other location ids on the second page.
  serve_assets(BO, {json::array({item(34, 1), item(34, 0), item(35, 5), item(587, 1, JITA_STATION, true)}).dump(),
                    json::array({item(36, 5, 1000000000001), item(36, 4, AMARR_STATION)}).dump()});
  domain::TicketEntries entries = ticket_sell_entries(false);
  ASSERT_TRUE(entries.has_value()) << entries.error();
  // Each price goes just under the best sell: 6 becomes 5.99 and 12.34 becomes 12.33.
  EXPECT_EQ(*entries, (std::vector<domain::TicketEntry>{{"sell:34", 34, "Tritanium", "Bo", "", 5.99, 2},
                                                        {"sell:35", 35, "Pyerite", "Bo", "", 12.33, 5}}));
  // Sell marks are keyed by pilot and type. One of 4100 seconds hides the item and one of 4300
  // lets it return.
  mark("sell_listed", "Bo:35", 4100);
  EXPECT_EQ(types_of(ticket_sell_entries(false)), std::vector<int64_t>{34});
  mark("sell_listed", "Bo:35", 4300);
  EXPECT_EQ(types_of(ticket_sell_entries(false)), (std::vector<int64_t>{34, 35}));
}

// Where simdjson and nlohmann could part (a byte order mark, 1e400, -0, an integer beyond 64
// bits, keys named twice, bad UTF-8, a trailing comma, a truncated page), the streamed asset
// pages count what the joined reading counted.
TEST_F(TicketProvidersTest, SellsReadTheAssetPagesAsTheJoinedReadingDid) {
  put_prices({{34, {4, 6}}, {35, {9, 12.34}}, {36, {1, 2}}}, "Bo");
  // On the first page the last of two equal keys wins, giving 7 loose units of 34. The pages with
  // 1e400 and the 30-digit integer together add a single unit of 35. Each of the last three pages
  // adds nothing: 34 stays at 7 instead of 10, and 36 is missing although it has a price.
  serve_assets(BO, {"\xEF\xBB\xBF" R"([{"type_id":34,"location_id":60003760,"quantity":-0,"quantity":7,
                                        "is_singleton":true,"is_singleton":false}])",
                    R"([{"type_id":35,"location_id":60003760,"quantity":1e400}])",
                    R"([{"type_id":"35","type_id":35,"location_id":60003760,"quantity":123456789012345678901234567890}])",
                    "[{\"type_id\":36,\"location_id\":60003760,\"quantity\":5,\"location_flag\":\"\xff\"}]",
                    R"([{"type_id":34,"location_id":60003760,"quantity":3},])",
                    R"([{"type_id":36,"location_id":60003760,"quan)"});
  domain::TicketEntries entries = ticket_sell_entries(false);
  ASSERT_TRUE(entries.has_value()) << entries.error();
  EXPECT_EQ(*entries, (std::vector<domain::TicketEntry>{{"sell:34", 34, "Tritanium", "Bo", "", 5.99, 7},
                                                        {"sell:35", 35, "Pyerite", "Bo", "", 12.33, 1}}));
}

TEST_F(TicketProvidersTest, RepricesTheTradersBeatenOrdersAtTheHub) {
  put_prices({{34, {4, 5.5}}, {35, {1001, 2000}}}, "Bo");
  // Order 71 sells at 6 against a best of 5.5 and drops to 5.49; 72 buys at 1000 against 1001 and
  // rises to 1002, a whole unit at that size. The others stay out: 73 is at another station, 74
  // has no price in the scan, and 75 at 5 already beats 5.5.
  serve_orders(BO, json::array({own(71, 34, 6, false), own(72, 35, 1000, true), own(73, 34, 6, false, AMARR_STATION),
                                own(74, 36, 6, false), own(75, 34, 5, false)}));
  domain::TicketEntries entries = ticket_sell_entries(true);
  ASSERT_TRUE(entries.has_value()) << entries.error();
  EXPECT_EQ(*entries, (std::vector<domain::TicketEntry>{{"71", 34, "Tritanium", "Bo", "", 5.49, std::nullopt},
                                                        {"72", 35, "Pyerite", "Bo", "", 1002, std::nullopt}}));
  // Re-pricing needs no stock, so the hangar is not read.
  EXPECT_EQ(fake_.count("GET", fmt::format("/characters/{}/assets", BO)), 0u);
  // These marks are keyed by order id, not by type, so another order for 34 would not be hidden by
  // it.
  mark("orders_modified", "71", 1400);
  EXPECT_EQ(types_of(ticket_sell_entries(true)), std::vector<int64_t>{35});
}

TEST_F(TicketProvidersTest, FailuresComeBackAsThePlayersSentence) {
  put_prices({{34, {4, 6}}}, "Bo");
  fake_.on("GET", fmt::format("/characters/{}/assets", BO), testing::json_answer(R"({"error":"no access"})", 403));
  domain::TicketEntries sell = ticket_sell_entries(false);
  ASSERT_FALSE(sell.has_value());
  EXPECT_TRUE(sell.error().starts_with(fmt::format("ESI 403 on /characters/{}/assets", BO))) << sell.error();

  fake_.on("GET", fmt::format("/characters/{}/orders", BO), testing::json_answer(R"({"error":"no access"})", 403));
  // The assets still answer 403 as well, yet selling now names the orders: their failure is the
  // one reported when both fail.
  for (bool reprice : {false, true}) {
    domain::TicketEntries entries = ticket_sell_entries(reprice);
    ASSERT_FALSE(entries.has_value());
    EXPECT_TRUE(entries.error().starts_with(fmt::format("ESI 403 on /characters/{}/orders", BO))) << entries.error();
  }

  std::ofstream(home_.data() / "characters.json") << "{not json";
  EXPECT_TRUE(ticket_sell_entries(false).error().starts_with("character file is not valid JSON")) << ticket_sell_entries(false).error();
}

TEST_F(TicketProvidersTest, AScanOfAnotherHubPricesNothingHere) {
  put_prices({{34, {4, 6}}}, "Bo");
  // Moves the chosen hub after the Jita scan is stored. All three queues must refuse, since Jita's
  // prices would be wrong at Amarr.
  ASSERT_TRUE(core::pref_put("market_hub", json{{"station_id", AMARR_STATION}}));
  const std::string mismatch = "The flip scan is for Jita. Rescan to trade at Amarr.";
  EXPECT_EQ(ticket_buy_entries(), std::unexpected(mismatch));
  EXPECT_EQ(ticket_sell_entries(false), std::unexpected(mismatch));
  EXPECT_EQ(ticket_sell_entries(true), std::unexpected(mismatch));
}

}  // namespace
}  // namespace brelvix::app
