// The chain catalogue the PI scan builds: for every planet type the self-contained products of
// tier 2 and above, each laid out at every command center level and three extraction rates,
// over the game's planetary-industry tree.
#include <benchmark/benchmark.h>

#include "pi_game_book.hpp"

namespace brelvix::bench {
namespace {

void BM_PiChainCatalogue(benchmark::State& state) {
  const PiGameBook book = pi_game_book();
  const double rates[] = {400, 250, 150};
  PiCatalogueRun run;
  for (auto _ : state) {
    run = pi_chain_catalogue(book, rates);
    benchmark::DoNotOptimize(run);
  }
  size_t layouts = 0;
  for (const auto& [key, plans] : run.catalogue) layouts += plans.size();
  state.counters["chains"] = static_cast<double>(run.chains);
  state.counters["layouts"] = static_cast<double>(layouts);
}
BENCHMARK(BM_PiChainCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brelvix::bench

BENCHMARK_MAIN();
