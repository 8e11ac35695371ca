// The flip scan's heaviest pure steps over a synthetic region the size of The Forge:
// 300,000 orders over 15,000 types, building the hub's books and searching them for flip
// and deal candidates. Reports the peak heap each step needs beyond what it was given.

#include <cmath>
#include <random>
#include <unordered_set>
#include <vector>

#include <benchmark/benchmark.h>

#include "domain/market/deal_rows.hpp"
#include "domain/market/flip_rows.hpp"
#include "domain/market/order_book.hpp"
#include "domain/market/price_tick.hpp"
#include "heap_meter.hpp"

namespace brelvix::domain {
namespace {

constexpr int64_t HUB_STATION = 60003760;
constexpr int ORDER_COUNT = 300000;
constexpr int TYPE_COUNT = 15000;
constexpr double BROKER = 3;
constexpr double TAX = 7.5;

struct Region {
  std::vector<MarketOrder> orders;
  std::unordered_set<int64_t> own;
};

// Deterministic: every type has a log-uniform base price from 10 ISK to 10 billion; buys sit
// up to 15 % under it and sells up to 20 % over, on the game's price grid, but one sell in
// fifty is dumped 10 to 25 % under it; seven orders in ten are at the hub station, the rest
// at three other stations; 200 of them are the player's.
const Region& synthetic_region() {
  static const Region region = [] {
    Region r;
    std::mt19937_64 random(20261221);
    std::uniform_real_distribution<double> log_price(1, 10);
    std::vector<double> base(TYPE_COUNT);
    for (double& price : base) price = std::pow(10.0, log_price(random));
    std::uniform_int_distribution<int> type(0, TYPE_COUNT - 1);
    std::uniform_real_distribution<double> spread(0, 1);
    std::uniform_int_distribution<int64_t> volume(1, 10000);
    std::uniform_int_distribution<int> station(0, 9);
    r.orders.reserve(ORDER_COUNT);
    for (int i = 0; i < ORDER_COUNT; ++i) {
      int t = type(random);
      bool buy = spread(random) < 0.45;
      double price = 0;
      if (buy) {
        price = one_tick_below(base[t] * (1 - 0.15 * spread(random)));
      } else if (spread(random) < 0.02) {
        price = one_tick_below(base[t] * (0.9 - 0.15 * spread(random)));
      } else {
        price = one_tick_above(base[t] * (1 + 0.2 * spread(random)));
      }
      int place = station(random);
      int64_t location = place < 7 ? HUB_STATION : 60000000 + place;
      r.orders.push_back({6000000000 + i, 18 + t, price, buy, volume(random), location, "2026-12-20T10:00:00Z"});
    }
    for (int i = 0; i < ORDER_COUNT; i += ORDER_COUNT / 200) r.own.insert(r.orders[i].order_id);
    return r;
  }();
  return region;
}

void BM_BuildHubOrderBooks(benchmark::State& state) {
  const Region& region = synthetic_region();
  bench::PeakHeap peak;
  size_t books = 0;
  for (auto _ : state) {
    OrderBooks built = build_hub_order_books(region.orders, region.own, HUB_STATION);
    books = built.size();
    benchmark::DoNotOptimize(built);
  }
  peak.report(state);
  state.counters["books"] = static_cast<double>(books);
  state.SetItemsProcessed(state.iterations() * ORDER_COUNT);
}
BENCHMARK(BM_BuildHubOrderBooks)->Unit(benchmark::kMillisecond);

void BM_FlipCandidatePass(benchmark::State& state) {
  const OrderBooks books = build_hub_order_books(synthetic_region().orders, synthetic_region().own, HUB_STATION);
  bench::PeakHeap peak;
  size_t flips = 0;
  size_t deals = 0;
  for (auto _ : state) {
    std::vector<OrderBook> flip_candidates = find_flip_candidates(books, BROKER, TAX, 3, 100);
    std::vector<OrderBook> deal_candidates = find_deal_candidates(books, TAX, 100);
    flips = flip_candidates.size();
    deals = deal_candidates.size();
    benchmark::DoNotOptimize(flip_candidates);
    benchmark::DoNotOptimize(deal_candidates);
  }
  peak.report(state);
  state.counters["flip_candidates"] = static_cast<double>(flips);
  state.counters["deal_candidates"] = static_cast<double>(deals);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(books.size()));
}
BENCHMARK(BM_FlipCandidatePass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brelvix::domain

BENCHMARK_MAIN();
