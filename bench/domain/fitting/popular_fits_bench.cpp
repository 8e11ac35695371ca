// The Popular fits tab's work on a hull's losses once they are read: 100 losses in a dozen
// fits grouped, and the six largest groups turned into EFT text and evaluated as the listing
// does; and My ships' search for assembled ships in 50,000 assets holding 1,500 ships.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/esi_fitting.hpp"
#include "domain/fitting/fit_stats.hpp"
#include "domain/fitting/fixture_universe.hpp"
#include "domain/fitting/own_ships.hpp"
#include "domain/fitting/popular_fits.hpp"

namespace {

using namespace brelvix::domain;
using namespace brelvix::testing::universe;

// Builds the same losses every time. The modules follow n % 4 and (n / 4) % 3, so the slot layouts
// repeat every 12 losses: losses 7 and 19 both have the armor repairer, the microwarpdrive and the
// scrambler. The drone count, n % 3, repeats with them. The first four layouts occur nine times,
// the other eight eight times.
std::vector<ZkillLoss> hundred_losses() {
  const int64_t lows[] = {GYROSTABILIZER, ARMOR_REPAIRER};
  const int64_t mids[] = {AFTERBURNER, SCRAMBLER, SHIELD_BOOSTER, MICROWARPDRIVE};
  std::vector<ZkillLoss> losses;
  for (int64_t n = 0; n < 100; ++n) {
    // Days run from 10 to 29, which keeps them two digits long and within December.
    ZkillLoss loss{1000 + n, "2026-12-" + std::to_string(10 + n % 20) + "T10:00:00Z", RIFTER, {}, 1e6 * (n % 13), n % 4 == 0};
    for (int slot = 0; slot < 3; ++slot) {
      loss.items.push_back({"HiSlot" + std::to_string(slot), AUTOCANNON, 1});
      // Pushed once per gun, so a loss holds three equal cargo stacks, not one of 300.
      loss.items.push_back({"Cargo", EMP_S, 100});
    }
    loss.items.push_back({"LoSlot0", lows[n % 2], 1});
    loss.items.push_back({"MedSlot0", mids[n % 4], 1});
    loss.items.push_back({"MedSlot1", mids[(n / 4) % 3], 1});
    // Every third loss, starting with the first, lists the drone with a quantity of 0.
    loss.items.push_back({"DroneBay", WARRIOR, n % 3});
    // Orders by slot name, then type, then quantity: cargo first, then drone bay, high, low and
    // medium slots. The lambda takes its item by reference because `std::tie` returns references
    // into it.
    std::ranges::sort(loss.items, {}, [](const ZkillItem& i) { return std::tie(i.slot, i.type_id, i.quantity); });
    losses.push_back(std::move(loss));
  }
  return losses;
}

void BM_GroupAndListLosses(benchmark::State& state) {
  DogmaTables tables = fitting_universe();
  std::vector<ZkillLoss> losses = hundred_losses();
  size_t groups = 0;
  for (auto _ : state) {
    auto fits = group_popular_fits(losses);
    groups = fits.size();
    for (size_t rank = 0; rank < std::min<size_t>(fits.size(), 6); ++rank) {
      std::vector<EsiFitItem> items;
      for (const ZkillItem& item : fits[rank].example.items) items.push_back({item.slot, item.type_id, item.quantity});
      // The text and the resolved fit are dereferenced directly, so the types used in
      // `hundred_losses` must exist in `fitting_universe`.
      auto eft = esi_fitting_to_eft_text(tables, fit_to_esi_json(RIFTER, items, "Popular PvP #1"));
      auto resolved = resolve_eft_fit(tables, *eft);
      resolved->fit.skills = all_skills_v();
      benchmark::DoNotOptimize(compute_fit_stats(tables, resolved->fit));
    }
  }
  state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_GroupAndListLosses)->Unit(benchmark::kMillisecond);

// 1,500 fitted ships in a station, each with 8 modules and cargo (13,500 assets), among
// 36,500 other stacks, some of them in containers.
std::vector<EsiAsset> fifty_thousand_assets() {
  std::vector<EsiAsset> assets;
  int64_t item = 1;
  for (int ship = 0; ship < 1500; ++ship) {
    // The hull's id is taken first, as its modules and cargo name it as their location. A ship
    // uses ten ids: the first hull is 1, the second 11, and the ships end at 15000.
    int64_t hull = item++;
    assets.push_back({hull, RIFTER, 60003760, "station", 1, false, "Hangar", true});
    // Eight modules share three slot names, in the order 0, 1, 2, 0, 1, 2, 0, 1.
    for (int slot = 0; slot < 8; ++slot) assets.push_back({item++, AUTOCANNON, hull, "item", 1, false, "HiSlot" + std::to_string(slot % 3), true});
    assets.push_back({item++, EMP_S, hull, "item", 500, false, "Cargo", false});
  }
  int64_t box = item++;
  assets.push_back({box, 17366, 60003760, "station", 1, false, "Hangar", true});
  while (assets.size() < 50000) {
    // The size before each push picks the place: odd goes into the box, even to the station.
    // Filling starts at 15,001 assets, so the first stack lands in the box.
    assets.push_back({item++, EMP_S, assets.size() % 2 ? box : 60003760, "item", 100, false, "Hangar", false});
  }
  return assets;
}

void BM_ListAssembledShips(benchmark::State& state) {
  DogmaTables tables = fitting_universe();
  std::vector<EsiAsset> assets = fifty_thousand_assets();
  size_t ships = 0;
  for (auto _ : state) {
    ships = list_assembled_ships(assets, tables).size();
    benchmark::DoNotOptimize(ships);
  }
  state.counters["ships"] = static_cast<double>(ships);
}
BENCHMARK(BM_ListAssembledShips)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
