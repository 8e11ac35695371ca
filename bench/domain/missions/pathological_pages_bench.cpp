// Wiki pages built to make a naive reader quadratic: each pass must stay linear in the page.
#include <string>

#include <benchmark/benchmark.h>

#include "domain/missions/mission_guide.hpp"
#include "domain/missions/wiki_templates.hpp"
#include "domain/missions/wikitext.hpp"

namespace brelvix::domain {
namespace {

// Reserving the full length first means the text is built without regrowing.
std::string repeat(std::string_view piece, size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) text.append(piece);
  return text;
}

// No opening is ever closed, so a reader that looked for the end from each one would cross the
// rest of the page every time.
void BM_CleanUnclosedTemplates(benchmark::State& state) {
  std::string text = repeat("{{x", static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(clean_wikitext(text));
  // Gives the library the size against which `Complexity()` fits the times; without it no growth
  // could be worked out.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CleanUnclosedTemplates)->Range(1 << 12, 1 << 16)->Complexity();

// Templates and links open inside each other without closing, and every level bears the name
// searched for.
void BM_FindNestedTemplates(benchmark::State& state) {
  std::string text = repeat("{{T|[[a|", static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(find_wiki_templates(text, "T"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindNestedTemplates)->Range(1 << 12, 1 << 16)->Complexity();

// Here the templates are well formed, and only the number of rows grows.
void BM_GuideOfManyRows(benchmark::State& state) {
  std::string page = "{{NPCTableHead|G}}\n" + repeat("{{NPCTableRow|a|b|c|ewar=web}}\n", static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(parse_mission_guide("T", page));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GuideOfManyRows)->Range(1 << 10, 1 << 14)->Complexity();

}  // namespace
}  // namespace brelvix::domain

BENCHMARK_MAIN();
