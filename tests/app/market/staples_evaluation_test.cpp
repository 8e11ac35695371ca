// The staples evaluation against the fake ESI: the preference read, the pilots' orders,
// recent placements, the trades paid, the books through the response cache, and the rows'
// order.
#include "app/market/staples_evaluation.hpp"

#include "app/market/market_marks.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/readmodel/finance_reads.hpp"
#include "core/config.hpp"
#include "core/esi/static_cache.hpp"
#include "core/settings.hpp"
#include "own_orders_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

// Runs the staples evaluation on inputs that each test lays out first, and checks the rows that
// come back. The preference, the wallet trades and the recorded placements are local, while the
// fake ESI serves order lists, books and history. `names` reduces the rows to their names, so one
// comparison covers both which staples are present and how they are sorted. Request counts show
// what was fetched, what came from the cache and what was left alone.
class StaplesEvaluationTest : public StaplesTest {
 protected:
  static std::vector<std::string> names(const std::vector<domain::StapleRow>& rows) {
    std::vector<std::string> names;
    for (const domain::StapleRow& row : rows) names.push_back(row.name);
    return names;
  }
};

TEST_F(StaplesEvaluationTest, StaplesAreTheNumericKeysInNameOrder) {
  sign_in({pilot(AVA, "Ava", true)});
  serve_orders(AVA, json::array());
  // Nothing stored, an array, and an object without a numeric key each give an empty list and not
  // an error.
  for (const char* stored : {"null", "[34]", R"({"abc":{"name":"Nothing"}})"}) {
    ASSERT_TRUE(core::pref_put("staples", json::parse(stored)));
    auto none = evaluate_staples();
    ASSERT_TRUE(none) << stored;
    EXPECT_TRUE(none->empty()) << stored;
  }
  EXPECT_TRUE(fake_.requests().empty()) << "no staples: no pilot's orders, no book";

  // An entry without a usable name falls back to its key: "35" holds a 7 instead of an object, and
  // "+36" has a number as its name. "36" and "+36" are the same type but stay two rows. Names sort
  // without regard to case, or "Tritanium" would come before "apple".
  ASSERT_TRUE(core::pref_put("staples", json::parse(R"({"34":{"name":"Tritanium"},"abc":{"name":"Nothing"},"35":7,
      "36":{"name":"banana"},"1230":{"name":"Apple"},"37":{"name":"apple"},"+36":{"name":7}})")));
  auto rows = evaluate_staples();
  ASSERT_TRUE(rows) << rows.error();
  // Every book is empty, so every staple is paused without profit and the name order stays.
  EXPECT_EQ(names(*rows), (std::vector<std::string>{"+36", "35", "Apple", "apple", "banana", "Tritanium"}));
  EXPECT_EQ((*rows)[1].type_id, 35);
  EXPECT_EQ((*rows)[0].type_id, 36);
  EXPECT_EQ((*rows)[1].advice, "No competing orders on one side: no spread to trade.");
}

// Each staple stands for one situation: Tritanium has open buys, Pyerite the pilot's own sell,
// Mexallon a competitor and a buy at another station, Isogen a fresh placement, and Morphite an
// empty book.
TEST_F(StaplesEvaluationTest, EachStapleFacesTheOthersOrdersWithThePilotsOrdersOnOrder) {
  sign_in({pilot(AVA, "Ava", true), pilot(BO, "Bo", false, true)});
  ASSERT_TRUE(core::pref_put("staples", json::parse(R"({"34":{"name":"Tritanium"},"35":{"name":"Pyerite"},
      "36":{"name":"Mexallon"},"37":{"name":"Isogen"},"11399":{"name":"Morphite"}})")));
  // Tritanium's two buys make the 150 units on order. Isogen's four remaining volumes (0, -5, 2.5
  // and null) don't count as an open buy, since its row still reports the placement.
  serve_orders(AVA, json::array({
                        own(501, 34, 99.99, true, JITA_STATION, 100),
                        own(502, 34, 99.98, true, JITA_STATION, 50),
                        own(503, 35, 50, false),                        // the cheapest sell of Pyerite
                        own(504, 36, 200, true, PERIMETER_STATION, 70),  // above every bid, elsewhere
                        own(505, 37, 1, true, JITA_STATION, 0),
                        own(506, 37, 1, true, JITA_STATION, -5),
                        own(507, 37, 1, true, JITA_STATION, 2.5),
                        own(508, 37, 1, true, JITA_STATION, nullptr),
                    }));
  serve_orders(BO, json::array({own(601, 36, 99.99, true)}));  // must sign in again: competition
  // The region's book repeats Ava's orders under the same ids. With 501 and 502 left out the best
  // bid is 89.99, so the price to beat it is 90.
  serve_book(34, json::array({listed(1, 34, 89.99, true), listed(2, 34, 120, false), own(501, 34, 99.99, true),
                              own(502, 34, 99.98, true)}));
  serve_book(35, json::array({listed(3, 35, 99.99, true), listed(4, 35, 120, false), own(503, 35, 50, false)}));
  // Bo's 99.99 counts as a rival bid and gives 100. Ava's own 200 in Perimeter must not raise it.
  serve_book(36, json::array({listed(5, 36, 90, true), listed(6, 36, 120, false), own(601, 36, 99.99, true),
                              own(504, 36, 200, true, PERIMETER_STATION)}));
  // The buy at 50 is the one just placed through the dashboard.
  json placed = listed(7, 37, 50, true);
  // Replaces the 1 August date that `listed` gives, so this order can pass for the placement
  // recorded below at the same price.
  placed["issued"] = "2026-08-18T12:00:00Z";
  serve_book(37, json::array({listed(8, 37, 39.99, true), placed, listed(9, 37, 120, false)}));
  serve_book(11399, json::array());
  // Isogen has no open order in Ava's list, so this placement stands as one unit on order, and the
  // bid of 50 is dropped from the book: 39.99 remains and the price is 40. Tritanium's placement
  // matches order 501, which is already counted, so its total stays 150.
  ASSERT_TRUE(record_market_action("buy", "", 37, 0, 50).ok);
  ASSERT_TRUE(record_market_action("buy", "", 34, 0, 99.99).ok);
  // Works out to 100 units a day for a volume of 3000 and 10 for 300. Mexallon and Pyerite face
  // the same rival bid of 99.99 and ask of 120, so volume decides which earns more.
  serve_history(34, 3000);
  serve_history(35, 300);
  serve_history(36, 3000);
  serve_history(37, 300);
  transaction("2026-08-10T10:00:00Z", 35, 10, 99, true);
  // Too old for the window. Counted in, it would make 20 units bought at an average of 74.5.
  transaction("2026-06-01T10:00:00Z", 35, 10, 50, true);

  auto rows = evaluate_staples();
  ASSERT_TRUE(rows) << rows.error();
  // The rows are read by index below, so a different list has to stop the test here.
  ASSERT_EQ(names(*rows), (std::vector<std::string>{"Mexallon", "Pyerite", "Tritanium", "Isogen", "Morphite"}))
      << "due by profit a day, then buying, then paused";
  const domain::StapleRow& mexallon = (*rows)[0];
  EXPECT_EQ(mexallon.status, "due");
  EXPECT_EQ(mexallon.buy_price, 100) << "a pilot who must sign in again is a competitor";
  EXPECT_EQ(mexallon.on_order, 0) << "a buy elsewhere is not on order";
  const domain::StapleRow& pyerite = (*rows)[1];
  EXPECT_EQ(pyerite.status, "due");
  EXPECT_EQ(pyerite.sell_price, 119.9) << "the player's own sell is no competition";
  EXPECT_EQ(pyerite.paid.avg_buy_price, 99);
  EXPECT_EQ(pyerite.paid.bought_units, 10);
  EXPECT_GT(mexallon.profit_per_day, pyerite.profit_per_day);
  const domain::StapleRow& isogen = (*rows)[3];
  EXPECT_EQ(isogen.status, "buying");
  EXPECT_EQ(isogen.on_order, 1);
  EXPECT_EQ(isogen.advice, "Buy order just placed (waiting for CCP's order list).");
  EXPECT_EQ(isogen.buy_price, 40) << "the order matching the placement is left out";
  const domain::StapleRow& tritanium = (*rows)[2];
  EXPECT_EQ(tritanium.on_order, 150);
  EXPECT_EQ(tritanium.advice, "Buy order up for 150 units.") << "an open buy is never taken for a placement";
  EXPECT_EQ(tritanium.buy_price, 90);
  EXPECT_EQ((*rows)[4].status, "paused");
  EXPECT_EQ(fake_.count("GET", "/characters/2112000002/orders"), 0u);
}

// Jita's books are cached under `jita_book:` and the type, Amarr's under `book:` with the region
// and the type. No pilot is signed in, so only the books and history are served.
TEST_F(StaplesEvaluationTest, BooksComeFromTheResponseCacheUnderTheHubsKey) {
  ASSERT_TRUE(core::pref_put("staples", json::parse(R"({"34":{"name":"Tritanium"}})")));
  serve_book(34, json::array({listed(1, 34, 99.99, true)}));
  fake_.on_query("GET", "/markets/10000043/orders", {{"type_id", "34"}},
                 testing::json_answer(json::array({listed(2, 34, 9.99, true, testing::fixture::AMARR_STATION)}).dump()));
  fake_.on("GET", "/markets/10000043/history", testing::json_answer("[]", 404));
  ASSERT_TRUE(evaluate_staples());
  ASSERT_TRUE(evaluate_staples());
  EXPECT_EQ(fake_.count("GET", "/markets/10000002/orders"), 1u) << "the second evaluation read the cache";
  core::StaticCacheDb cache = core::open_static_cache();
  // The result tells a failed read from a missing entry, so both are checked before the stored
  // list is opened.
  auto jita = core::ttl_get(cache, "jita_book:34");
  ASSERT_TRUE(jita && *jita);
  EXPECT_EQ((**jita)[0]["order_id"], 1);

  // The new hub has its own key, so Jita's cached book can't answer for it: 9.99 gives 10, where
  // Jita's bid would give 100.
  ASSERT_TRUE(set_market_hub(testing::fixture::AMARR_STATION));
  auto rows = evaluate_staples();
  ASSERT_TRUE(rows);
  EXPECT_EQ((*rows)[0].buy_price, 10);
  auto amarr = core::ttl_get(cache, "book:10000043:34");
  ASSERT_TRUE(amarr && *amarr);
}

TEST_F(StaplesEvaluationTest, WithoutTheTradesOrESIThereAreNoRows) {
  ASSERT_TRUE(core::pref_put("staples", json::parse(R"({"34":{"name":"Tritanium"}})")));
  app_sql("DROP TABLE transactions");
  // Asks for the summary directly to get the error that the evaluation must pass on unchanged. The
  // empty request list then shows that the trades are read before ESI is asked.
  auto summary = trade_history_summary(core::app_db_path(), "2026-07-19");
  ASSERT_FALSE(summary);
  EXPECT_EQ(evaluate_staples(), std::unexpected(summary.error()));
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(StaplesEvaluationTest, WithoutAnESIClientThereAreNoPrices) {
  ASSERT_TRUE(core::pref_put("staples", json::parse(R"({"34":{"name":"Tritanium"}})")));
  // Must be set before the reload, which is what makes the empty contact take effect.
  testing::ScopedEnv no_contact{"EVE_CONTACT", ""};
  core::config_reload();
  EXPECT_EQ(evaluate_staples(), std::unexpected(std::string("Couldn't reach ESI for staple prices.")));
}

}  // namespace
}  // namespace brelvix::app
