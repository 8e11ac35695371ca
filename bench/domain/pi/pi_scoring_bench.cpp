// The PI scan's ranking loop: `score_pi_system` over 5,000 candidate systems of 10 planets
// each, for 1, 5 and 20 pilots, on the chains of the game's planetary-industry tree laid out at
// every command center level and three extraction rates and priced at made-up hub prices.
// Reports the peak heap the loop needs beside the time.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "domain/pi/pilot_allocation.hpp"
#include "heap_meter.hpp"
#include "pi_game_book.hpp"

namespace brelvix::bench {
namespace {

constexpr int SYSTEMS = 5000;
constexpr int PLANETS_PER_SYSTEM = 10;

struct Universe {
  domain::PricedChainMap chains;
  domain::PiRatesMap rates;
  std::vector<domain::PiCandidate> candidates;
};

const Universe& universe() {
  static const Universe built = [] {
    Universe u;
    u.chains = pi_priced_chains(pi_game_book(), PI_SECURITY_RATES);
    std::mt19937_64 random(20260818);
    std::uniform_real_distribution<double> security(-0.6, 1.0);
    std::uniform_int_distribution<size_t> planet_type(0, domain::PLANET_RESOURCES.size() - 1);
    std::uniform_int_distribution<uint32_t> jumps(0, 40);
    for (int s = 0; s < SYSTEMS; ++s) {
      const int64_t id = 30000000 + s;
      domain::PiSystemRates rates;
      rates.security = security(random);
      rates.per_head = rates.security >= 0.45 ? PI_SECURITY_RATES[0]
                       : rates.security > 0   ? PI_SECURITY_RATES[1]
                                              : PI_SECURITY_RATES[2];
      rates.tax = s % 3 == 0 ? 0.05 : 0.1;
      if (s % 10 != 0) rates.hub_jumps = jumps(random);  // a tenth has no route to the hub
      u.rates[id] = rates;
      domain::PiCandidate candidate;
      candidate.system_id = id;
      candidate.security = rates.security;
      for (int p = 0; p < PLANETS_PER_SYSTEM; ++p) {
        candidate.planet_types.emplace_back(domain::PLANET_RESOURCES[planet_type(random)].planet_type);
      }
      u.candidates.push_back(std::move(candidate));
    }
    return u;
  }();
  return built;
}

std::vector<domain::PiPilotEntry> pilots(int64_t count) {
  std::vector<domain::PiPilotEntry> entries;
  for (int64_t i = 0; i < count; ++i) {
    entries.push_back({static_cast<uint32_t>(5 - i % 5), static_cast<uint32_t>(i % 6 + 1),
                       static_cast<uint8_t>(i % 6)});
  }
  return entries;
}

void BM_ScorePiSystems(benchmark::State& state) {
  const Universe& u = universe();
  const std::vector<domain::PiPilotEntry> entries = pilots(state.range(0));
  const domain::IndustrySettings courier;
  domain::PiScoreContext context{entries, u.rates, u.chains, courier};
  PeakHeap peak;
  size_t scored = 0;
  for (auto _ : state) {
    scored = 0;
    for (const domain::PiCandidate& candidate : u.candidates) {
      auto score = domain::score_pi_system(context, candidate);
      benchmark::DoNotOptimize(score);
      scored += score.has_value();
    }
  }
  peak.report(state);
  state.counters["scored"] = static_cast<double>(scored);
  state.SetItemsProcessed(state.iterations() * SYSTEMS);
}
BENCHMARK(BM_ScorePiSystems)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brelvix::bench

BENCHMARK_MAIN();
