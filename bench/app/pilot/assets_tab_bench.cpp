// The Assets tab of a pilot with 30,000 stacks of 3,000 types in 400 places, 30 of them player
// structures (half without docking access) and four the other trade hubs, in 30 ESI pages
// that carry Expires as ESI's do: reading the pages into records and walking them alone, then
// the whole tab cold (a fresh home: no names, structures, aggregates or pages kept) and warm
// (the same view again), against loopback ESI and Fuzzwork fakes. Reports the outside
// requests each view sends.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/pilot/assets_tab.hpp"
#include "app/pilot/pilot_tab_panel.hpp"
#include "base/clock.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/esi/esi_page_rows.hpp"
#include "core/sde/universe_db.hpp"
#include "core/settings.hpp"
#include "domain/pilot/esi_assets.hpp"
#include "support/fake_fuzzwork.hpp"
#include "support/fake_service.hpp"
#include "support/fixture_universe.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;
using nlohmann::json;

constexpr int64_t PILOT = 90000001;
constexpr size_t STACKS = 30000;
constexpr size_t TYPES = 3000;
constexpr size_t PLACES = 400;
constexpr size_t STRUCTURES = 30;
constexpr size_t STACKS_PER_PAGE = 1000;
constexpr int64_t FIRST_TYPE = 100000;
constexpr int64_t FIRST_STRUCTURE = 1'030'000'000'000;
constexpr int64_t HUBS[] = {60003760, 60008494, 60011866, 60004588, 60005686};

int64_t place_id(size_t place) {
  if (place < std::size(HUBS)) return HUBS[place];
  if (place < std::size(HUBS) + STRUCTURES) return FIRST_STRUCTURE + static_cast<int64_t>(place);
  return 60000000 + static_cast<int64_t>(place);
}

// Each place holds a ship with a container inside; a third of its stacks sit in the container.
// Cut into pages of 1,000 as ESI does.
std::vector<std::string> asset_pages() {
  json list = json::array();
  int64_t item = 1'000'000'000;
  size_t per_place = STACKS / PLACES;
  for (size_t place = 0; place < PLACES; ++place) {
    int64_t ship = ++item;
    int64_t container = ++item;
    list.push_back({{"item_id", ship}, {"type_id", FIRST_TYPE}, {"location_id", place_id(place)}, {"quantity", 1}, {"is_singleton", true}});
    list.push_back({{"item_id", container}, {"type_id", FIRST_TYPE + 1}, {"location_id", ship}, {"quantity", 1}});
    for (size_t k = 2; k < per_place; ++k) {
      int64_t type = FIRST_TYPE + static_cast<int64_t>((place * 37 + k * 11) % TYPES);
      int64_t where = k % 3 == 0 ? container : place_id(place);
      list.push_back({{"item_id", ++item}, {"type_id", type}, {"location_id", where}, {"quantity", 1 + static_cast<int64_t>(k)}});
    }
  }
  std::vector<std::string> pages;
  for (size_t from = 0; from < list.size(); from += STACKS_PER_PAGE) {
    size_t to = std::min(list.size(), from + STACKS_PER_PAGE);
    pages.push_back(json(std::vector<json>(list.begin() + static_cast<ptrdiff_t>(from), list.begin() + static_cast<ptrdiff_t>(to))).dump());
  }
  return pages;
}

struct Pilot {
  std::vector<std::string> pages = asset_pages();
  testing::ScopedEnv contact{"EVE_CONTACT", "bench@example.com"};
  testing::FakeService fake;
  testing::FakeFuzzwork fuzzwork{fake};
  testing::ScopedEnv esi_url{"BRELVIX_ESI_URL", fake.base_url().c_str()};
  testing::ScopedEnv fuzzwork_url{"BRELVIX_FUZZWORK_URL", fake.base_url().c_str()};
  base::ManualClock clock{std::chrono::system_clock::time_point(std::chrono::seconds(1787054400))};
  base::ScopedClock installed{clock};

