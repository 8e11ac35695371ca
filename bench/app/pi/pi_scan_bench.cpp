// The PI scan's costly steps. The chain catalogue of the game's planetary-industry tree at every
// command center level and 3, 20 and 60 extraction rates (time and plans laid out). The ranking
// and plan (`rank_and_plan_pi_scan`) over a synthetic universe of 5,000 known-space systems of
// 10 planets joined to the fixture universe's hub, for 1, 5 and 20 pilots, on the catalogue
// priced at made-up hub prices (time, peak heap and app-database opens). Writing 30 colony
// templates into an empty folder.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/pi/pi_scan_ranking.hpp"
#include "app/pi/pi_templates.hpp"
#include "core/config.hpp"
#include "core/settings.hpp"
#include "domain/pi/colony_template.hpp"
#include "heap_meter.hpp"
#include "pi_game_book.hpp"
#include "support/fixture_universe.hpp"
#include "support/temp_home.hpp"

namespace brelvix::bench {
namespace {

namespace fs = std::filesystem;

constexpr int SYSTEMS = 5000;
constexpr int PLANETS_PER_SYSTEM = 10;
// System s gets id 30500000 + s. Its planets take the ten ids from 41000000 + 10 * s, so no two
// systems share a planet id.
constexpr int64_t FIRST_SYSTEM = 30500000;
constexpr int64_t FIRST_PLANET = 41000000;
constexpr int TEMPLATES = 30;
constexpr int64_t PLANET_TYPE_IDS[] = {11, 12, 13, 2014, 2015, 2016, 2017, 2063};

// An even ladder of distinct rates in steps of 7: a count of 3 gives 150, 157 and 164, and a count
// of 60 ends at 563. A count of 0 gives an empty list.
std::vector<double> rates_in_play(int count) {
  std::vector<double> rates;
  for (int i = 0; i < count; ++i) rates.push_back(150 + 7 * i);
  return rates;
}

// The game book and the rates are made before the loop, so their cost stays out of the time. Both
// counters come from the last iteration's run.
void BM_PiChainCatalogue(benchmark::State& state) {
  const PiGameBook book = pi_game_book();
  const std::vector<double> rates = rates_in_play(static_cast<int>(state.range(0)));
  PiCatalogueRun run;
  for (auto _ : state) {
    run = pi_chain_catalogue(book, rates);
    benchmark::DoNotOptimize(run);
  }
  // A key of the catalogue can hold several layouts, so they are summed over the keys. Beside
  // plan_calls this shows how many plans were tried for the layouts kept.
  size_t layouts = 0;
  for (const auto& [key, plans] : run.catalogue) layouts += plans.size();
  state.counters["plan_calls"] = static_cast<double>(run.plans_tried);
  state.counters["layouts"] = static_cast<double>(layouts);
}
BENCHMARK(BM_PiChainCatalogue)->Arg(3)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

// Counts the opens of the app database's file: a VFS in front of the default one.
class AppDbOpens {
 public:
  // Copies the default VFS whole and swaps only its name and xOpen, so all other file calls go
  // straight to the original functions. The 1 makes it the default for connections that name no
  // VFS. Make only one: a second would find the first as its base, and open would then call itself
  // without end.
  AppDbOpens() {
    base_ = sqlite3_vfs_find(nullptr);
    counting_ = *base_;
    counting_.zName = "brelvix-bench-counting";
    counting_.xOpen = &open;
    sqlite3_vfs_register(&counting_, 1);
  }
  static int64_t count() { return opens_.load(); }

 private:
  // SQLite calls this through a plain function pointer with no object, which is why the base and
  // the count are static.
  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    // The flag leaves out journals and other side files, and the name test leaves out universe.db.
    // SQLite passes a null name for temporary files, so it is tested before the string_view is
    // built.
    if ((flags & SQLITE_OPEN_MAIN_DB) && name && std::string_view(name).ends_with("brelvix.db")) ++opens_;
    return base_->xOpen(base_, name, file, flags, out_flags);
  }

