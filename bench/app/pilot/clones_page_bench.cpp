// The Clones screen for 20 signed-in pilots against a loopback ESI: cold (no snapshot cached and
// no name kept, every pilot read whole) and warm (the same screen within 120 seconds, from the
// snapshot cache alone). Reports the outside requests each view sends.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/pilot/jump_clones_page.hpp"
#include "app/pilot/pilot_snapshot.hpp"
#include "base/clock.hpp"
#include "core/config.hpp"
#include "support/fake_service.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;
using nlohmann::json;

constexpr int PILOTS = 20;
constexpr int64_t FIRST_PILOT = 90000001;

// Member order matters: the service must be up before its address goes into the environment, and
// the clock must exist before it is installed. Destruction runs the other way round, so the
// address is withdrawn before the service goes.
struct Fleet {
  testing::ScopedEnv contact{"EVE_CONTACT", "bench@example.com"};
  testing::FakeService esi;
  testing::ScopedEnv esi_url{"BRELVIX_ESI_URL", esi.base_url().c_str()};
  // Nothing here advances this clock, so a snapshot does not age however long the warm loop really
  // takes.
  base::ManualClock clock{std::chrono::system_clock::time_point(std::chrono::seconds(1787054400))};
  base::ScopedClock installed{clock};

  Fleet() {
    for (int i = 0; i < PILOTS; ++i) {
      std::string p = fmt::format("/characters/{}", FIRST_PILOT + i);
      auto on = [&](const std::string& path, std::string body) { esi.on("GET", path, testing::json_answer(std::move(body))); };
      on(p, R"({"corporation_id":1000035})");
      on(p + "/online", R"({"online":false})");
      on(p + "/wallet", "1000000.0");
      on(p + "/location", R"({"solar_system_id":30000142,"station_id":60003760})");
      on(p + "/ship", R"({"ship_type_id":587})");
      on(p + "/mail/labels", R"({"total_unread_count":0})");
      on(p + "/skills", R"({"total_sp":1000,"skills":[{"skill_id":3300,"trained_skill_level":5}]})");
      on(p + "/attributes", R"({"intelligence":20})");
      on(p + "/skillqueue", "[]");
      // Implant 9899 is shared by all pilots and 9900 + i belongs to one, so the 20 pilots bring
      // both repeated and distinct ids to name. The second clone has no implants. Doubled braces
      // are fmt's escape for a single one.
      on(p + "/clones", fmt::format(R"({{"home_location":{{"location_id":60003760}},"jump_clones":[
          {{"location_id":60008494,"implants":[9899,{}]}},{{"location_id":60011866,"implants":[]}}]}})", 9900 + i));
      on(p + "/implants", "[9899,9941]");
    }
    esi.on("GET", "/universe/systems/30000142", testing::json_answer(R"({"name":"Jita"})"));
    // Names whatever ids are asked for, so no list has to be kept in step with the routes above. A
    // body that is not JSON gives an empty list, as parsing is told not to throw.
    esi.on_request("POST", "/universe/names", [](const testing::ReceivedRequest& request) {
      json out = json::array();
      for (const json& id : json::parse(request.body, nullptr, false)) {
        if (id.is_number_integer()) out.push_back({{"id", id}, {"name", fmt::format("Name {}", id.get<int64_t>())}});
      }
      return testing::json_answer(out.dump());
    });
  }
};

// Made at the first call and kept until the process ends, so both benchmarks share one service and
// its request log. Each clears the log before it counts.
Fleet& fleet() {
  static Fleet made;
  return made;
}

struct FreshHome {
  testing::TempHome home;
  FreshHome() {
    core::config_reload();
    std::vector<core::Character> pilots;
    for (int i = 0; i < PILOTS; ++i) {
      pilots.push_back(testing::signed_in_pilot(FIRST_PILOT + i, fmt::format("Pilot {}", i), testing::all_sso_scopes()));
      // Each home uses the same pilot ids, so a snapshot left from an earlier view would otherwise
      // answer for the new home.
      app::forget_pilot_snapshot(FIRST_PILOT + i);
    }
    testing::write_pilots(home, pilots);
  }
};

void BM_ClonesCold(benchmark::State& state) {
  Fleet& f = fleet();
  size_t requests = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Held by pointer so that the home can be torn down while the timer is paused. The log is
    // cleared after the set-up, so only the view's own requests count.
    auto fresh = std::make_unique<FreshHome>();
    f.esi.clear_requests();
    state.ResumeTiming();
    benchmark::DoNotOptimize(app::render_jump_clones_page());
    state.PauseTiming();
    requests = f.esi.requests().size();
    fresh.reset();
    state.ResumeTiming();
  }
  state.counters["requests_per_view"] = static_cast<double>(requests);
}
BENCHMARK(BM_ClonesCold)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ClonesWarm(benchmark::State& state) {
  Fleet& f = fleet();
  FreshHome fresh;
  // Fills the snapshot cache before timing. The name looked for needs both the clones and the
  // names answer, so an error page or an empty screen cannot pass as a fast view. After
  // SkipWithError the loop below does not run.
  std::string first = app::render_jump_clones_page();
  if (first.find("Name 60008494") == std::string::npos) state.SkipWithError("no clone was listed");
  f.esi.clear_requests();
  for (auto _ : state) benchmark::DoNotOptimize(app::render_jump_clones_page());
  // The total over all iterations, not a figure per view, so even a single request in a long run
  // shows up.
  state.counters["requests"] = static_cast<double>(f.esi.requests().size());
}
BENCHMARK(BM_ClonesWarm)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
