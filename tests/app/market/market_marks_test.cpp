// Marks stored through the actions, against the app database of a fresh home.
#include "app/market/market_marks.hpp"

#include <thread>

#include <SQLiteCpp/SQLiteCpp.h>

#include "core/app_db.hpp"
#include "core/settings.hpp"
#include "market_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class MarketMarksTest : public MarketTest {
 protected:
  // The time of marks made before the clock is advanced. It doesn't follow clock_.
  const double now = static_cast<double>(TEST_NOW.count());
};

// The refusals run first, so that the check for untouched preferences comes before anything is
// stored.
TEST_F(MarketMarksTest, EachActionChecksItsFieldsAndStoresItsMark) {
  struct Case {
    const char* action;
    const char* character;
    int64_t type_id;
    int64_t order_id;
    double price;
    MarkOutcome want;
  };
  // A sale without a type gets the same reply as one without a pilot. Action names are
  // case-sensitive, so "Buy" is unknown.
  const Case cases[] = {
      {"buy", "", 0, 0, 5, {false, "That item has no type."}},
      {"sell", "", 34, 0, 5, {false, "Say which pilot listed it."}},
      {"sell", "Ana", 0, 0, 5, {false, "Say which pilot listed it."}},
      {"modify", "Ana", 34, 0, 5, {false, "That order has no id."}},
      {"Buy", "", 34, 0, 5, {false, "Unknown mark."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(record_market_action(c.action, c.character, c.type_id, c.order_id, c.price), c.want) << c.action;
  }
  for (std::string_view pref : {domain::FLIPS_PLACED_PREF, domain::SELL_LISTED_PREF, domain::ORDERS_MODIFIED_PREF}) {
    EXPECT_TRUE(core::pref_get(pref).is_null()) << "refusals store nothing: " << pref;
  }

  // A price of 0 is accepted and stored as null. Buys are keyed by type alone.
  EXPECT_EQ(record_market_action("buy", "", 34, 0, 0),
            (MarkOutcome{true, "Marked ordered. It stays hidden until your orders update."}));
  EXPECT_EQ(core::pref_get("flips_placed"), json::parse(R"({"34":{"at":1787054400,"price":null,"type_id":34}})"));
  // Listings are keyed by pilot and type, so two pilots selling the same item keep separate marks.
  EXPECT_EQ(record_market_action("sell", "Ana", 35, 0, 7.5),
            (MarkOutcome{true, "Marked listed. It stays hidden until the hangar updates."}));
  EXPECT_EQ(core::pref_get("sell_listed"), json::parse(R"({"Ana:35":{"at":1787054400,"price":7.5,"type_id":35}})"));
  // Re-pricings are keyed by order id, and the type is kept only inside the value.
  EXPECT_EQ(record_market_action("modify", "Ana", 36, 900, 8.25),
            (MarkOutcome{true, "Marked re-priced. It stays quiet until the market data catches up."}));
  EXPECT_EQ(core::pref_get("orders_modified"), json::parse(R"({"900":{"at":1787054400,"price":8.25,"type_id":36}})"));
}

// Loading filters by age but leaves old marks stored; a write removes them, and only from the
// preference it writes to.
TEST_F(MarketMarksTest, MarksAgeOutOfTheirOwnPreferenceOnly) {
  ASSERT_TRUE(record_market_action("buy", "", 34, 0, 5).ok);
  ASSERT_TRUE(record_market_action("modify", "", 34, 1, 5).ok);
  clock_.advance(1501s);
  ASSERT_TRUE(record_market_action("modify", "", 34, 2, 5).ok);
  EXPECT_EQ(load_recent_marks(domain::ORDERS_MODIFIED_PREF, domain::ORDERS_MODIFIED_WINDOW),
            (std::set<std::string>{"2"}));
  EXPECT_FALSE(core::pref_get("orders_modified").contains("1")) << "the write pruned the old member";
  EXPECT_TRUE(core::pref_get("flips_placed").contains("34")) << "another preference ages until its own write";

  // Brings the buy mark to 2,699 seconds, the last second at which it counts. At exactly 2,700 it
  // is gone, both from the marks and from the placements.
  clock_.advance(2699s - 1501s);
  EXPECT_EQ(load_recent_marks(domain::FLIPS_PLACED_PREF, domain::FLIPS_PLACED_WINDOW), (std::set<std::string>{"34"}));
  EXPECT_EQ(load_placements(), (std::vector<domain::Placement>{{34, 5, now, true}}));
  clock_.advance(1s);
  EXPECT_TRUE(load_recent_marks(domain::FLIPS_PLACED_PREF, domain::FLIPS_PLACED_WINDOW).empty());
  EXPECT_TRUE(load_placements().empty());
}

// The trigger makes SQLite refuse inserts into settings, so the write itself fails after the
// fields have passed their checks. The block closes this connection before the action runs.
TEST_F(MarketMarksTest, AMarkThatCantBeStoredIsReported) {
  {
    auto db = core::open_app_db(core::app_db_path());
    ASSERT_TRUE(db);
    db->exec("CREATE TRIGGER no_writes BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'read only'); END");
  }
  EXPECT_EQ(record_market_action("buy", "", 34, 0, 5), (MarkOutcome{false, "Couldn't save that."}));
}

// All buy marks live in one JSON value, so storing one means reading, changing and writing the
// whole. If two threads overlapped in that, one would overwrite the other's mark and fewer than
// 100 would remain. The type ranges, 1 to 50 and 1001 to 1050, don't overlap, so no key is written
// twice.
TEST_F(MarketMarksTest, QuickMarksFromTwoThreadsAllStay) {
  auto mark_fifty = [](int64_t first) {
    for (int64_t type = first; type < first + 50; ++type) EXPECT_TRUE(record_market_action("buy", "", type, 0, 5).ok);
  };
  std::thread one(mark_fifty, 1);
  std::thread two(mark_fifty, 1001);
  one.join();
  two.join();
  EXPECT_EQ(core::pref_get("flips_placed").size(), 100u);
}

}  // namespace
}  // namespace brelvix::app
