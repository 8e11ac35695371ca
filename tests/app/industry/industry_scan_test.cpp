/*
 * Runs the whole industry scan against a fake ESI, a fake Fuzzwork and a small star-map database,
 * then checks the result it returns. The fixture sets up one pilot, a few priced items and a cost
 * index for Jita; a test changes one of these inputs and scans again. Answers are cached between
 * scans, so tests that scan repeatedly move the fake clock past a cache's lifetime before they
 * change a price, a history or a cost index. Tests that expect a failure call the scan directly,
 * because the fixture's helper reports a failed scan as a test failure.
 */
#include "app/industry/industry_scan.hpp"

#include <mutex>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/industry/industry_sde.hpp"
#include "app/industry/pilot_read_gaps.hpp"
#include "app/industry/structure_records.hpp"
#include "core/esi/static_cache.hpp"
#include "industry_fixture.hpp"

namespace brelvix::app {
namespace {

using namespace std::chrono_literals;
using domain::CostedItem;
using domain::IndustryScanResult;

constexpr int64_t AVA = 90000001;
constexpr int64_t STRUCTURE = 1000000000001;

// These paths spell out the pilot's ID, so they must change together with AVA or the fake would
// answer for a pilot nobody scans.
const std::string JOBS = "/characters/90000001/industry/jobs";
const std::string BLUEPRINTS = "/characters/90000001/blueprints";

// Runs of -1 mean an original, and a positive number is what a copy has left.
json blueprint(int64_t type_id, int64_t runs, int32_t me = 0, int32_t te = 0) {
  // Counts on across calls, so two blueprints of the same type are still two separate items.
  static int64_t item = 5000;
  return {{"type_id", type_id}, {"item_id", ++item}, {"runs", runs}, {"material_efficiency", me},
          {"time_efficiency", te}};
}

json manufacturing(int64_t facility, const std::string& end_date) {
  return {{"activity_id", 1}, {"status", "delivered"}, {"facility_id", facility}, {"end_date", end_date}};
}

class IndustryScanTest : public IndustryTest {
 protected:
  // The baseline for each test. Later calls for the same type or path replace these answers, so a
  // test states only what differs. The public price list is empty, and Jita is the one system with
  // a manufacturing index.
  IndustryScanTest() {
    universe();
    // The Rifter and the autocannon: profitable, their blueprints sold at both hubs.
    for (auto [type, price] : {std::pair{TRITANIUM, 5.0}, {PYERITE, 10.0}, {MEXALLON, 50.0}, {ISOGEN, 100.0},
                               {MORPHITE, 1000.0}, {RIFTER, 600000.0}, {RIFTER_BLUEPRINT, 2e6},
                               {AUTOCANNON, 30000.0}, {AUTOCANNON_BLUEPRINT, 1e6}}) {
      sell_everywhere(type, price);
    }
    esi_json("/markets/prices", json::array());
    esi_json("/industry/systems", json::array({{{"solar_system_id", JITA},
                                                {"cost_indices", json::array({{{"activity", "manufacturing"},
                                                                                {"cost_index", 0.05}}})}}}));
    pilots({{AVA, "Ava"}});
  }

  // Replaces the whole stored list, and an empty list leaves no pilots. The login flag applies to
  // all of the pilots given.
  void pilots(std::vector<std::pair<int64_t, std::string>> named, bool needs_relogin = false) {
    std::vector<core::Character> stored;
    for (auto& [id, name] : named) {
      core::Character pilot = testing::signed_in_pilot(id, name, testing::all_sso_scopes(), "acct " + std::to_string(id));
      pilot.needs_relogin = needs_relogin;
      stored.push_back(std::move(pilot));
    }
    testing::write_pilots(home_, stored);
  }

  // A failure is recorded with its error text and an empty result is returned, so the caller's
  // lookups then find no item instead of reading a missing value.
  IndustryScanResult scan() {
    auto result = run_industry_scan();
    EXPECT_TRUE(result) << (result ? "" : result.error());
    return result ? std::move(*result) : IndustryScanResult{};
  }

  // The pointer leads into the result's own list, so the result must outlive it. Calls that pass
  // scan() directly may only compare the answer with null within the same expression.
  static const CostedItem* item_of(const IndustryScanResult& result, int64_t product) {
    for (const CostedItem& item : result.items) {
      if (item.blueprint.product_id == product) return &item;
    }
    return nullptr;
  }

