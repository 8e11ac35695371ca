/*
 * Installs the fixture universe in a new temporary folder for each test and checks by SQL that it
 * holds the rows other tests rely on. SetUp installs the file first and then opens it read-only as
 * db_, which the helpers query. Single values go through text and number, while jumps loads the
 * system and gate tables into memory and searches them, so a route is checked as a path and not
 * row by row. The expected values are literals or come from the domain hub tables, so a change to
 * the fixture has to be matched here.
 */
#include "support/fixture_universe.hpp"

#include <deque>
#include <map>
#include <set>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "core/sde/universe_db.hpp"
#include "domain/hubs.hpp"
#include "support/temp_home.hpp"

namespace brelvix::testing {
namespace {

using namespace fixture;

class FixtureUniverse : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp makes gtest skip the test body but still run TearDown, so no test
    // queries an unset db_ and the folder is removed either way.
    auto installed = install_fixture_universe(path_);
    ASSERT_TRUE(installed) << installed.error();
    db_ = std::move(core::open_universe_db_read_only(path_).value());
  }
  // Members are destroyed after TearDown, so db_ is still set while its file is deleted; POSIX
  // allows an open file to be unlinked.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // SQLiteCpp throws when the query finds no row, so a missing row fails the test and never reads
  // as an empty string.
  std::string text(const std::string& sql) { return db_->execAndGet(sql).getString(); }
  int64_t number(const std::string& sql) { return db_->execAndGet(sql).getInt64(); }

  // Jumps of the shortest gate route through systems at `min_security` or more; -1 for none.
  int jumps(int64_t from, int64_t to, double min_security) {
    // A breadth-first search: systems leave the queue in order of distance, so the first time `to`
    // comes out its count is the smallest. When `from` equals `to` the answer is 0 without looking
    // at a gate.
    std::map<int64_t, double> security;
    SQLite::Statement systems(*db_, "SELECT id, security FROM systems");
    while (systems.executeStep()) security[systems.getColumn(0).getInt64()] = systems.getColumn(1).getDouble();
    // Each gate is one row (a, b) but can be flown both ways, so it is entered under both ends.
    std::multimap<int64_t, int64_t> next;
    SQLite::Statement gates(*db_, "SELECT a, b FROM gates");
    while (gates.executeStep()) {
      next.emplace(gates.getColumn(0).getInt64(), gates.getColumn(1).getInt64());
      next.emplace(gates.getColumn(1).getInt64(), gates.getColumn(0).getInt64());
    }
    // Serves as both the visited set and the distance table.
    std::map<int64_t, int> seen = {{from, 0}};
    std::deque<int64_t> queue = {from};
    while (!queue.empty()) {
      int64_t at = queue.front();
      queue.pop_front();
      if (at == to) return seen[at];
      for (auto [first, last] = next.equal_range(at); first != last; ++first) {
        // The limit applies to each system entered, `to` included, but not to `from`. The emplace
        // fails for a system already reached, which keeps its shorter distance and stops the
        // search from circling.
        if (security[first->second] >= min_security && seen.emplace(first->second, seen[at] + 1).second) {
          queue.push_back(first->second);
        }
      }
    }
    return -1;
  }

  // Must stay declared before path_, whose initializer reads it.
  std::filesystem::path dir_ = make_temp_dir("brelvix-fixture-");
  std::filesystem::path path_ = dir_ / "universe.db";
  core::PooledDatabase db_;
};

