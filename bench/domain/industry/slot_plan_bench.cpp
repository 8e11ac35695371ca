// The slot plan of 30 pilots with 11 slots each over 500 costed items, as the Slots tab works
// it out on every view; and the courier packing of 10,000 units with a collateral cap of 1
// ISK, where every unit travels alone.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "domain/industry/courier_packing.hpp"
#include "domain/industry/slot_plan.hpp"

namespace {

using namespace brelvix::domain;

constexpr int64_t kIndustry = 3380;
constexpr int64_t kMassProduction = 3387;
constexpr int64_t kAdvancedMassProduction = 24625;

// Builds the same scan for the same arguments. Pilots come first, since items refer to them by
// name in `builders` and `copies`.
IndustryScanResult scan_of(int pilots, int items) {
  IndustryScanResult result;
  result.skill_ids = {{"Industry", kIndustry}, {"Mass Production", kMassProduction},
                      {"Advanced Mass Production", kAdvancedMassProduction}};
  std::vector<std::string> names;
  for (int p = 0; p < pilots; ++p) {
    // The reference holds only until the next `emplace_back`, which may move the vector; it isn't
    // used beyond its own pass.
    IndustryPilot& pilot = result.pilots.emplace_back();
    pilot.name = "Pilot " + std::to_string(p);
    pilot.character_id = 90000000 + p;
    // Level 5 in both production skills adds 5 + 5 to the one basic slot, which makes the 11.
    pilot.skills = {{kIndustry, 5}, {kMassProduction, 5}, {kAdvancedMassProduction, 5}};
    names.push_back(pilot.name);
  }
  for (int i = 0; i < items; ++i) {
    CostedItem& item = result.items.emplace_back();
    item.blueprint.product_id = 100000 + i;
    item.blueprint.product_qty = 1 + i % 5;
    item.blueprint.time = 3000 + 37 * i;
    item.time_efficiency = 20;
    // Every third pilot builds every item, the others a share of them.
    for (int p = 0; p < pilots; ++p) {
      // Pilot 1, for example, gets items 3, 7, 11 and so on. With 30 pilots, ten build everything,
      // so no item is without a builder.
      if (p % 3 == 0 || (i + p) % 4 == 0) item.builders.push_back(names[p]);
    }
    item.cost.units = item.blueprint.product_qty;
    item.cost.material_cost = 1e6;
    item.cost.job_fee = 1e4;
    // Against a cost of 1.01e6, the margin grows from 190,000 on the first item to 689,000 on item
    // 499.
    item.cost.output_value = 1.2e6 + 1000.0 * i;
    item.daily_volume = 20 + i % 50;
    item.blueprint_price = 1e6;
    item.ore_share = (i % 10) / 10.0;
    if (i % 7 == 0) {
      // The owner of the copies need not be a builder: item 7's belong to Pilot 7, who doesn't
      // build it. Its 10 runs of 3 units give 30 copy units.
      item.copies = {{names[i % pilots], 5000 + i, 10, 10, 20}};
      item.copy_units = 10 * item.blueprint.product_qty;
    }
  }
  return result;
}

void SlotPlanOf30PilotsAnd500Items(benchmark::State& state) {
  const IndustryScanResult result = scan_of(30, 500);
  SlotSettings settings;
  settings.ore_pct = 50;
  size_t jobs = 0;
  for (auto _ : state) {
    SlotPlan plan = build_slot_plan(result, settings, 0.1, {});
    jobs = plan.jobs.size();
    benchmark::DoNotOptimize(plan.jobs.data());
  }
  state.counters["jobs"] = static_cast<double>(jobs);
}
BENCHMARK(SlotPlanOf30PilotsAnd500Items)->Unit(benchmark::kMillisecond);

void CourierPackingOf10000UnitsUnderACapOf1(benchmark::State& state) {
  std::vector<HaulLine> lines;
  // 100 types of 100 units make the 10,000. The last figure runs from 10 to 109, over the cap of 1
  // for every type.
  for (int64_t type = 0; type < 100; ++type) lines.push_back({type, 100, 1.0 + type % 7, 10.0 + type});
  size_t contracts = 0;
  for (auto _ : state) {
    std::vector<CourierLoad> loads = pack_courier_contracts(lines, 60000, 1);
    contracts = loads.size();
    benchmark::DoNotOptimize(loads.data());
  }
  state.counters["contracts"] = static_cast<double>(contracts);
}
BENCHMARK(CourierPackingOf10000UnitsUnderACapOf1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