  // Keeps the result's order, which the ranking test compares.
  static std::vector<int64_t> products_of(const IndustryScanResult& result) {
    std::vector<int64_t> products;
    for (const CostedItem& item : result.items) products.push_back(item.blueprint.product_id);
    return products;
  }
};

TEST_F(IndustryScanTest, WithoutAChosenHomeTheNpcStationOfTheLastEndingManufacturingJobIsHome) {
  struct Case {
    const char* what;
    json jobs;
    int64_t home;
    int64_t system;
  };
  // The job ending on the 19th beats the one ending on the 17th. A job in a structure, or one with
  // another activity than 1, doesn't set the home, and the scan falls back to the station in Jita.
  const Case cases[] = {
      {"ending last wins", json::array({manufacturing(JITA_STATION, "2026-08-17T10:00:00Z"),
                                        manufacturing(AMARR_STATION, "2026-08-19T10:00:00Z")}),
       AMARR_STATION, AMARR},
      {"only in a structure: the market hub", json::array({manufacturing(STRUCTURE, "2026-08-19T10:00:00Z")}),
       JITA_STATION, JITA},
      {"research does not count", json::array({{{"activity_id", 3}, {"facility_id", AMARR_STATION},
                                                 {"end_date", "2026-08-19T10:00:00Z"}}}),
       JITA_STATION, JITA},
  };
  for (const Case& c : cases) {
    esi_json(JOBS, c.jobs);
    IndustryScanResult result = scan();
    EXPECT_EQ(result.home_station, c.home) << c.what;
    EXPECT_EQ(result.home_system, c.system) << c.what;
    EXPECT_TRUE(result.home_is_npc_station) << c.what;
  }
}

TEST_F(IndustryScanTest, AnNpcHomeIsNeutralAndAStructureHomeTakesTheSettingsFacility) {
  // 3600 s a run, so the Raitaru's time factor of 0.85 shows as 3060.
  universe_sql("UPDATE bp_activity SET time = 3600 WHERE bp_id = 2874 AND activity = 'manufacturing'");
  // Puts the structure's record in the cache for a day, so its system is known without asking ESI;
  // the request count at the end of the test checks that.
  ASSERT_TRUE(core::ttl_put(core::open_static_cache(), structure_record_key(STRUCTURE),
                            json{{"solar_system_id", JITA}, {"name", "Forge Works"}}, 86400));
  struct Case {
    const char* what;
    int64_t home;
    domain::FacilityBonus facility;
    double tax;
    int64_t time;
  };
  // Both cases use the same Raitaru and 2 percent tax settings. The NPC station ignores them, with
  // factors of 1 and a tax of 0.0025. The structure takes them: 2 percent becomes 0.02, and 3600 s
  // times 0.85 gives 3060 s.
  const Case cases[] = {
      {"npc station", JITA_STATION, {1, 1, 1}, 0.0025, 3600},
      {"raitaru", STRUCTURE, {0.99, 0.85, 0.97}, 0.02, 3060},
  };
  for (const Case& c : cases) {
    settings({{"home", c.home}, {"facility", "raitaru"}, {"structure_tax_pct", 2}});
    IndustryScanResult result = scan();
    EXPECT_EQ(result.home_station, c.home) << c.what;
    EXPECT_EQ(result.home_system, JITA) << c.what;
    EXPECT_DOUBLE_EQ(result.facility.material, c.facility.material) << c.what;
    EXPECT_DOUBLE_EQ(result.facility.time, c.facility.time) << c.what;
    EXPECT_DOUBLE_EQ(result.facility.cost, c.facility.cost) << c.what;
    EXPECT_DOUBLE_EQ(result.facility_tax, c.tax) << c.what;
    const CostedItem* autocannon = item_of(result, AUTOCANNON);
    ASSERT_NE(autocannon, nullptr) << c.what;
    EXPECT_EQ(autocannon->blueprint.time, c.time) << c.what;
  }
  EXPECT_EQ(fake_.count("GET", "/universe/structures/1000000000001"), 0u) << "the cached record answers";
}

TEST_F(IndustryScanTest, AnUnownedBlueprintMustBeBuyableAnOwnedOneIsCostedAnyway) {
  // With no market data the blueprint can't be bought, so the unowned autocannon drops out. Once
  // the pilot holds an original it is costed without a blueprint price, and that original is
  // listed among its copies.
  fuzzwork_.set_aggregate(AUTOCANNON_BLUEPRINT, json::object());
  EXPECT_EQ(item_of(scan(), AUTOCANNON), nullptr);
  esi_json(BLUEPRINTS, json::array({blueprint(AUTOCANNON_BLUEPRINT, -1)}));
  IndustryScanResult result = scan();
  const CostedItem* owned = item_of(result, AUTOCANNON);
  ASSERT_NE(owned, nullptr);
  EXPECT_FALSE(owned->blueprint_price);
  EXPECT_EQ(owned->copies.size(), 1u);
}

TEST_F(IndustryScanTest, OnlyTheOwnedAndThe600BestUnownedReachTheSalesHistory) {
  settings({{"buy_hub", JITA_STATION}});
  esi_json(BLUEPRINTS, json::array({blueprint(AUTOCANNON_BLUEPRINT, -1)}));
  fuzzwork_.set_aggregate(RIFTER, json::object());  // not sold: no candidate
  // 700 profitable modules, each earning a little more than the one before.
  std::string sql = "BEGIN;";
  // Materials and blueprint cost the same for each module while the price is 100 + i, so profit
  // rises with i. The best 600 of 700 are therefore 101 to 700, which makes 900100 the last one
  // cut and 900101 the first one kept.
  for (int i = 1; i <= 700; ++i) {
    int64_t product = 900000 + i;
    int64_t bp = 800000 + i;
    sql += fmt::format(
        "INSERT INTO type_info VALUES ({0}, 'Module {2}', 55, 'Projectile Weapon', 7, 'Module', 1, 1, 5, 1);"
        "INSERT INTO bp_activity VALUES ({1}, 'manufacturing', 600, {0}, 1);"
        "INSERT INTO bp_materials VALUES ({1}, 34, 10);",
        product, bp, i);
    sell_everywhere(product, 100 + i);
    sell_everywhere(bp, 1000);
  }
  // One transaction around the 2,100 inserts, since committing each on its own would be much
  // slower.
  universe_sql(sql + "COMMIT;");
  // Guards the two containers below, because the history is read by several threads at once.
  std::mutex seen_mutex;
  std::vector<std::string> seen_status;
  std::set<std::string> asked;
  fake_.on_request("GET", "/markets/10000002/history", [&](const testing::ReceivedRequest& request) {
    // The state's lock is released at the end of this statement, before the test's own mutex is
    // taken, so the handler doesn't hold both together.
    std::string status = domain::lock_industry_scan_state()->status;
    std::lock_guard lock(seen_mutex);
    seen_status.push_back(status);
    asked.insert(request.param("type_id").value_or(""));
    return testing::json_answer("[]");
  });

  IndustryScanResult result = scan();

  // Must stop the test here, as front() on an empty vector is undefined.
  ASSERT_FALSE(seen_status.empty());
  // 601 is the 600 best unowned items plus the owned autocannon, which doesn't take one of the 600
  // places.
  EXPECT_EQ(seen_status.front(), "Checking how fast items sell in Jita… 0 / 601");
  EXPECT_EQ(history_requests(), 601u);
  EXPECT_TRUE(asked.contains(std::to_string(AUTOCANNON))) << "owned";
  EXPECT_FALSE(asked.contains("900100")) << "the 100 that earn least";
  EXPECT_TRUE(asked.contains("900101"));
  // An empty sales history doesn't remove an item: all that were asked about are listed.
  EXPECT_EQ(result.items.size(), 601u);
}

TEST_F(IndustryScanTest, TheSalePriceIsCappedByTheMonthsAverageAndUnitsADayByShareAndCopies) {
  // Ten autocannons in an hour from one slot: 240 a day; materials for 25 ISK a run.
  universe_sql("UPDATE bp_activity SET time = 3600, product_qty = 10 WHERE bp_id = 2874 AND activity = 'manufacturing'");
  settings({{"buy_hub", JITA_STATION}, {"share_pct", 10}});
  sell_everywhere(TRITANIUM, 0.01);
  sell_everywhere(PYERITE, 0.01);
  sell_everywhere(AUTOCANNON, 100);
  struct Case {
    const char* what;
    double average;
    json blueprints;
    double unit_price;
    double units_per_day;
    std::optional<int64_t> copy_units;
  };
  // The price is the lower of average and ask: 90 against 100 gives 90, 120 against 100 gives 100.
  // A 10 percent share of 1,000 sold a day is 100 units, below the 240 a slot can make. Copies
  // with 2 and 3 runs make 5 runs of 10, so 50 units is the limit; an original among them lifts it
  // and leaves copy_units empty.
  const Case cases[] = {
      {"the average below the ask", 90, json::array({blueprint(AUTOCANNON_BLUEPRINT, -1)}), 90, 100, std::nullopt},
      {"the average above the ask", 120, json::array({blueprint(AUTOCANNON_BLUEPRINT, -1)}), 100, 100, std::nullopt},
      {"copies only", 90,
       json::array({blueprint(AUTOCANNON_BLUEPRINT, 2), blueprint(AUTOCANNON_BLUEPRINT, 3)}), 90, 50, 50},
      {"an original among the copies", 90,
       json::array({blueprint(AUTOCANNON_BLUEPRINT, 2), blueprint(AUTOCANNON_BLUEPRINT, 3),
                    blueprint(AUTOCANNON_BLUEPRINT, -1)}),
       90, 100, std::nullopt},
  };
  for (const Case& c : cases) {
    clock_.advance(13h);  // past the cached history of the case before
    history(AUTOCANNON, c.average, 1000);
    esi_json(BLUEPRINTS, c.blueprints);
    IndustryScanResult result = scan();
    const CostedItem* item = item_of(result, AUTOCANNON);
    ASSERT_NE(item, nullptr) << c.what;
    EXPECT_DOUBLE_EQ(item->unit_price, c.unit_price) << c.what;
    EXPECT_DOUBLE_EQ(item->daily_volume, 1000) << c.what;
    EXPECT_DOUBLE_EQ(item->run_time, 3600) << c.what << ": nobody can build it, so skills count 0";
    EXPECT_DOUBLE_EQ(item->units_per_day, c.units_per_day) << c.what;
    EXPECT_TRUE(item->market_limited) << c.what;
    EXPECT_EQ(item->copy_units, c.copy_units) << c.what;
    double profit = domain::run_profit(item->cost);
    // Profit is per run and a run makes 10 units, so it is divided by 10 before it is multiplied
    // by the units sold a day.
    EXPECT_DOUBLE_EQ(item->isk_per_day, c.units_per_day * profit / 10) << c.what;
  }
}

TEST_F(IndustryScanTest, AnItemWhoseRunEarnsExactlyNothingIsNotListed) {
  // Without fees the sale price is the whole income, so the profit can land on exactly 0.
  ASSERT_TRUE(core::pref_put("trader_fees", json{{"broker_pct", 0}, {"sales_tax_pct", 0}}));
  settings({{"buy_hub", JITA_STATION}});
  esi_json(BLUEPRINTS, json::array({blueprint(AUTOCANNON_BLUEPRINT, -1)}));
  sell_everywhere(TRITANIUM, 1);
  sell_everywhere(PYERITE, 2);
  // 2,000 Tritanium and 500 Pyerite at ME 0: 3,000 ISK a run.
  sell_everywhere(AUTOCANNON, 3000);
  // Sold at 3,000, the run earns 0 and isn't listed; one ISK more and it is. The limit is
  // therefore strictly above zero.
  EXPECT_EQ(item_of(scan(), AUTOCANNON), nullptr);
  clock_.advance(10min);  // past Fuzzwork's five minutes
  sell_everywhere(AUTOCANNON, 3001);
  IndustryScanResult result = scan();
  const CostedItem* item = item_of(result, AUTOCANNON);
  ASSERT_NE(item, nullptr);
  EXPECT_DOUBLE_EQ(domain::run_profit(item->cost), 1);
}

TEST_F(IndustryScanTest, EqualIskADayKeepsTheOwnedBlueprintsFirst) {
  settings({{"buy_hub", JITA_STATION}});  // no courier: a hauled Rifter would lose money
  esi_json(BLUEPRINTS, json::array({blueprint(AUTOCANNON_BLUEPRINT, -1)}));
  IndustryScanResult result = scan();
  // The tie is broken by ownership: the autocannon comes first because its blueprint is owned,
  // although the Rifter sells for far more.
  EXPECT_EQ(products_of(result), (std::vector<int64_t>{AUTOCANNON, RIFTER})) << "no history: both earn 0 a day";
}

// The pilots' gaps show above every tab, the costing notes on the Build list.
TEST_F(IndustryScanTest, NotesComeOnceInARowAndSayWhatWasLeftOut) {
  struct Case {
    const char* what;
    std::vector<std::pair<int64_t, std::string>> pilots;
    json settings;
    json systems;
    std::vector<std::string> gaps;
    std::vector<std::string> notes;
    int32_t hub_jumps;
  };
  // Builds the expected panel with one line for each sentence. No sentences give an empty string,
  // so a scan without gaps must show no panel at all and not an empty one.
  auto panel_of = [](const std::vector<std::string>& sentences) {
    if (sentences.empty()) return std::string();
    return R"(<section class="panel"><div class="body"><p class="warnc">)" +
           fmt::format("{}", fmt::join(sentences, "<br>")) + "</p></div></section>";
  };
  const std::string route_note = "No high-sec route from the materials hub to Jita; courier cost left out.";
  const json jita_index = json::array({{{"solar_system_id", JITA},
                                        {"cost_indices", json::array({{{"activity", "manufacturing"},
                                                                       {"cost_index", 0.05}}})}}});
  // Only neighbouring repeats are merged: Ava twice in a row gives one sentence, but Ava, Bo, Ava
  // gives three. The last two cases have no pilots, so only the costing note appears. Without a
  // route hub_jumps is 0, with one it is 3.
  const Case cases[] = {
      {"a repeat in a row", {{1, "Ava"}, {2, "Ava"}}, json::object(), jita_index, {"Ava needs a new login."}, {}, 3},
      {"a repeat with another between", {{1, "Ava"}, {2, "Bo"}, {3, "Ava"}}, json::object(), jita_index,
       {"Ava needs a new login.", "Bo needs a new login.", "Ava needs a new login."}, {}, 3},
      {"no route between the hubs", {}, {{"buy_hub", 60000004}}, jita_index, {}, {route_note}, 0},
      {"no cost index for home", {}, json::object(), json::array(), {}, {std::string(NO_COST_INDEX_NOTE)}, 3},
  };
  for (const Case& c : cases) {
    clock_.advance(2h);  // past the cached cost indices
    // Each pilot here needs a new login, which is what produces the gap sentences.
    pilots(c.pilots, true);
    settings(c.settings);
    esi_json("/industry/systems", c.systems);
    IndustryScanResult result = scan();
    EXPECT_EQ(render_read_gaps_panel(industry_read_gaps(result), {}), panel_of(c.gaps)) << c.what;
    EXPECT_EQ(result.notes, c.notes) << c.what;
    EXPECT_EQ(result.hub_jumps, c.hub_jumps) << c.what;
  }
}

TEST_F(IndustryScanTest, FuzzworkDownFailsTheScan) {
  // Only one station's prices fail, and the whole scan still fails instead of returning items
  // costed without that hub.
  fuzzwork_.fail_station(JITA_STATION);
  auto result = run_industry_scan();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), HUB_PRICES_FAILED);
}

