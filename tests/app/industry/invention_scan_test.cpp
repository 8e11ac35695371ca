/*
 * Runs the invention scan on a small universe with faked prices, ESI answers and cached market
 * history. The fixture sets up one line that pays, inventing the Wolf, and a test changes one
 * input and looks at how the rows and counts move. The scan takes its pilots, hub, fees and
 * fallback index from the last industry scan in the shared state, so that result has to be stored
 * first. The final tests go through the thread functions and check the invention scan's own state.
 */
#include "app/industry/invention_scan.hpp"

#include "app/industry/industry_scan_thread.hpp"
#include "app/market/market_fetch.hpp"
#include "core/esi/static_cache.hpp"
#include "industry_fixture.hpp"

namespace brelvix::app {
namespace {

using namespace std::chrono_literals;
using domain::IndustryPilot;
using domain::InventionScanResult;

constexpr int64_t ACCELERANT = 34201;  // a decryptor of the universe
constexpr int64_t PROCESS = 34204;     // a decryptor the universe lacks

// Builds a pilot with up to three skills, those the Wolf's invention needs.
IndustryPilot inventor(std::string name, int32_t mechanical, int32_t starship, int32_t encryption) {
  IndustryPilot pilot;
  pilot.name = std::move(name);
  for (auto [skill, level] : {std::pair{MECHANICAL_ENGINEERING, mechanical}, {MINMATAR_STARSHIP_ENGINEERING, starship},
                              {MINMATAR_ENCRYPTION, encryption}}) {
    // Level 0 leaves the skill out of the map altogether, so the pilot counts as not having it.
    if (level > 0) pilot.skills[skill] = level;
  }
  return pilot;
}

class InventionScanTest : public IndustryTest {
 protected:
  // The starting point for the tests: one tradeable line, prices for its inputs, and one pilot
  // able to invent it.
  InventionScanTest() {
    universe();
    universe_sql("INSERT INTO type_info VALUES (34201, 'Accelerant Decryptor', 1304, 'Decryptors', 35, "
                 "'Decryptors', NULL, 1, 1, 1)");
    // The Wolf's ask of 10 million lies above its cached mean of 9 million, so a test can tell
    // which was used. PROCESS gets a very low price although the universe lacks it, so a scan that
    // offered it would find it cheap.
    for (auto [type, price] : {std::pair{DATACORE_MECHANICAL, 100000.0}, {DATACORE_MINMATAR, 100000.0},
                               {RIFTER, 500000.0}, {TRITANIUM, 5.0}, {MORPHITE, 1000.0}, {WOLF, 1e7},
                               {ACCELERANT, 50000.0}, {PROCESS, 1.0}}) {
      sell_everywhere(type, price);
    }
    esi_json("/markets/prices", json::array());
    esi_json("/industry/systems", json::array());
    cached_history(WOLF, 9e6, 10);
    settings({{"share_pct", 10}});
    last_scan({inventor("Ava", 3, 3, 3)});
  }

  // Replaces the last industry scan as a whole. Its cost index of 0.05 is what the invention scan
  // falls back on when ESI gives none for invention.
  void last_scan(std::vector<IndustryPilot> pilots, int64_t materials_hub = AMARR_STATION) {
    domain::IndustryScanResult result;
    result.pilots = std::move(pilots);
    result.materials_hub_station = materials_hub;
    result.home_system = JITA;
    result.cost_index = 0.05;
    result.facility_tax = 0.0025;
    result.sales_fee = 0.05;
    domain::lock_industry_scan_state()->last = std::make_shared<const domain::IndustryScanResult>(std::move(result));
  }

  // What the flip scan leaves in the response cache: 30 days at the average and volume.
  void cached_history(int64_t type_id, double average, double volume) {
    json days = json::array();
    // Counts down from 30 days ago to yesterday, so the days are stored oldest first and today is
    // absent.
    for (int back = 30; back >= 1; --back) {
      days.push_back({{"date", domain::date_days_before(domain::today_utc_date(), back)}, {"average", average},
                      {"volume", volume}, {"highest", average}, {"lowest", average}, {"order_count", 3}});
    }
    // Stored under the key of The Forge and this type, where the scan looks it up. A failed
    // assertion here ends only this helper, not the calling test.
    ASSERT_TRUE(core::ttl_put(core::open_static_cache(), market_history_key(THE_FORGE, type_id), days, 43200));
  }

