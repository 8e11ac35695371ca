// The flip scan's cached histories read back per hub region: which keys count, and how a body
// is summarised.
#include "app/market/cached_market_history.hpp"

#include <SQLiteCpp/SQLiteCpp.h>
#include <nlohmann/json.hpp>

#include "app/market/market_fetch.hpp"
#include "core/esi/static_cache.hpp"
#include "market_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

const domain::TradeHub& JITA = domain::TRADE_HUBS[0];
const domain::TradeHub& AMARR = domain::TRADE_HUBS[1];

// `count` days whose volume is the day's number (1 to count) and whose average is ten times it.
json numbered_days(int count) {
  json days = json::array();
  for (int day = 1; day <= count; ++day) days.push_back({{"date", "2026-01-01"}, {"volume", day}, {"average", 10 * day}});
  return days;
}

class CachedMarketHistoryTest : public MarketTest {
 protected:
  void cache(const std::string& key, const json& body, double ttl_seconds = 3600) {
    ASSERT_TRUE(core::ttl_put(cache_, key, body, ttl_seconds)) << key;
  }
  void cache_text(const std::string& key, const std::string& text) {
    auto db = cache_.connect();
    ASSERT_TRUE(db);
    SQLite::Statement insert(**db, "INSERT OR REPLACE INTO ttl VALUES (?1, ?2, ?3)");
    insert.bind(1, key);
    insert.bind(2, text);
    insert.bind(3, 0.0);
    insert.exec();
  }
  core::StaticCacheDb cache_ = core::open_static_cache();
};

TEST_F(CachedMarketHistoryTest, EachRegionReadsItsOwnKeysAndSummarisesTheLastThirtyDays) {
  // Days 16 to 45 of 45: volumes average 30.5, prices 305.
  cache("history:34", numbered_days(45));
  cache("history:10000043:34", numbered_days(12));  // Amarr's: days 1 to 12 of 12
  cache("history:35", numbered_days(12), -60);      // expired, still counted
  cache("history:abc", numbered_days(3));
  cache("history:36", json::object());
  cache("history:37", json::array());
  cache("history:38", json::array({{{"average", 8}}, {{"volume", 4}, {"average", 2}}, 7, {{"volume", "9"}}}));
  cache("history:-39", numbered_days(1));
  cache("history:39x", numbered_days(1));
  cache("history:10000043:x", numbered_days(1));
  cache("historyx:40", numbered_days(1));
  cache("jita_book:34", numbered_days(1));
  cache_text("history:41", "[{\"volume\": 1,");

  struct Case {
    const domain::TradeHub* hub;
    std::vector<HistorySummary> want;
  };
  const Case cases[] = {
      // In key order.
      {&JITA, {{-39, 1, 10}, {34, 30.5, 305}, {35, 6.5, 65}, {38, 1, 2.5}}},
      {&AMARR, {{34, 6.5, 65}}},
      {&domain::TRADE_HUBS[2], {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_cached_market_history(*c.hub), c.want) << c.hub->name;
  }
}

TEST_F(CachedMarketHistoryTest, ThePrefixesAreThoseOfTheFlipScansKeys) {
  for (const domain::TradeHub& hub : domain::TRADE_HUBS) {
    EXPECT_EQ(cached_history_prefix(hub.region_id) + "34", market_history_key(hub.region_id, 34)) << hub.name;
    EXPECT_EQ(cached_history_type(market_history_key(hub.region_id, 34), cached_history_prefix(hub.region_id)), 34)
        << hub.name;
  }
}

TEST_F(CachedMarketHistoryTest, NoCacheFileGivesNothing) {
  std::filesystem::remove_all(core::config_read()->cache_path.parent_path());
  std::filesystem::create_directories(core::config_read()->cache_path);  // a folder where the file should be
  EXPECT_TRUE(read_cached_market_history(JITA).empty());
}

}  // namespace
}  // namespace brelvix::app
