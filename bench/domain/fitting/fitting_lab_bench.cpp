// The fitting lab's search as a page computes it for "All factions": a Rifter with three rigs
// and a full rack, 36 Synchronizers (9 factions in 4 sizes, 9 of the hull's size) and every
// module in nine faction versions, then the fitting aids of each set that doesn't fit and the
// table's rows; and the aids search alone, for a fit 3 % over on CPU and powergrid, with the
// lab's 15 implants and 2 fitting modules. `dogma_fits` counts the fits evaluated a run; the
// p50 and p95 are of single runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "domain/fitting/dogma_fit.hpp"
#include "domain/fitting/fit_upgrades.hpp"
#include "domain/fitting/fitting_aids.hpp"
#include "domain/fitting/fitting_lab.hpp"
#include "domain/fitting/lab_table.hpp"
#include "domain/fitting/lab_universe.hpp"

namespace {

using namespace brelvix::domain;
using namespace brelvix::testing::lab;

// Bases of the made-up type ids, spaced so that the ranges stay apart: nine factions in four rig
// sizes take 970000 to 970035, and the implants take 972001 to 972023. More factions or sizes must
// still end below the next base.
constexpr int64_t FIRST_RIG = 970000, FIRST_VERSION = 971000, FIRST_IMPLANT = 972000, HOG = 973000,
                  FITTING_MODULE = 973100;

// Holds the tables and both candidate lists. `tables` is filled by its initializer before the
// constructor body runs, so the body can look up groups and attributes of the stock types while it
// adds its own.
struct LabUniverse {
  DogmaTables tables = lab_universe();
  Fit plain;
  std::vector<FittingAidCandidate> implants, modules;