  static inline sqlite3_vfs* base_ = nullptr;
  static inline std::atomic<int64_t> opens_{0};
  // SQLite keeps a pointer to this struct, not a copy, so the object must live as long as
  // connections are opened through it.
  sqlite3_vfs counting_{};
};

// The fixture universe with 5,000 more known-space systems of 10 planets, each joined by a
// gate to an earlier one (the first to Jita), so every system has a route to the hub and home.
struct RankingHome {
  testing::TempHome home;
  fs::path universe_path;
  // Not empty when the set-up stopped early. The universe then lacks the added systems, so callers
  // check this first.
  std::string error;

  RankingHome() {
    // The home member already exists here, so the configuration is read again for the new home
    // before any setting is stored.
    core::config_reload();
    universe_path = home.data() / "universe.db";
    if (auto installed = testing::install_fixture_universe(universe_path); !installed) {
      error = installed.error();
      return;
    }
    SQLite::Database db(universe_path.string(), SQLite::OPEN_READWRITE);
    // One transaction for all 60,000 inserts (5,000 systems, 5,000 gates, 50,000 planets).
    // Committing each row by itself would make the set-up far slower. Leaving before the commit
    // rolls everything back.
    SQLite::Transaction transaction(db);
    SQLite::Statement system(db, "INSERT INTO systems (id, name, constellation_id, region_id, security) "
                                 "VALUES (?1, ?2, 20000020, 10000002, ?3)");
    SQLite::Statement gate(db, "INSERT INTO gates (a, b) VALUES (?1, ?2)");
    SQLite::Statement planet(db, "INSERT INTO planets (id, system_id, type_id, celestial_index) "
                                 "VALUES (?1, ?2, ?3, ?4)");
    // The fixed seed gives each run the same securities and planet types, so timings can be
    // compared.
    std::mt19937_64 random(20261227);
    std::uniform_real_distribution<double> security(-0.6, 1.0);
    std::uniform_int_distribution<size_t> planet_type(0, std::size(PLANET_TYPE_IDS) - 1);
    for (int s = 0; s < SYSTEMS; ++s) {
      const int64_t id = FIRST_SYSTEM + s;
      system.bind(1, id);
      system.bind(2, fmt::format("Bench-{}", s));
      system.bind(3, security(random));
      system.exec();
      // A stepped statement must be reset before it can be bound and run again.
      system.reset();
      // Builds a tree with at most three children to a system: systems 1, 2 and 3 hang on 0,
      // system 4 on 1, and system 4999 on 1666. The parent's number is lower, so its row is
      // already there. The deepest systems lie nine jumps from Jita.
      gate.bind(1, s == 0 ? testing::fixture::JITA : FIRST_SYSTEM + (s - 1) / 3);
      gate.bind(2, id);
      gate.exec();
      gate.reset();
      for (int p = 0; p < PLANETS_PER_SYSTEM; ++p) {
        planet.bind(1, FIRST_PLANET + int64_t{s} * PLANETS_PER_SYSTEM + p);
        planet.bind(2, id);
        planet.bind(3, PLANET_TYPE_IDS[planet_type(random)]);
        planet.bind(4, p + 1);
        planet.exec();
        planet.reset();
      }
    }
    transaction.commit();
    // Home in Jita, so the jump limit counts.
    core::pref_put("industry", nlohmann::json{{"home", testing::fixture::JITA_STATION}});
  }
  ~RankingHome() { core::config_reload(); }
};

std::vector<domain::PiPilot> pilots(int64_t count) {
  std::vector<domain::PiPilot> listed;
  for (int64_t i = 0; i < count; ++i) {
    domain::PiPilot& pilot = listed.emplace_back();
    pilot.name = fmt::format("Pilot {}", i);
    pilot.character_id = 90000000 + i;
    // Levels run 5, 4, 3, 2, 1 and repeat, while the planet limit (1 to 6) and customs level (0 to
    // 5) repeat after six. The combinations first recur at pilot 30, so 20 pilots all differ.
    // Pilot 0 has level 5, so even a single pilot matches the max_cc_level set below.
    pilot.command_center_level = static_cast<uint32_t>(5 - i % 5);
    pilot.planet_limit = static_cast<uint32_t>(i % 6 + 1);
    pilot.customs_level = static_cast<uint8_t>(i % 6);
  }
  return listed;
}

void BM_PiRankingAndPlan(benchmark::State& state) {
  // Static because the function runs once for each argument, while the counting VFS may be
  // registered only once.
  static AppDbOpens opens;
  RankingHome home;
  if (!home.error.empty()) {
    state.SkipWithError(home.error.c_str());
    return;
  }
  const PiGameBook book = pi_game_book();
  // Priced before the loop, so only ranking and planning are timed. The same three rates go into
  // the scan settings below, which keeps settings and priced chains in step.
  const domain::PricedChainMap chains = pi_priced_chains(book, PI_SECURITY_RATES);
  SQLite::Database universe(home.universe_path.string(), SQLite::OPEN_READONLY);
  app::PiPricedScan scan;
  scan.result.pilots = pilots(state.range(0));
  scan.result.max_cc_level = 5;
  scan.settings.per_head = PI_SECURITY_RATES[0];
  scan.settings.per_head_low = PI_SECURITY_RATES[1];
  scan.settings.per_head_null = PI_SECURITY_RATES[2];
  // Below the lowest security drawn for the added systems (-0.6), so none of them falls out by
  // security.
  scan.settings.min_sec = -1;
  scan.settings.max_jumps = 0;
  scan.type_ids = book.type_ids;
  scan.chains = chains;

  PeakHeap peak;
  int64_t opened = 0;
  size_t listed = 0;
  for (auto _ : state) {
    // The count runs on for the whole process, so each iteration takes the difference. The counter
    // reports the last iteration's opens.
    const int64_t before = AppDbOpens::count();
    auto result = app::rank_and_plan_pi_scan(scan, universe);
    opened = AppDbOpens::count() - before;
    if (!result) {
      state.SkipWithError(result.error().c_str());
      return;
    }
    listed = result->systems.size();
    benchmark::DoNotOptimize(result);
  }
  peak.report(state);
  state.counters["app_db_opens"] = static_cast<double>(opened);
  state.counters["systems_listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_PiRankingAndPlan)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

// 30 templates of the catalogue's chains, about the size the game's are.
app::PiTemplates thirty_templates() {
  const PiGameBook book = pi_game_book();
  PiCatalogueRun run = pi_chain_catalogue(book, PI_SECURITY_RATES);
  domain::SchematicsById schematics;
  // The map points into book.recipes, so the book must stay alive and unchanged while the
  // templates are built.
  for (const domain::PiSchematic& schematic : book.recipes) schematics[schematic.id] = &schematic;
  const domain::SchematicTierMap tiers = domain::schematic_tiers(book.recipes, run.tiers);
  const domain::PiStructureTypes structures{2256, 3068, 2481, 2480, 2482};
  app::PiTemplates templates;
  for (const auto& [key, plans] : run.catalogue) {
    for (const domain::PiChainLayout& layout : plans) {
      // Stops in the middle of the catalogue once 30 are made. A smaller catalogue would give
      // fewer.
      if (templates.size() == TEMPLATES) return templates;
      // The running count at the end keeps names unique when a planet type and product come up
      // again at another level. Without it the later template would replace the earlier one and
      // the map would not grow.
      std::string name = fmt::format("Bench {} - {} (CC{})", key.planet_type, layout.product_id, templates.size());
      templates[name] = domain::build_pi_template_json(name, 11, key.level, structures, layout.plan, schematics, tiers);
    }
  }
  return templates;
}

void BM_WritePiTemplates(benchmark::State& state) {
  const app::PiTemplates templates = thirty_templates();
  const fs::path root = testing::make_temp_dir("brelvix-pi-templates-bench-");
  size_t written = 0;
  int run = 0;
  for (auto _ : state) {
    // A new folder for each iteration, so the writer never meets files of an earlier one. It is
    // deleted with the timer paused.
    const fs::path folder = root / std::to_string(run++);
    auto result = app::write_pi_templates(folder, templates);
    // A failed write shows as 0 in the counter and does not stop the run.
    written = result ? result->size() : 0;
    state.PauseTiming();
    fs::remove_all(folder);
    state.ResumeTiming();
  }
  fs::remove_all(root);
  state.counters["written"] = static_cast<double>(written);
}
BENCHMARK(BM_WritePiTemplates)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brelvix::bench

BENCHMARK_MAIN();
