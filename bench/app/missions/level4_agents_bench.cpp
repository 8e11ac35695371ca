// The Level 4 tab on the full-size synthetic universe (the static-data import's benchmark
// archive): 10 pilots in 10 origins, radius 30, every division and security. Standings come
// from a loopback fake ESI; counts the agents listed and the requests a view sends.
#include <filesystem>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "app/missions/level4_agents.hpp"
#include "core/config.hpp"
#include "core/sde/universe_db.hpp"
#include "support/fake_service.hpp"
#include "support/loopback_home.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/synthetic_universe.hpp"

namespace {

using namespace brelvix;

// Sets both the number of pilots and the number of origins picked for them.
constexpr int PILOTS = 10;

// A constructor cannot return a failure, so it is kept in error. After an early return there are
// no origins, pilots or routes, and the benchmark has to test error before it uses anything else.
struct Universe : testing::LoopbackHome {
  std::vector<int64_t> origins;
  std::string error;

  Universe() {
    if (auto installed = testing::install_synthetic_universe(core::universe_db_path()); !installed) {
      error = installed.error();
      return;
    }
    // Ten systems that hold level-4 agents, spread over the map.
    SQLite::Database db(core::universe_db_path().string(), SQLite::OPEN_READONLY);
    // The fixed order makes the choice of origins the same on every run.
    SQLite::Statement query(db, "SELECT DISTINCT system_id FROM agents WHERE level = 4 ORDER BY system_id");
    std::vector<int64_t> systems;
    while (query.executeStep()) systems.push_back(query.getColumn(0).getInt64());
    // Picks at even steps through the sorted list: 250 systems would give positions 0, 25, 50 up
    // to 225. With fewer than ten systems some are picked more than once.
    for (int i = 0; i < PILOTS && !systems.empty(); ++i) origins.push_back(systems[i * systems.size() / PILOTS]);

    std::string factions;
    // Nine factions, all at standing 7.0, in one list that every pilot's standings answer repeats.
    // The comma goes before each entry but the first.
    for (int faction = 500001; faction <= 500009; ++faction) {
      factions += fmt::format(R"({}{{"from_id":{},"from_type":"faction","standing":7.0}})", factions.empty() ? "" : ",",
                              faction);
    }
    std::vector<core::Character> pilots;
    for (int i = 0; i < PILOTS; ++i) {
      pilots.push_back(testing::signed_in_pilot(90000001 + i, fmt::format("Pilot {}", i), testing::all_sso_scopes()));
      fake.on("GET", fmt::format("/characters/{}/standings", 90000001 + i), testing::json_answer("[" + factions + "]"));
    }
    testing::write_pilots(home, pilots);
    fake.on("POST", "/universe/names", testing::json_answer("[]"));
  }
};

Universe& universe() {
  static Universe made;
  return made;
}

void BM_Level4Tab(benchmark::State& state) {
  Universe& u = universe();
  if (!u.error.empty()) {
    state.SkipWithError(u.error.c_str());
    return;
  }
  // Pilot facts come from memory instead of the service, so they add neither waits nor requests to
  // the view. The id gives the origin: 90000003 has offset 2 and stands in origins[2].
  app::Level4PilotReader read_pilot = [&u](int64_t id) -> std::expected<app::Level4PilotFacts, std::string> {
    app::Level4PilotFacts facts;
    facts.online = true;
    facts.system_id = u.origins[static_cast<size_t>(id - 90000001) % u.origins.size()];
    facts.hulls = 18;
    return facts;
  };
  const app::QueryMap query = {{"jumps", "30"}, {"security", "all"}, {"division", "all"}};
  size_t agents = 0, requests = 0, bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Cleared before each view, so the request count is that of one view and not a running total.
    u.fake.clear_requests();
    state.ResumeTiming();
    std::string html = app::render_level4_agents(query, read_pilot);
    state.PauseTiming();
    bytes = html.size();
    agents = 0;
    // Each occurrence of the text counts as one agent. The search resumes one character after the
    // last match, otherwise it would find the same one for ever. The clock is stopped meanwhile.
    for (size_t at = html.find("Set destination"); at != std::string::npos; at = html.find("Set destination", at + 1)) {
      ++agents;
    }
    requests = u.fake.requests().size();
    state.ResumeTiming();
  }
  // The counters describe the last view, not a sum or mean over the iterations.
  state.counters["origins"] = static_cast<double>(u.origins.size());
  state.counters["agents_listed"] = static_cast<double>(agents);
  state.counters["requests"] = static_cast<double>(requests);
  state.counters["html_KiB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_Level4Tab)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
