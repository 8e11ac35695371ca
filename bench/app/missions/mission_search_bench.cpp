// A mission search against the fake wiki: the two prefix searches give 100 titles, 50 with a
// level part and 50 without, of which the 24 best-ranked pages are fetched to be recognised.
// Cold: nothing kept yet (the search list and the pages are fetched); warm: the same search
// again, answered from the response cache. Counts the requests each search sends.
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/missions/mission_search.hpp"
#include "core/config.hpp"
#include "core/esi/static_cache.hpp"
#include "support/fake_service.hpp"
#include "support/loopback_home.hpp"

namespace {

using namespace brelvix;

// Wraps the titles in the shape of MediaWiki's prefixsearch reply: a list under
// query.prefixsearch, each entry with its namespace and title.
std::string titles_answer(const std::vector<std::string>& titles) {
  nlohmann::json items = nlohmann::json::array();
  for (const std::string& title : titles) items.push_back({{"ns", 0}, {"title", title}});
  return nlohmann::json{{"query", {{"prefixsearch", items}}}}.dump();
}

// Only the titles without a level part have a page to fetch; those with one are served in the
// search list alone.
struct Wiki : testing::LoopbackHome {
  Wiki() {
    std::vector<std::string> with_level, plain;
    for (int i = 0; i < 50; ++i) {
      with_level.push_back(fmt::format("Bench Mission {} (Level {})", i, i % 5 + 1));
      plain.push_back(fmt::format("Bench Mission Variant {}", i));
      // Doubled braces are fmt's escape, so four in the source give the two that open a wiki
      // template. For i = 7 the page says level=3, from 7 % 5 + 1.
      std::string wikitext = fmt::format("{{{{Missiondetails|name=Bench Mission Variant {}|level={}|Faction=Guristas}}}}\n"
                                         "== Pocket ==\n{{{{NPCTableHead|Group}}}}\n{{{{NPCTableRow|Frigate|1|Pithi}}}}\n|}}",
                                         i, i % 5 + 1);
      nlohmann::json parse = {{"title", plain.back()}, {"wikitext", wikitext}};
      fake.on_query("GET", "/api.php", {{"action", "parse"}, {"page", plain.back()}},
                    testing::json_answer(nlohmann::json{{"parse", parse}}.dump()));
    }
    // The two searches differ only in capitals and get separate lists of 50, so the union has 100
    // titles with no duplicates.
    fake.on_query("GET", "/api.php", {{"pssearch", "bench mission"}}, testing::json_answer(titles_answer(with_level)));
    fake.on_query("GET", "/api.php", {{"pssearch", "Bench Mission"}}, testing::json_answer(titles_answer(plain)));
  }
  // Empties the table but leaves the database file in place. If the cache cannot be opened,
  // nothing is deleted.
  void forget() {
    auto db = core::open_static_cache().connect();
    if (db) (*db)->exec("DELETE FROM ttl");
  }
};

Wiki& wiki() {
  static Wiki made;
  return made;
}

// Starts from an empty cache in both modes, so the result does not depend on which benchmark ran
// before.
void run(benchmark::State& state, bool warm) {
  Wiki& w = wiki();
  w.forget();
  // Must be the same text and limit as the timed search, or the timed one would not find its
  // answers kept.
  if (warm) (void)app::search_missions("bench mission", 24);
  size_t hits = 0, requests = 0, pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A cold search fills the cache itself, so it has to be emptied again before each iteration.
    if (!warm) w.forget();
    w.fake.clear_requests();
    state.ResumeTiming();
    auto found = app::search_missions("bench mission", 24);
    state.PauseTiming();
    // A failed search shows up as 0 hits; it does not stop the benchmark.
    hits = found ? found->size() : 0;
    requests = w.fake.requests().size();
    pages = 0;
    // Requests with action=parse are page fetches; the rest of the total is searches.
    for (const auto& request : w.fake.requests()) pages += request.param("action") == "parse" ? 1 : 0;
    state.ResumeTiming();
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["requests"] = static_cast<double>(requests);
  state.counters["page_fetches"] = static_cast<double>(pages);
}

void BM_MissionSearchCold(benchmark::State& state) { run(state, false); }
void BM_MissionSearchWarm(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_MissionSearchCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MissionSearchWarm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