// A result built on what ESI wouldn't answer must not replace a good one: any read that finds
// ESI down fails the scan with ESI's sentence, before Fuzzwork is asked when it is one of the
// pilots' reads or the public prices.
TEST_F(IndustryScanTest, AReadThatFindsEsiDownFailsTheScanWithEsisSentence) {
  struct Case {
    const char* path;
    testing::FakeResponse answered;  // the route's answer once ESI is back
    bool fuzzwork_asked;
  };
  // The history is the one read that comes after Fuzzwork, because its prices decide which items
  // are worth a history request. The other four must stop the scan before that.
  const Case cases[] = {
      {"/characters/90000001/skills", testing::json_answer(R"({"skills":[]})"), false},
      {"/characters/90000001/contracts", testing::json_answer("[]"), false},
      {"/markets/prices", testing::json_answer("[]"), false},
      {"/industry/systems", testing::json_answer("[]"), false},
      {"/markets/10000002/history", testing::json_answer("[]"), true},
  };
  for (const Case& c : cases) {
    fake_.clear_requests();
    fake_.on("GET", c.path, esi_unavailable());
    auto result = run_industry_scan();
    ASSERT_FALSE(result) << c.path;
    // The history's six readers sleep through their retries together: the seconds left vary.
    EXPECT_TRUE(result.error().starts_with("ESI can't be reached right now and will be asked again in ")) << c.path;
    EXPECT_TRUE(result.error().ends_with(" s (HTTP 503: The datasource tranquility is temporarily unavailable)."))
        << c.path << ": " << result.error();
    EXPECT_EQ(fuzzwork_.queries().empty(), !c.fuzzwork_asked) << c.path;
    // Both steps are needed between cases. The route must answer again, and the remembered outage
    // must be dropped, or the next scan would fail on it before reaching its own path.
    fake_.on("GET", c.path, c.answered);
    core::esi_outage_forget();
  }
}

TEST_F(IndustryScanTest, WithoutAnInstalledStarMapTheScanSaysWhereTheDataComesFrom) {
  // The fixture has already created the database, so it is deleted here to stand for a machine
  // where the star map was not installed. The scan has to answer with its own sentence and not a
  // database error.
  std::filesystem::remove(core::universe_db_path());
  auto result = run_industry_scan();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), SDE_NOT_LOADED_FOR_INDUSTRY);
}

}  // namespace
}  // namespace brelvix::app
