// The Build list over 300 costed items, each with its inspector in the page: the time of one
// render, the bytes of the page and the app-database connections one render opens (the
// preferences are read once per page, never once per inspector). Also the whole industry
// page on that tab, frame included.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/industry/build_list.hpp"
#include "app/industry/industry_page.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/settings.hpp"
#include "domain/industry/industry_scan_state.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;
using domain::CostedItem;
using domain::IndustryScanResult;

// Measures how long two page strings take to build from one made-up scan result. Each benchmark
// sets up a temporary home with its preferences, notes the count of app-database opens, renders in
// the timed loop, then hands the page size and the earlier count to a shared reporter. One
// benchmark passes the scan result straight to the renderer. The other puts it into the shared
// scan state before the loop and takes it out afterwards, because the page renderer is given no
// result as an argument.
constexpr int64_t kItems = 300;
constexpr int64_t kMaterials = 8;
constexpr const char* kCategories[] = {"Ship", "Module", "Charge", "Drone", "Deployable"};

// 300 items of five categories, eight materials and five builders each, as a scan at home
// in Jita leaves them.
IndustryScanResult scan_of_300() {
  // Everything here derives from the item number, so each call gives the same result and runs can
  // be compared.
  IndustryScanResult result;
  result.trader = "Bo Tanaka";
  result.home_station = 60003760;
  result.materials_hub_station = 60003760;
  result.names[60003760] = "Jita IV - Moon 4 - Caldari Navy Assembly Plant";
  // Names cover ids 34 to 73, the same range the cost lines below draw from, so each material line
  // has a name to show.
  for (int64_t material = 0; material < 40; ++material) result.names[34 + material] = "Material " + std::to_string(material);
  for (int64_t at = 0; at < kItems; ++at) {
    CostedItem item;
    item.blueprint.product_id = 100000 + at;
    item.blueprint.bp_id = 200000 + at;
    item.blueprint.product_qty = 1 + at % 10;
    item.name = "Product " + std::to_string(at);
    item.category_name = kCategories[at % 5];
    item.group_name = at % 7 == 0 ? "Rig Armor" : "Group " + std::to_string(at % 13);
    item.copies = {{"Ava Kestrel", 1, at % 3 == 0 ? -1 : 20, 10, 20}};
    item.builders = {"Ava Kestrel", "Bo Tanaka", "Cy Rook", "Dee Free", "Eve Lane"};
    item.skills = {{"Industry", 5}, {"Advanced Industry", 4}, {"Mechanical Engineering", 3}};
    // The modulo wraps ids back into the named range: item 39 with m = 7 gives 34 + 46 % 40 = 40.
    // Changing 40 here without changing the names loop leaves some materials unnamed.
    for (int64_t m = 0; m < kMaterials; ++m) item.cost.lines.push_back({34 + (at + m) % 40, 100 * (m + 1), 5.5 * (m + 1)});
    item.cost.units = item.blueprint.product_qty;
    item.cost.material_cost = 1e6 + 1000 * at;
    item.cost.job_fee = 2e4;
    item.cost.material_hauling = 5e3;
    item.cost.product_hauling = 7e3;
    item.cost.sales_fees = 4e4;
    item.cost.output_value = 1.6e6 + 900 * at;
    // Needs units and output_value set above. Units are at least 1, since product_qty is 1 + at %
    // 10, so the division is never by zero. Item 42 has 3 units and an output value of 1,637,800,
    // which makes about 545,933 a unit.
    item.unit_price = item.cost.output_value / static_cast<double>(item.cost.units);
    item.daily_volume = 50 + at;
    item.units_per_day = 12.5;
    // Falls by 1,000 per item, from 10,000,000 to 9,701,000, so the items are already in
    // descending order of this figure.
    item.isk_per_day = 1e7 - 1000 * at;
    item.run_time = 3600;
    item.ore_share = (at % 100) / 100.0;
    item.all_from_ore = at % 50 == 0;
    result.items.push_back(std::move(item));
  }
  result.notes = {"No manufacturing cost index for the home system; job fees leave it out."};
  return result;
}

struct Home {
  // The home member is constructed before this body runs, so the reload and both preference writes
  // happen with the temporary home in place.
  Home() {
    core::config_reload();
    core::pref_put("industry", nlohmann::json{{"share_pct", 10}});
    core::pref_put("industry_hidden_kinds", nlohmann::json::array({"Drones and fighters"}));
  }
  // A destructor body runs before the members are destroyed, so this reload happens while the
  // temporary home still exists.
  ~Home() { core::config_reload(); }
  testing::TempHome home;
};

void report(benchmark::State& state, size_t bytes, uint64_t opens_before) {
  state.counters["page_bytes"] = static_cast<double>(bytes);
  // The counter receives the total over all iterations and kAvgIterations divides it by their
  // number: 250 opens in 50 iterations show as 5.
  state.counters["db_opens_per_render"] = benchmark::Counter(static_cast<double>(core::app_db_opens() - opens_before),
                                                             benchmark::Counter::kAvgIterations);
}

void BuildListOf300Items(benchmark::State& state) {
  Home home;
  const IndustryScanResult result = scan_of_300();
  size_t bytes = 0;
  // Read after the home is set up, so database opens caused by writing the preferences stay out of
  // the figure.
  const uint64_t opens = core::app_db_opens();
  for (auto _ : state) {
    // 100042 is the product id that scan_of_300 gives to item 42, so it names an item that is in
    // the list.
    std::string page = app::render_build_list(result, 100042);
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  report(state, bytes, opens);
}
BENCHMARK(BuildListOf300Items)->Unit(benchmark::kMillisecond);

void IndustryPageOnTheBuildTab(benchmark::State& state) {
  Home home;
  // The lock is a temporary that ends with this statement, so it is no longer held when the loop
  // starts rendering.
  domain::lock_industry_scan_state()->last = std::make_shared<const IndustryScanResult>(scan_of_300());
  size_t bytes = 0;
  const uint64_t opens = core::app_db_opens();
  for (auto _ : state) {
    std::string page = app::render_industry_page("build", std::nullopt, "");
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  report(state, bytes, opens);
  // The scan state outlives this function, so the result is dropped here rather than left for
  // whatever runs next in the process.
  domain::lock_industry_scan_state()->last.reset();
}
BENCHMARK(IndustryPageOnTheBuildTab)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
