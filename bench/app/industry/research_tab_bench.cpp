// The Research tab on a full-size synthetic universe (the static-data import's own generator,
// read and saved by the real import): 20 pilots with 50 blueprints each, the lab query and
// the 8-jump high-sec search from a high-sec home. The first render also loads the shared gate
// network; the loop measures the renders after it.
#include <chrono>
#include <string>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include "app/industry/research_tab.hpp"
#include "core/config.hpp"
#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_zip.hpp"
#include "core/sde/universe_db.hpp"
#include "core/sde/universe_save.hpp"
#include "heap_meter.hpp"
#include "support/sde_archive_builder.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;
using domain::IndustryScanResult;

// Times the research page for a made-up group of pilots on a universe that is generated, imported
// and saved once. The setup also picks the home system by a query on the saved database, and that
// system goes into the scan result the page is rendered from. The first render is timed apart from
// the loop, and its text is later searched to count the labs it lists.
constexpr int kPilots = 20;
constexpr int kBlueprintsEach = 50;

struct Universe {
  testing::TempHome home;
  int64_t home_system = 0;

  Universe() {
    core::config_reload();
    std::filesystem::path zip = home.root() / "sde.zip";
    testing::write_synthetic_sde_archive(zip, home.root() / "scratch");
    auto archive = core::SdeArchive::open(zip);
    // value() throws if the archive could not be opened, so a failed open stops here and not
    // inside the reader.
    auto data = core::read_sde_zip(archive.value());
    if (!data || !core::save_universe_db(core::universe_db_path(), 3001, *data)) std::abort();
    // The high-sec system with the most lab stations, so the search has labs to find.
    SQLite::Database db(core::universe_db_path().string(), SQLite::OPEN_READONLY);
    // Security of 0.45 and up rounds to 0.5, the lower bound of high-sec. Ties on the station
    // count go to the lowest id, so the same system is chosen each time.
    SQLite::Statement query(db, "SELECT s.id FROM systems s JOIN npc_stations n ON n.system_id = s.id WHERE n.lab = 1 "
                                "AND s.security >= 0.45 GROUP BY s.id ORDER BY COUNT(*) DESC, s.id LIMIT 1");
    if (!query.executeStep()) std::abort();
    home_system = query.getColumn(0).getInt64();
  }
};

IndustryScanResult scan_of_researchers(int64_t home_system) {
  IndustryScanResult result;
  result.home_system = home_system;
  int64_t skill = 3400;
  for (const char* name : {"Science", "Research", "Metallurgy", "Laboratory Operation", "Advanced Laboratory Operation"}) {
    // Gives the five skills ids 3400 to 3404 and leaves skill at 3405, the end bound of the level
    // loop below.
    result.skill_ids.emplace(name, skill++);
  }
  for (int p = 0; p < kPilots; ++p) {
    domain::IndustryPilot& pilot = result.pilots.emplace_back();
    pilot.name = "Pilot " + std::to_string(p);
    // Levels stay within 1 to 5 and vary by pilot and skill: pilot 2 has level 1 + 3402 % 5 = 3 in
    // skill 3400.
    for (int64_t id = 3400; id < skill; ++id) pilot.skills[id] = 1 + (p + static_cast<int>(id)) % 5;
    for (int b = 0; b < kBlueprintsEach; ++b) {
      // Unique across pilots, which lets the same number serve as the item id: pilot 1, blueprint
      // 3 gets 100106. The ids are even and run from 100000 to 101998.
      int64_t type_id = 100000 + 2 * (p * kBlueprintsEach + b);
      // Every fourth blueprint has 20 runs and the others -1. Material efficiency cycles from 0 to
      // 10 and time efficiency is twice that, 0 to 20.
      pilot.blueprints.push_back({.type_id = type_id, .owner = pilot.name, .item_id = type_id,
                                  .runs = b % 4 == 0 ? 20 : -1, .material_efficiency = b % 11,
                                  .time_efficiency = 2 * (b % 11)});
      result.research_times[type_id] = {.material = 2100 + b, .time = 2100 + b};
      result.names[type_id] = "Blueprint " + std::to_string(type_id);
      // Every third blueprint, starting with the first, gets no costed item, so the page meets
      // blueprints both with and without one. That leaves 33 items per pilot.
      if (b % 3 != 0) result.items.emplace_back().blueprint.bp_id = type_id;
    }
  }
  for (int64_t s = 0; s < 5; ++s) result.structure_names.emplace_back(1'035'000'000'000 + s, "Lab " + std::to_string(s));
  return result;
}

void ResearchTabOnAFullSizeUniverse(benchmark::State& state) {
  // The library may call this function several times while it settles the iteration count; the
  // static keeps the import to one.
  static Universe universe;
  const IndustryScanResult result = scan_of_researchers(universe.home_system);
  auto started = std::chrono::steady_clock::now();
  std::string first = app::render_research_tab(result);
  state.counters["first_render_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  // Created after the first render, so loading the gate network does not raise the reported peak.
  bench::PeakHeap heap;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string page = app::render_research_tab(result);
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  heap.report(state);
  size_t labs = 0;
  // Counts on the first page after timing has ended. Each search starts one character past the
  // last match, so the loop moves forward and stops at npos.
  for (size_t at = first.find("NPC lab"); at != std::string::npos; at = first.find("NPC lab", at + 1)) ++labs;
  state.counters["labs_listed"] = static_cast<double>(labs);
  state.counters["page_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ResearchTabOnAFullSizeUniverse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