  // Returns an empty result after a failure, because a fatal assertion can't be used in a function
  // that returns a value. Callers therefore have to check for rows before they index them.
  InventionScanResult scan() {
    auto result = run_invention_scan();
    EXPECT_TRUE(result) << (result ? "" : result.error());
    return result ? std::move(*result) : InventionScanResult{};
  }
};

TEST_F(InventionScanTest, AProfitableLineNamesItsInventorItsBestDecryptorAndWhatItEarns) {
  InventionScanResult result = scan();
  ASSERT_EQ(result.rows.size(), 1u);
  const domain::InventionRow& row = result.rows[0];
  EXPECT_EQ(row.name, "Wolf");
  EXPECT_EQ(row.inventor, "Ava");
  EXPECT_TRUE(row.train.empty());
  EXPECT_EQ(row.tier, "T2");
  EXPECT_EQ(row.sell_price, 9e6) << "the month's mean below the ask";
  EXPECT_EQ(row.daily_volume, 10);
  // With a 10 percent share of 10 units a day, one unit a day is sold, so here the daily earnings
  // equal the profit per unit.
  EXPECT_DOUBLE_EQ(row.isk_per_day, row.option.profit_per_unit * 10 * 0.1);
  EXPECT_NE(row.option.decryptor, std::optional<std::string>("Process Decryptor")) << "not a type of this universe";
  EXPECT_EQ(result.traded, 1u);
  EXPECT_EQ(result.hub_name, "Jita");
  EXPECT_EQ(result.materials_hub_name, "Amarr");
  EXPECT_EQ(result.finished_at, base::unix_seconds(clock_.now()));
  // A decryptor the universe lacks must not even be priced.
  for (const testing::FuzzworkQuery& query : fuzzwork_.queries()) {
    EXPECT_EQ(std::ranges::count(query.types, PROCESS), 0) << query.raw_query;
  }
}

TEST_F(InventionScanTest, TheInventorIsTheBestSingleQualifiedPilotAndNobodyMeansSkillsToTrain) {
  struct Case {
    const char* what;
    std::vector<IndustryPilot> pilots;
    std::string inventor;
    std::vector<std::string> train;
    uint64_t no_skill;
  };
  // In the third case the pilots hold all three skills between them, but no single one qualifies:
  // the inventor stays empty, there is nothing to train, and the line still counts under no_skill.
  // In the fourth, encryption is held by nobody and is named as the skill to train.
  const Case cases[] = {
      {"equal chances: the later pilot", {inventor("Ava", 3, 3, 3), inventor("Bo", 3, 3, 3)}, "Bo", {}, 0},
      {"a better chance wins", {inventor("Ava", 5, 5, 5), inventor("Bo", 3, 3, 3)}, "Ava", {}, 0},
      {"skills spread over pilots", {inventor("Ava", 3, 3, 0), inventor("Bo", 0, 0, 3)}, "", {}, 1},
      {"a skill nobody has", {inventor("Ava", 3, 3, 0)}, "", {"Minmatar Encryption Methods 1"}, 1},
  };
  for (const Case& c : cases) {
    last_scan(c.pilots);
    InventionScanResult result = scan();
    ASSERT_EQ(result.rows.size(), 1u) << c.what;
    EXPECT_EQ(result.rows[0].inventor, c.inventor) << c.what;
    EXPECT_EQ(result.rows[0].train, c.train) << c.what;
    EXPECT_EQ(result.no_skill, c.no_skill) << c.what;
    EXPECT_EQ(result.unprofitable, 0u) << c.what;
  }
}

TEST_F(InventionScanTest, LinesThatDontTradeOrLackAPriceAreCountedApart) {
  // A relic inventing the Wolf too, whose relic has no seller.
  universe_sql("INSERT INTO type_info VALUES (34500, 'Intact Hull Section', 990, 'Sleeper Relics', 34, "
               "'Ancient Relics', NULL, 1, 1, 1);"
               "INSERT INTO inv_activity VALUES (34500, 11372, 3, 0.26, 60000);"
               "INSERT INTO inv_materials VALUES (34500, 20424, 3);");
  InventionScanResult result = scan();
  // Both lines end in the Wolf and so both count as traded: one ends under no_seller and the other
  // becomes the row.
  EXPECT_EQ(result.traded, 2u);
  EXPECT_EQ(result.no_seller, 1u) << "the relic is an input without a price";
  EXPECT_EQ(result.rows.size(), 1u);

  clock_.advance(10min);
  // Volume drops from 10 to 0.9 a day, which takes both lines out before any other count sees
  // them.
  cached_history(WOLF, 9e6, 0.9);
  InventionScanResult quiet = scan();
  EXPECT_EQ(quiet.traded, 0u) << "0.9 a day is counted nowhere";
  EXPECT_EQ(quiet.no_seller + quiet.no_skill + quiet.unprofitable, 0u);
  EXPECT_TRUE(quiet.rows.empty());
}

TEST_F(InventionScanTest, WithoutAnInventionIndexTheManufacturingOneOfTheLastScanCounts) {
  // The job fee is worked out from adjusted prices. With an empty list it would be 0 whatever the
  // index, and the comparisons below would all hold for nothing.
  esi_json("/markets/prices", json::array({{{"type_id", RIFTER}, {"adjusted_price", 400000}}}));
  // Returns 0 when there is no row, which the first check below, greater than 0, would catch.
  auto invention_cost = [&](const json& systems) {
    clock_.advance(2h);  // past the cached indices
    esi_json("/industry/systems", systems);
    InventionScanResult result = scan();
    return result.rows.empty() ? 0.0 : result.rows[0].option.invention_cost;
  };
  auto indices = [](std::vector<std::pair<const char*, double>> entries) {
    json list = json::array();
    for (auto [activity, index] : entries) list.push_back({{"activity", activity}, {"cost_index", index}});
    return json::array({{{"solar_system_id", JITA}, {"cost_indices", list}}});
  };
  // This index equals the 0.05 of the last industry scan, so falling back must give exactly the
  // same cost.
  double at_manufacturing = invention_cost(indices({{"invention", 0.05}}));
  EXPECT_GT(at_manufacturing, 0);
  // The 0.3 that ESI reports for manufacturing is ignored in favour of the last scan's 0.05.
  EXPECT_DOUBLE_EQ(invention_cost(indices({{"manufacturing", 0.3}})), at_manufacturing);
  EXPECT_DOUBLE_EQ(invention_cost(json::array()), at_manufacturing);
  // A higher invention index has to raise the cost, which shows that the index from ESI is really
  // read.
  EXPECT_GT(invention_cost(indices({{"invention", 0.5}})), at_manufacturing);
}

TEST_F(InventionScanTest, MissingInputsAreAskedAtTheMarketHubOnlyWhenItIsAnotherStation) {
  // An empty aggregate at both stations leaves Morphite without a seller wherever the scan asks.
  fuzzwork_.set_aggregate(AMARR_STATION, MORPHITE, json::object());
  fuzzwork_.set_aggregate(JITA_STATION, MORPHITE, json::object());
  struct Case {
    const char* what;
    int64_t materials_hub;
    std::vector<std::string> stations;
  };
  // With Amarr as materials hub, Amarr is asked once and Jita twice, one of them for what Amarr
  // lacks. With Jita in both roles that repeat is dropped, leaving two queries. The order counts
  // too.
  const Case cases[] = {
      {"two stations", AMARR_STATION, {"60008494", "60003760", "60003760"}},
      {"one station", JITA_STATION, {"60003760", "60003760"}},
  };
  for (const Case& c : cases) {
    clock_.advance(10min);  // past Fuzzwork's five minutes
    // The whole list of stations is compared, so requests of the previous case have to go first.
    fake_.clear_requests();
    last_scan({inventor("Ava", 3, 3, 3)}, c.materials_hub);
    InventionScanResult result = scan();
    EXPECT_EQ(result.no_seller, 1u) << c.what << ": Morphite sells nowhere";
    std::vector<std::string> stations;
    for (const testing::FuzzworkQuery& query : fuzzwork_.queries()) stations.push_back(query.station);
    EXPECT_EQ(stations, c.stations) << c.what;
  }
}

TEST_F(InventionScanTest, TheShareIsReadAfreshForEachRun) {
  double at_ten = scan().rows.at(0).isk_per_day;
  settings({{"share_pct", 20}});
  // The clock hasn't moved and nothing else changed, so going from 10 to 20 percent exactly
  // doubles the earnings.
  EXPECT_DOUBLE_EQ(scan().rows.at(0).isk_per_day, 2 * at_ten);
}

TEST_F(InventionScanTest, EachMissingPieceFailsWithItsOwnText) {
  *domain::lock_industry_scan_state() = {};
  auto no_scan = run_invention_scan();
  ASSERT_FALSE(no_scan);
  EXPECT_EQ(no_scan.error(), NO_INDUSTRY_SCAN_YET);

  // A scan result is needed again here, or the run would stop at the first error and never reach
  // the map.
  last_scan({});
  universe_sql("DROP TABLE inv_activity");
  auto no_lines = run_invention_scan();
  ASSERT_FALSE(no_lines);
  EXPECT_EQ(no_lines.error(), NO_INVENTION_DATA);

  std::filesystem::remove(core::universe_db_path());
  auto no_universe = run_invention_scan();
  ASSERT_FALSE(no_universe);
  EXPECT_TRUE(contains(no_universe.error(), "unable to open database")) << no_universe.error();
  EXPECT_FALSE(std::filesystem::exists(core::universe_db_path())) << "nothing is created";
}

// Without the adjusted prices the job fees would read 0, without the index the industry's
// would stand in: a public read that finds ESI down fails the run, keeping the last result.
TEST_F(InventionScanTest, APublicReadThatFindsEsiDownKeepsTheLastResultWithEsisSentence) {
  for (const char* path : {"/markets/prices", "/industry/systems"}) {
    auto earlier = std::make_shared<const InventionScanResult>();
    domain::lock_invention_scan_state()->last = earlier;
    fake_.on("GET", path, esi_unavailable());
    // Called directly, so it has finished when the state is read.
    invention_scan_thread_main();
    auto state = domain::lock_invention_scan_state();
    EXPECT_EQ(state->error, ESI_DOWN) << path;
    EXPECT_EQ(state->last, earlier) << path;
    esi_json(path, json::array());
    // The path answers again, but the outage is also remembered. Forgetting it lets the next round
    // test its own path alone.
    core::esi_outage_forget();
  }
}

TEST_F(InventionScanTest, AGoodIndustryScanStartsItAndARefusedThreadLeavesItIdleWithItsError) {
  auto good_scan = [] { return std::expected<domain::IndustryScanResult, std::string>(domain::IndustryScanResult{}); };
  threads_.refuse_next(1);
  // The thread function runs on the test's thread, so the only thread asked for, and refused, is
  // the invention scan's.
  run_industry_scan_thread(good_scan);
  {
    // The block releases this lock before the next scan starts. Holding it across the join could
    // leave the test and the scan waiting for each other.
    auto state = domain::lock_invention_scan_state();
    EXPECT_FALSE(state->running);
    EXPECT_EQ(state->error, INVENTION_SCAN_NOT_STARTED);
    EXPECT_FALSE(state->last);
  }
  run_industry_scan_thread(good_scan);
  threads_.join();
  auto state = domain::lock_invention_scan_state();
  EXPECT_FALSE(state->running);
  EXPECT_EQ(state->error, "");
  EXPECT_TRUE(state->last) << "the next start ran a scan";
}

}  // namespace
}  // namespace brelvix::app