  Pilot() {
    for (size_t t = 0; t < TYPES; ++t) {
      fuzzwork.set_aggregate(FIRST_TYPE + static_cast<int64_t>(t), testing::fuzzwork_aggregate(1000.0 + t, 5, 900.0 + t, 5));
    }
    fake.on_request("POST", "/universe/names", [](const testing::ReceivedRequest& request) {
      json out = json::array();
      for (const json& id : json::parse(request.body, nullptr, false)) {
        if (id.is_number_integer()) out.push_back({{"id", id}, {"name", fmt::format("Name {}", id.get<int64_t>())}});
      }
      return testing::json_answer(out.dump());
    });
    for (size_t s = 0; s < STRUCTURES; ++s) {
      int64_t id = place_id(std::size(HUBS) + s);
      fake.on("GET", fmt::format("/universe/structures/{}/", id),
              s % 2 ? testing::json_answer(R"({"error":"Forbidden"})", 403)
                    : testing::json_answer(fmt::format(R"({{"name":"Citadel {}"}})", s)));
    }
    fake.on("GET", "/markets/prices/", testing::json_answer("[]"));
    // Fresh for 50 minutes, as ESI keeps a pilot's assets for about an hour.
    fake.on_request("GET", fmt::format("/characters/{}/assets", PILOT), [this](const testing::ReceivedRequest& request) {
      size_t page = std::stoul(request.param("page").value_or("1"));
      if (page < 1 || page > pages.size()) return testing::json_answer(R"({"error":"no such page"})", 404);
      testing::FakeResponse answer = testing::json_answer(pages[page - 1]);
      answer.headers = {{"X-Pages", std::to_string(pages.size())},
                        {"Date", "Tue, 18 Aug 2026 12:00:00 GMT"},
                        {"Expires", "Tue, 18 Aug 2026 12:50:00 GMT"}};
      return answer;
    });
  }
};

Pilot& pilot() {
  static Pilot made;
  return made;
}

// A home with the pilot and the fixture universe; nothing looked up yet.
struct FreshHome {
  testing::TempHome home;
  explicit FreshHome(Pilot& p) {
    core::config_reload();
    testing::write_pilots(home, {testing::signed_in_pilot(PILOT, "Ava", testing::all_sso_scopes())});
    (void)testing::install_fixture_universe(core::universe_db_path());
    (void)core::settings_put_json(core::app_db_path(), "trader_fees", {{"broker_pct", 1.5}, {"sales_tax_pct", 3.375}});
    // Fuzzwork's answers are kept five minutes process-wide, the asset pages 50 minutes.
    p.clock.advance(std::chrono::hours(1));
  }
};

std::string view() { return app::render_pilot_tab_panel(PILOT, "Assets", "/assets", app::read_pilot_assets_tab); }

void BM_ParseAndWalk(benchmark::State& state) {
  Pilot& p = pilot();
  core::EsiListReader reader;
  std::vector<domain::EsiAsset> page_rows;
  size_t places = 0;
  for (auto _ : state) {
    std::vector<domain::EsiAsset> assets;
    for (const std::string& page : p.pages) {
      (void)core::read_esi_page_rows<domain::EsiAsset>(reader, page, domain::read_esi_asset, page_rows);
      assets.insert(assets.end(), page_rows.begin(), page_rows.end());
    }
    places = domain::root_asset_locations(assets).size();
  }
  state.counters["places"] = static_cast<double>(places);
}
BENCHMARK(BM_ParseAndWalk)->Unit(benchmark::kMillisecond);

void BM_AssetsTabCold(benchmark::State& state) {
  Pilot& p = pilot();
  size_t requests = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto fresh = std::make_unique<FreshHome>(p);
    p.fake.clear_requests();
    state.ResumeTiming();
    benchmark::DoNotOptimize(view());
    state.PauseTiming();
    requests = p.fake.requests().size();
    fresh.reset();
    state.ResumeTiming();
  }
  state.counters["requests_per_view"] = static_cast<double>(requests);
}
BENCHMARK(BM_AssetsTabCold)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AssetsTabWarm(benchmark::State& state) {
  Pilot& p = pilot();
  FreshHome fresh(p);
  std::string first = view();
  if (first.find("<h3>") == std::string::npos) state.SkipWithError("the tab drew no place");
  p.fake.clear_requests();
  size_t views = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(view());
    ++views;
  }
  state.counters["requests_per_view"] = static_cast<double>(p.fake.requests().size()) / static_cast<double>(views);
}
BENCHMARK(BM_AssetsTabWarm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