  LabUniverse() {
    plain = rifter_fit({GYROSTABILIZER, GYROSTABILIZER, ARMOR_REPAIRER, AFTERBURNER, SCRAMBLER, SHIELD_BOOSTER,
                        AUTOCANNON, AUTOCANNON, BURST_AERATOR, BURST_AERATOR, DAMPENING_RIG});
    std::vector<int64_t> types;
    for (const FitModule& module : plain.modules) {
      if (!module_is_rig(tables, module.type_id)) types.push_back(module.type_id);
    }
    // `std::unique` drops only neighbouring repeats, so the sort has to come first. The two
    // gyrostabilizers and two autocannons then give one version each per faction, not two.
    std::ranges::sort(types);
    types.erase(std::unique(types.begin(), types.end()), types.end());
    int64_t next_rig = FIRST_RIG, next_version = FIRST_VERSION;
    for (size_t f = 0; f < SYNCHRONIZER_FACTIONS.size(); ++f) {
      const SynchronizerFaction& faction = SYNCHRONIZER_FACTIONS[f];
      // Two effect ids per faction, 980003 and 981003 for faction 3. `counts` goes on the module
      // versions and ties their attribute to the one on rigs of group 5140; `grows` goes on the
      // rigs and ties that attribute to SPEED_BONUS, and SPEED_BONUS to attribute 37 of the ship.
      int64_t counts = 980000 + int64_t(f), grows = 981000 + int64_t(f);
      tables.attributes[faction.module_attribute] = tables.attributes[faction.rig_attribute] = {0, true, true};
      tables.effects[counts] = {0, {brelvix::testing::group_modifier(5140, faction.rig_attribute, faction.module_attribute, 2)}};
      tables.effects[grows] = {0,
                               {brelvix::testing::item_modifier("itemID", SPEED_BONUS, faction.rig_attribute, 2),
                                brelvix::testing::item_modifier("shipID", 37, SPEED_BONUS, 6)}};
      // The counter is a double because it is stored as an attribute value. 1 to 4 are exact in
      // floating point, so the loop runs four times.
      for (double size = 1; size <= 4; ++size) {
        // The rig's own faction attribute starts at 0, while each module version carries 1 of its
        // counterpart.
        add_type(tables, next_rig++, "Synchronizer", 5140,
                 {{RIG_SIZE, size}, {1153, 100}, {faction.rig_attribute, 0}, {SPEED_BONUS, 2}}, {2663, grows});
      }
      // Each faction's version needs a little more CPU and does a little more.
      for (int64_t type : types) {
        // The id runs on across factions: with n distinct types, faction f's versions start at
        // 971000 + f * n.
        int64_t version = next_version++;
        tables.add_type_info(version, "Faction version", *tables.type_group(type), std::nullopt, "group");
        // Copies by probing ids 0 to 1999, so an attribute numbered 2000 or higher isn't carried
        // over to the version.
        for (int64_t attribute = 0; attribute < 2000; ++attribute) {
          if (auto value = tables.find_type_attribute(type, attribute)) {
            // Attribute 50 grows by 15 %, so 20 becomes 23; attributes 64, 84 and 68 grow by 5 %,
            // and the rest are copied as they are.
            double scale = attribute == 50 ? 1.15 : attribute == 64 || attribute == 84 || attribute == 68 ? 1.05 : 1.0;
            tables.add_type_attribute(version, attribute, *value * scale);
          }
        }
        tables.add_type_attribute(version, faction.module_attribute, 1);
        // The assignment replaces the whole list, so the faction's effect has to be appended after
        // it.
        tables.type_effects[version] = tables.type_effects[type];
        tables.type_effects[version].push_back(counts);
        tables.add_variant(version, type);
      }
    }
    // Fitting implants: six for CPU, six for powergrid, three more that add a little of both.
    auto implant = [&](int64_t id, double slot, double cpu, double grid) {
      // The candidate's first figure rises with the total bonus: a bonus of 1 gives 1e6, and 1.5
      // of both gives 3e6.
      add_type(tables, id, "implant", 745, {{331, slot}, {9710, cpu}, {9711, grid}}, {9700, 9701});
      implants.push_back({1e6 * (cpu + grid), id});
    };
    // Six share slot 6 and the next six slot 9, under ids 972001 to 972006 and 972011 to 972016;
    // the three below bring the total to 15.
    for (int n = 1; n <= 6; ++n) implant(FIRST_IMPLANT + n, 6, n, 0);
    for (int n = 1; n <= 6; ++n) implant(FIRST_IMPLANT + 10 + n, 9, 0, n);
    implant(FIRST_IMPLANT + 21, 10, 1, 0);
    implant(FIRST_IMPLANT + 22, 1, 1.5, 1.5);
    implant(FIRST_IMPLANT + 23, 2, 1.5, 1.5);
    modules.push_back({2e6, CO_PROCESSOR});
    add_type(tables, FITTING_MODULE, "Reactor Control Unit II", 766, {{50, 15}, {30, 1}, {9713, 10}}, {11, 16, 9703});
    tables.effects[9703] = {0, {brelvix::testing::item_modifier("shipID", 11, 9713, 6)}};
    tables.attributes[9713] = {0, true, true};
    modules.push_back({3e6, FITTING_MODULE});
    // 130 * 1.03 = 133.9 and 41 * 1.03 = 42.23, so the figures are tied to outputs of 130 and 41.
    // If the hull or the skills change those outputs, these have to change too.
    add_type(tables, HOG, "Hog", 59, {{50, 133.9}, {30, 42.23}}, {11, 16});  // 3 % over both
    // Comes after the last type and attribute; anything new belongs above it.
    tables.finish_attributes();
  }
};

// Sorts the caller's times in place and reads the percentiles by index, so at least one run is
// needed. With 20 runs p50 is index 10 and p95 index 19, the slowest; with 50 runs they are
// indexes 25 and 47.
void report(benchmark::State& state, std::vector<double>& run_ms, uint64_t fits) {
  std::ranges::sort(run_ms);
  state.counters["p50_ms"] = run_ms[run_ms.size() / 2];
  state.counters["p95_ms"] = run_ms[run_ms.size() * 95 / 100];
  state.counters["dogma_fits"] = static_cast<double>(fits);
}

void BM_AllFactionsLab(benchmark::State& state) {
  // Static, so the tables are built once, outside the timed loop, even if the function is called
  // again. It also lets `versions` use `u` without capturing it.
  static const LabUniverse u;
  const FitActivity activity{FitActivity::pve};
  const FitStats plain_stats = compute_fit_stats(u.tables, u.plain);
  auto versions = [](int64_t type) { return type_variant_candidates(u.tables, type); };
  std::vector<double> run_ms;
  uint64_t fits = 0;
  size_t columns = 0;
  for (auto _ : state) {
    auto started = std::chrono::steady_clock::now();
    // The counter keeps running through the program, so a run's share is the difference from this
    // reading. `fits` is overwritten each time and ends up with the last run's figure.
    uint64_t before = dogma_fit_build_count();
    std::vector<std::vector<LabRow>> groups;
    for (const auto& [type, group] : u.tables.type_groups) {
      if (group.group_id != 5140) continue;
      // A rig without a result is skipped, so `groups` holds only the candidates that could be
      // scored.
      if (auto rows = score_lab_candidate(u.tables, u.plain, versions, activity, type)) groups.push_back(std::move(*rows));
    }
    auto found = run_lab_search_per_faction(groups, "all", u.tables, u.implants, u.modules, activity, plain_stats);
    std::vector<LabColumn> shown;
    for (const LabFactionGroup& group : found) {
      const LabRow* base = find_lab_base_row(group.rows);
      // Without a base row the group's first row stands in for it, so each group needs at least
      // one row.
      shown.push_back({base ? *base : group.rows.front(), group.rows.front(), "x", group.aids});
    }
    LabForm form{"pasted", "all5", "pve", "all", "none", RIFTER};
    PilotSkills skills = all_skills_v();
    auto rows = build_lab_table_rows({u.tables, shown, plain_stats, "All skills V", skills, {}, {}, "PvE", form});
    benchmark::DoNotOptimize(rows);
    columns = shown.size();
    fits = dogma_fit_build_count() - before;
    // The library reports an average over the iterations; the percentiles need every run's own
    // time, hence the separate clock.
    run_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  }
  report(state, run_ms, fits);
  state.counters["columns"] = static_cast<double>(columns);
}
BENCHMARK(BM_AllFactionsLab)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FittingAidsSearch(benchmark::State& state) {
  static const LabUniverse u;
  Fit fit = rifter_fit({HOG, GYROSTABILIZER, AUTOCANNON});
  for (FitModule& module : fit.modules) {
    // The other modules stay in the fit but leave the load at the hog's own 133.9 and 42.23.
    if (module.type_id != HOG) module.state = STATE_OFFLINE;  // only the hog loads the outputs
  }
  std::vector<double> run_ms;
  uint64_t fits = 0;
  bool found = false;
  for (auto _ : state) {
    auto started = std::chrono::steady_clock::now();
    uint64_t before = dogma_fit_build_count();
    auto aid = search_fitting_aids(u.tables, fit, u.implants, u.modules, FitActivity{FitActivity::pve}, {});
    benchmark::DoNotOptimize(aid);
    // Tells whether the last run came up with a set of aids; as a counter it shows as 1 or 0.
    found = aid.has_value();
    fits = dogma_fit_build_count() - before;
    run_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  }
  report(state, run_ms, fits);
  state.counters["found"] = found;
}
BENCHMARK(BM_FittingAidsSearch)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
