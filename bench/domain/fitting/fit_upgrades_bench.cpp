// The Fit tab's upgrade search and budget plan over a full rack: eight distinct module types,
// each with six other versions (stronger or weaker by a few percent, priced apart), as a page
// computes them for every render. `candidates` counts the versions priced; each one priced is
// one evaluation of the fit, and the plan adds one for each count it tries.
#include <benchmark/benchmark.h>

#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/fit_upgrades.hpp"
#include "domain/fitting/fixture_universe.hpp"

namespace {

using namespace brelvix::domain;
using namespace brelvix::testing::universe;

constexpr int VERSIONS = 6;
constexpr int64_t FIRST_VERSION = 900000;

constexpr const char* FULL_RACK = R"([Rifter, Full rack]
Gyrostabilizer II
Small Armor Repairer II

1MN Afterburner II
Warp Scrambler II
Small Shield Booster II

200mm AutoCannon II, Republic Fleet EMP S
Light Missile Launcher II, Scourge Light Missile

Small Projectile Burst Aerator I)";

// Each type's versions change every attribute of it by -6 % to +12 %.
struct Rack {
  DogmaTables tables = fitting_universe();
  Fit fit;

  Rack() {
    auto resolved = resolve_eft_fit(tables, FULL_RACK);
    fit = resolved->fit;
    fit.skills = all_skills_v();
    int64_t next = FIRST_VERSION;
    std::vector<int64_t> types;
    for (const FitModule& module : fit.modules) types.push_back(module.type_id);
    for (int64_t type : types) {
      auto group = *tables.type_group(type);
      for (int k = 0; k < VERSIONS; ++k) {
        int64_t version = next++;
        tables.add_type_info(version, "Version " + std::to_string(version), group, std::nullopt, "group");
        double scale = 0.94 + 0.03 * k;
        for (const auto& [attribute, value] : attributes_of(type)) tables.add_type_attribute(version, attribute, value * scale);
        tables.type_effects[version] = tables.type_effects[type];
        tables.add_variant(version, type);
      }
    }
    tables.finish_attributes();
  }

  std::vector<std::pair<int64_t, double>> attributes_of(int64_t type) {
    std::vector<std::pair<int64_t, double>> values;
    for (int64_t attribute = 0; attribute < 2000; ++attribute) {
      if (auto value = tables.find_type_attribute(type, attribute)) values.emplace_back(attribute, *value);
    }
    return values;
  }

  UpgradeOptions options(size_t& candidates) const {
    return {std::nullopt, [this](int64_t type) { return type_variant_candidates(tables, type); },
            [](int64_t) { return true; },
            [&candidates](int64_t type) -> std::optional<double> {
              ++candidates;
              return 1e6 * static_cast<double>(type % 7 + 1);
            },
            FitActivity{FitActivity::pvp}};
  }
};

const Rack& rack() {
  static Rack built;
  return built;
}

void BM_UpgradesAndPlan(benchmark::State& state) {
  const Rack& r = rack();
  std::optional<double> budget = state.range(0) ? std::optional(2e7) : std::nullopt;
  size_t candidates = 0, applied = 0, runs = 0;
  for (auto _ : state) {
    UpgradeOptions options = r.options(candidates);
    auto found = find_module_upgrades(r.tables, r.fit, options);
    auto plan = apply_upgrades_within_budget(r.tables, r.fit, options, budget, found.base_stats, found.upgrades);
    applied = plan.applied.size();
    ++runs;
    benchmark::DoNotOptimize(plan);
  }
  state.counters["candidates"] = static_cast<double>(candidates) / static_cast<double>(runs);
  state.counters["swaps"] = static_cast<double>(applied);
}
BENCHMARK(BM_UpgradesAndPlan)->Arg(0)->Arg(1)->ArgName("budget")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