TEST_F(FixtureUniverse, HoldsTheTradeHubsWithRoutesThroughEverySecurityBand) {
  EXPECT_EQ(core::read_sde_build(path_), SDE_BUILD);
  for (const domain::HubStationRow& hub : domain::HUB_STATIONS) {
    auto at = std::to_string(hub.system_id);
    EXPECT_GE(db_->execAndGet("SELECT security FROM systems WHERE id = " + at).getDouble(), 0.45) << at;
    EXPECT_EQ(number("SELECT system_id FROM npc_stations WHERE id = " + std::to_string(hub.station_id)), hub.system_id);
  }
  for (const domain::TradeHub& hub : domain::TRADE_HUBS) {
    EXPECT_EQ(text("SELECT name FROM regions WHERE id = " + std::to_string(hub.region_id)), hub.region_name);
    EXPECT_EQ(number("SELECT owner_id FROM npc_stations WHERE id = " + std::to_string(hub.station_id)), hub.corporation_id);
  }
  struct Route {
    int64_t from, to;
    double min_security;
    int jumps;
  };
  // The same pair at different limits shows which systems a route uses. Jita to Amarr takes 2
  // jumps at -1 and at 0.1 but 3 at 0.45, so the shortcut enters a system from 0.1 up to just
  // under 0.45. Dodixie to Rens grows from 2 to 4 at 0.1, so its shortcut dips below that. Thera
  // has no route even at -1.
  const Route routes[] = {
      {JITA, AMARR, -1, 2},   {JITA, AMARR, 0.45, 3},  // the low shortcut through Tama
      {JITA, AMARR, 0.1, 2},  {DODIXIE, RENS, -1, 2}, {DODIXIE, RENS, 0.1, 4},  // the null shortcut from Dodixie
      {JITA, HEK, 0.45, 2},   {JITA, THERA, -1, -1},
  };
  for (const Route& r : routes) {
    EXPECT_EQ(jumps(r.from, r.to, r.min_security), r.jumps) << r.from << " to " << r.to << " at " << r.min_security;
  }
  EXPECT_EQ(number("SELECT wh_class FROM systems WHERE id = " + std::to_string(J105443)), 1);
  EXPECT_EQ(number("SELECT wh_class FROM systems WHERE id = " + std::to_string(J164417)), 2);
  EXPECT_EQ(number("SELECT wh_class FROM systems WHERE id = " + std::to_string(THERA)), 12);
  // Joining text with NULL gives NULL, which group_concat skips, so without ifnull K162 would
  // vanish from the list instead of showing "-". The inner ORDER BY fixes the order of the codes.
  EXPECT_EQ(text("SELECT group_concat(code || ' ' || ifnull(target_class, '-'), ', ') FROM "
                 "(SELECT code, target_class FROM wh_types ORDER BY code)"),
            "B274 7, K162 -, O477 8, Z060 1");
}

TEST_F(FixtureUniverse, HoldsTheItemsIndustryPlanetsAndAgentsTheFeaturesRead) {
  struct Row {
    const char* sql;
    std::string want;
  };
  // Each query returns a single value, and SQLite converts numbers to text, so a count is compared
  // as "15". The agent stations sit on both sides of the 0.45 limit: 0.5 and 0.47 above it, 0.4499
  // just below.
  const Row rows[] = {
      {"SELECT category_name || '/' || group_name FROM type_info WHERE id = 587", "Ship/Frigate"},
      {"SELECT name FROM market_types WHERE id = 34", "Tritanium"},
      {"SELECT count(*) FROM type_attrs WHERE type_id = 587", "15"},
      {"SELECT group_concat(effect_id) FROM type_effects WHERE type_id = 2873 AND is_default = 1", "12"},
      {"SELECT parent_id FROM type_variants WHERE type_id = 438", "439"},
      {"SELECT product_id FROM bp_activity WHERE bp_id = 691 AND activity = 'manufacturing'", "587"},
      {"SELECT product_bp || ' ' || runs FROM inv_activity WHERE bp_id = 691", "11372 10"},
      {"SELECT count(*) FROM inv_skills WHERE bp_id = 691", "3"},
      {"SELECT count(*) FROM inv_activity WHERE bp_id = 2874", "0"},
      {"SELECT group_concat(type_id) FROM pi_inputs WHERE schematic_id = 66", "2393,2395"},
      {"SELECT output_id FROM pi_schematics WHERE id = 131", "2393"},
      {"SELECT pin_name FROM pi_pins WHERE schematic_id = 66", "Temperate Advanced Industry Facility"},
      {"SELECT count(*) FROM planets WHERE system_id = 30000142", "2"},
      {"SELECT qty FROM reprocess WHERE type_id = 1230 AND material_id = 34", "400"},
      {"SELECT count(*) || ' ' || max(level) FROM agents WHERE corp_id = 1000035", "9 4"},
      {"SELECT group_concat(security, ' ') FROM (SELECT s.security FROM agents a JOIN systems s ON s.id = a.system_id "
       "WHERE a.station_id IN (60001801, 60001802, 60001803) GROUP BY s.id ORDER BY s.id)", "0.5 0.47 0.4499"},
      {"SELECT pirate || ' ' || faction_name FROM agents WHERE id = 3019006", "1 Guristas Pirates"},
      {"SELECT division || ' ' || locator FROM agents WHERE id = 3008418", "Security 1"},
      {"SELECT faction_name FROM agents WHERE id = 3008416", "Caldari State"},
  };
  for (const Row& row : rows) EXPECT_EQ(text(row.sql), row.want) << row.sql;
}

}  // namespace
}  // namespace brelvix::testing
