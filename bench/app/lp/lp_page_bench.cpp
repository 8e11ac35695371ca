// The LP store page at full size: the three tabs over a result of 10,000 offers in 20
// corporations and 50 balances, time and HTML bytes per tab.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <string>

#include "app/lp/lp_page.hpp"
#include "app/lp/lp_scan_state.hpp"
#include "core/config.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;

constexpr int CORPORATIONS = 20;
constexpr int OFFERS = 10000;
constexpr int PILOTS = 10;
constexpr int64_t FIRST_CORPORATION = 1100000;

// Builds the result in memory without a scan. Everything follows from the loop indexes, so each
// run renders the same data. The balances must be filled before the offers, because each offer
// looks up its holders among them.
domain::LpScanResult big_result() {
  domain::LpScanResult result;
  result.share = 0.1;
  result.listing_fee = 0.105;
  result.trader = "Pilot 0";
  for (int c = 0; c < CORPORATIONS; ++c) {
    domain::LpCorporation& corporation = result.corporations[FIRST_CORPORATION + c];
    corporation.name = fmt::format("Corporation {}", c);
    corporation.faction = fmt::format("Faction {}", c % 4);
    corporation.station = fmt::format("Station {}", c);
    corporation.home_jumps = c;
    corporation.hub_jumps = c + 1;
    corporation.offer_count = OFFERS / CORPORATIONS;
  }
  // Five balances a pilot: 50 in all.
  for (int p = 0; p < PILOTS; ++p) {
    for (int k = 0; k < 5; ++k) {
      // Pilot p takes five corporations in a row from 5p, wrapping at 20: pilot 3 has 15 to 19 and
      // pilot 4 starts again at 0. Corporations 0 to 9 thus get three holders and 10 to 19 get
      // two.
      result.balances.push_back({fmt::format("Pilot {}", p), FIRST_CORPORATION + (5 * p + k) % CORPORATIONS,
                                 20000 + 5000 * k + 100 * p});
    }
  }
  for (int i = 0; i < OFFERS; ++i) {
    domain::ValuedLpOffer offer;
    offer.offer_id = i + 1;
    // Dealing the offers out in turn gives each corporation 500, which matches the offer_count set
    // above.
    offer.corporation_id = FIRST_CORPORATION + i % CORPORATIONS;
    // Two neighbouring offers share a type and a name: offers 0 and 1 are both type 200000, in
    // corporations 0 and 1.
    offer.type_id = 200000 + i / 2;
    offer.quantity = 1 + i % 5;
    offer.lp_cost = 100 + i % 900;
    offer.isk_cost = 1000.0 * (i % 50);
    offer.name = fmt::format("LP item {}", i / 2);
    offer.category = "Module";
    // The last two figures are 3000 and 2000 times the LP cost, so their ratio to the points spent
    // is the same for every offer.
    offer.value = {offer.isk_cost, 500, 2000, 3000.0 * static_cast<double>(offer.lp_cost), 2000.0 * static_cast<double>(offer.lp_cost)};
    if (i % 3 == 0) offer.inputs = {{fmt::format("LP item {}", i / 3), 2, 250}};
    offer.unit_price = 1000;
    offer.daily_volume = 5 + i % 300;
    // The cast drops the fraction: offer 0 has volume 5 and quantity 1, so 3.5 becomes 3.
    offer.sellable = static_cast<int64_t>(offer.daily_volume * 0.7 / static_cast<double>(offer.quantity));
    for (const domain::LpBalance& balance : result.balances) {
      if (balance.corporation_id == offer.corporation_id) {
        // The cost is at least 100, so the division never meets zero. For offer 0 and Pilot 0 it
        // is 20000 / 100 = 200.
        offer.holders.push_back({balance.pilot, balance.loyalty_points, balance.loyalty_points / offer.lp_cost});
      }
    }
    result.offers.push_back(std::move(offer));
  }
  return result;
}

// The home is static, so the three tabs share one, while the result is built anew on each call,
// before timing starts.
void render_tab(benchmark::State& state, std::string_view tab) {
  static testing::TempHome home;
  core::config_reload();
  // The handle from lock_lp_scan_state() is a temporary that ends with this statement, so it is
  // not held while the page renders.
  app::lock_lp_scan_state()->result = std::make_shared<const domain::LpScanResult>(big_result());
  size_t bytes = 0;
  for (auto _ : state) {
    std::string html = app::render_lp_page(tab, std::nullopt);
    bytes = html.size();
    benchmark::DoNotOptimize(html);
  }
  state.counters["html_KiB"] = static_cast<double>(bytes) / 1024.0;
}

void BM_LpPageWhatToBuy(benchmark::State& state) { render_tab(state, "buy"); }
void BM_LpPageAllOffers(benchmark::State& state) { render_tab(state, "offers"); }
void BM_LpPageYourPoints(benchmark::State& state) { render_tab(state, "points"); }
BENCHMARK(BM_LpPageWhatToBuy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LpPageAllOffers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LpPageYourPoints)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
