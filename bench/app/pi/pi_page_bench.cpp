// The /pi page body over a large plan: 2 plan systems × 8 planet types × 20 chains each, 20
// pilots, 60,000 rows of the daily colony record and 100,000 wallet transactions within 90
// days in the app database. Time and HTML bytes of one render.
#include <cstdint>
#include <memory>
#include <string>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "app/pi/pi_page.hpp"
#include "app/pi/pi_scan_state.hpp"
#include "base/clock.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "domain/pi/pi_recipes.hpp"
#include "support/fixture_universe.hpp"
#include "support/temp_home.hpp"

namespace brelvix::bench {
namespace {

constexpr int PLAN_SYSTEMS = 2;
constexpr int CHAINS = 20;
constexpr int PILOTS = 20;
constexpr int DAILY_ROWS = 60000;
constexpr int TRANSACTIONS = 100000;
constexpr double DAY = 86400;

// Varies the row by index so that rows differ: index 4 gives product 3004, tier 2 + 4 % 3 = 3 and
// revenue 996,000. Revenue falls as the index rises, so a list built in index order is already
// sorted from best to worst.
domain::ChainRow chain(int index) {
  domain::ChainRow row;
  row.label = fmt::format("Product {}", index);
  row.product_id = 3000 + index;
  row.tier = static_cast<uint8_t>(2 + index % 3);
  row.units = 100 + index;
  row.price = 9000;
  row.revenue = 1e6 - index * 1000;
  row.tax = 5e4;
  row.hauling = 2e4;
  row.volume = 1.5;
  row.per_head = 400;
  // These ids must be among those large_result names or gives a recipe: 2073 and 2287 in
  // type_names, 121, 126 and 66 in recipes.
  row.plan.extractors = {{2073, 6}, {2287, 5}};
  row.plan.factories = {{121, 2}, {126, 2}, {66, 1}};
  row.plan.rate = 5;
  return row;
}

// Fills in the scan result by hand, so the page has a full plan to show without a scan being run.
// It is handed out as shared and const, ready to be stored as the last result.
std::shared_ptr<const domain::PiScanResult> large_result() {
  domain::PiScanResult result;
  result.plan_label = "Jita + Tama";
  result.hub_name = "Jita";
  result.type_names = {{2073, "Microorganisms"}, {2287, "Complex Organisms"}};
  for (auto [id, name, tier] : {std::tuple{121, "Bacteria", 1}, {126, "Proteins", 1}, {66, "Fertilizer", 2}}) {
    domain::PiSchematic& schematic = result.recipes[id];
    schematic.id = id;
    schematic.name = name;
    schematic.cycle = 1800;
    schematic.output_qty = 20;
    result.schematic_tiers[id] = static_cast<uint8_t>(tier);
  }
  // Raised before use, so the first planet is 40000001. The colony record uses ids 40000000 to
  // 40000199, which covers every planet made here.
  int64_t planet_id = 40000000;
  for (int s = 0; s < PLAN_SYSTEMS; ++s) {
    const std::string name = s == 0 ? "Jita" : "Tama";
    result.plan_systems.push_back({name, 0.9 - s * 0.6});
    domain::PiSystemRates terms;
    // Repeats the name and security of the plan_systems entry just added. Both lists must grow in
    // step, since the chains and planets refer to a system by its index s.
    terms.name = name;
    terms.security = 0.9 - s * 0.6;
    terms.tax = 0.1;
    terms.per_head = 400;
    terms.hub_jumps = s * 3;
    result.plan_terms.push_back(terms);
    for (const auto& planet : domain::PLANET_RESOURCES) {
      std::vector<domain::ChainRow> chains;
      for (int c = 0; c < CHAINS; ++c) chains.push_back(chain(c));
      result.type_chains[{static_cast<size_t>(s), std::string(planet.planet_type)}] = chains;
      // The number in the name runs on across systems, so Jita has planets 1 to 8 and Tama 9 to
      // 16. This line also raises planet_id, so it has to come before the chains are stored under
      // that id.
      result.planets.push_back({fmt::format("{} {}", name, result.planets.size() + 1), std::string(planet.planet_type),
                                ++planet_id, static_cast<size_t>(s), 0.1, false});
      result.planet_chains[planet_id] = chains;
    }
  }
  for (int p = 0; p < PILOTS; ++p) {
    domain::PiPilot pilot;
    pilot.name = fmt::format("Pilot {}", p);
    pilot.character_id = 90000000 + p;
    pilot.command_center_level = 5;
    pilot.planet_limit = 6;
    result.pilots.push_back(pilot);
    // Six planets per pilot, as many as planet_limit allows, wrapping round the 16 there are:
    // pilot 3 starts at 18 % 16 = 2. The 120 allocations therefore put several pilots on each
    // planet.
    for (size_t k = 0; k < 6; ++k) {
      size_t planet = (p * 6 + k) % result.planets.size();
      result.allocations.push_back({static_cast<size_t>(p), planet, chain(static_cast<int>(k))});
    }
  }
  // Forty ranked systems with falling income, of which the first two are marked as in the plan.
  for (int s = 0; s < 40; ++s) {
    domain::PiSystemRow row;
    row.name = fmt::format("System {}", s);
    row.isk_per_day = 3e7 - s * 1e5;
    row.planet_counts = {{"Barren", 3}, {"Gas", 2}, {"Temperate", 1}};
    row.in_plan = s < 2;
    result.systems.push_back(row);
  }
  return std::make_shared<const domain::PiScanResult>(std::move(result));
}

void fill_app_db() {
  auto db = core::open_app_db(core::app_db_path());
  if (!db) return;
  const double now = base::unix_seconds(base::clock().now());
  // One transaction for all 160,000 inserts; without it SQLite would commit each row on its own,
  // which is far slower.
  SQLite::Transaction transaction(*db);
  SQLite::Statement daily(*db, "INSERT INTO pi_daily VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  for (int i = 0; i < DAILY_ROWS; ++i) {
    // The day steps back with each row and the planet changes every 300 rows, so no planet has two
    // rows for one day. Row 301 is one day back on planet 40000001.
    daily.bind(1, base::format_ymd_date(now - (i % 300) * DAY));
    daily.bind(2, int64_t{90000000} + i % PILOTS);
    daily.bind(3, int64_t{40000000} + i / 300);
    daily.bind(4, int64_t{3000});
    // Every seventh row is a day with nothing made, so the record has gaps as well as steady
    // output.
    daily.bind(5, i % 7 == 0 ? 0.0 : 120.0);
    daily.bind(6, 1e6);
    daily.exec();
    // A stepped statement must be reset before it can be bound and run again.
    daily.reset();
  }
  SQLite::Statement sale(*db, "INSERT INTO transactions VALUES (?1, ?2, ?3, ?4, 100, 9000, 0, 0, 0)");
  for (int i = 0; i < TRANSACTIONS; ++i) {
    sale.bind(1, int64_t{i});
    sale.bind(2, int64_t{90000000} + i % PILOTS);
    // The age runs from 0 to 88 days, which keeps every sale inside the 90-day window.
    sale.bind(3, base::format_ymd_date(now - (i % 89) * DAY) + "T12:00:00Z");
    sale.bind(4, i % 2 ? testing::fixture::FERTILIZER : testing::fixture::TRITANIUM);
    sale.exec();
    sale.reset();
  }
  // Without the commit the transaction would roll back when it goes out of scope and leave both
  // tables unfilled.
  transaction.commit();
}

// The order matters: the temporary home comes first, then the configuration is reloaded, and only
// then are the universe, the app database and the scan result put in place. All of it is done
// before the timed loop.
void BM_RenderPiPage(benchmark::State& state) {
  testing::TempHome home;
  core::config_reload();
  if (!testing::install_fixture_universe(home.data() / "universe.db")) {
    state.SkipWithError("no fixture universe");
    return;
  }
  fill_app_db();
  // The lock lives only to the end of this statement, so it is not held while the page renders.
  app::lock_pi_scan_state()->last = large_result();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string page = app::render_pi_page("");
    bytes = page.size();
    benchmark::DoNotOptimize(page);
  }
  state.counters["html_bytes"] = static_cast<double>(bytes);
  *app::lock_pi_scan_state() = {};
  core::config_reload();
}
BENCHMARK(BM_RenderPiPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brelvix::bench

BENCHMARK_MAIN();
