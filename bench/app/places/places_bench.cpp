// The Places page and the Item search on the full-size synthetic universe (the static-data
// import's benchmark archive), against a loopback fake ESI:
// - the Places page for 10 pilots with 10 jump clones each, 100 saved places and 10,000
//   recorded ganks, the main pilot located so that every row gets its route note;
// - the Item search over 10 pilots with 20,000 stacks each (20 pages), once for a name in
//   every hangar (the search stops at 40 rows) and once for a name in none (every pilot read).
// Reports the requests each view sends.
#include <string>
#include <utility>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/live/live_state.hpp"
#include "app/places/item_search.hpp"
#include "app/places/places_page.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/sde/universe_db.hpp"
#include "core/settings.hpp"
#include "support/fake_service.hpp"
#include "support/loopback_home.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/synthetic_universe.hpp"

namespace {

using namespace brelvix;
using nlohmann::json;

// Clones and saved places together need 10 * 10 + 100 = 200 stations. Each hangar fills 20,000 /
// 1,000 = 20 pages.
constexpr int PILOTS = 10;
constexpr int CLONES = 10;
constexpr int SAVED = 100;
constexpr int GANKS = 10000;
constexpr int STACKS = 20000;
constexpr int STACKS_PER_PAGE = 1000;
constexpr int64_t FIRST_PILOT = 90000001;

// Picks stations evenly over the id order instead of the first ones: with 1,000 stations and a
// count of 200 it takes every fifth. With fewer stations than the count some repeat, and an empty
// table gives an empty list. Each pair is the station id and its system id.
std::vector<std::pair<int64_t, int64_t>> stations_of(SQLite::Database& db, int count) {
  std::vector<std::pair<int64_t, int64_t>> stations;
  SQLite::Statement query(db, "SELECT id, system_id FROM npc_stations ORDER BY id");
  std::vector<std::pair<int64_t, int64_t>> all;
  while (query.executeStep()) all.emplace_back(query.getColumn(0).getInt64(), query.getColumn(1).getInt64());
  for (int i = 0; i < count && !all.empty(); ++i) stations.push_back(all[static_cast<size_t>(i) * all.size() / count]);
  return stations;
}

std::vector<int64_t> market_type_ids(SQLite::Database& db) {
  std::vector<int64_t> ids;
  SQLite::Statement query(db, "SELECT id FROM market_types ORDER BY id");
  while (query.executeStep()) ids.push_back(query.getColumn(0).getInt64());
  return ids;
}

// The base class brings the home and the fake service, both ready before this constructor's body
// runs. The steps build on each other: the universe gives the stations and types from which
// clones, hangars, saved places and ganks are made.
struct Universe : testing::LoopbackHome {
  // Set when the set-up stopped early. The rest is then missing, so each benchmark checks it
  // before drawing anything.
  std::string error;
  std::string common_name;  // a part of many names, in every hangar

  Universe() {
    if (auto installed = testing::install_synthetic_universe(core::universe_db_path()); !installed) {
      error = installed.error();
      return;
    }
    SQLite::Database db(core::universe_db_path().string(), SQLite::OPEN_READONLY);
    auto stations = stations_of(db, PILOTS * CLONES + SAVED);
    std::vector<int64_t> types = market_type_ids(db);
    // The code below indexes stations up to 199 and takes remainders by the number of types, which
    // must not be zero.
    if (stations.size() < PILOTS * CLONES + SAVED || types.empty()) {
      error = "the universe has too few stations or types";
      return;
    }
    // A part of a name that at least 40 of the hangars' types carry.
    for (const char* part : {"Item", "er", "an", "in", "on"}) {
      // Tries the parts in order and keeps the first that fits at least 40 names. SQLite's LIKE
      // ignores ASCII case, so "Item" also matches the lowered names. If no part fits, the common
      // name stays empty.
      SQLite::Statement count(db, "SELECT COUNT(*) FROM market_types WHERE lower(name) LIKE ?1");
      count.bind(1, fmt::format("%{}%", part));
      if (count.executeStep() && count.getColumn(0).getInt() >= 40) {
        common_name = part;
        break;
      }
    }

    std::vector<core::Character> pilots;
    for (int p = 0; p < PILOTS; ++p) {
      int64_t id = FIRST_PILOT + p;
      pilots.push_back(testing::signed_in_pilot(id, fmt::format("Pilot {}", p), testing::all_sso_scopes()));
      json clones = {{"home_location", {{"location_id", stations[static_cast<size_t>(p * CLONES)].first}}}, {"jump_clones", json::array()}};
      // Each pilot gets a block of ten stations: pilot 3 has stations 30 to 39. The home clone
      // shares the first of them.
      for (int c = 0; c < CLONES; ++c) clones["jump_clones"].push_back({{"location_id", stations[static_cast<size_t>(p * CLONES + c)].first}});
      fake.on("GET", fmt::format("/characters/{}/clones", id), testing::json_answer(clones.dump()));
      std::vector<std::string> pages;
      json page = json::array();
      for (int s = 0; s < STACKS; ++s) {
        // Multiplying the pilot id by 100,000 leaves room for the 20,000 stack numbers, so item
        // ids never collide between pilots. The types are taken in turn from the start of the
        // list, so the hangars are alike, and a list of up to 20,000 types is wholly in each.
        page.push_back({{"item_id", id * 100000 + s}, {"type_id", types[static_cast<size_t>(s) % types.size()]},
                        {"location_id", stations[0].first}, {"quantity", 1 + s % 7}});
        // Takes the full page and leaves an empty one in its place. Pages are stored only when
        // full, so STACKS must stay a multiple of STACKS_PER_PAGE or the last stacks would be
        // lost.
        if (page.size() == STACKS_PER_PAGE) pages.push_back(std::exchange(page, json::array()).dump());
      }
      fake.on_pages("GET", fmt::format("/characters/{}/assets", id), pages);
    }
    testing::write_pilots(home, pilots);
    fake.on("POST", "/universe/names", testing::json_answer("[]"));

    json saved = json::array();
    for (int s = 0; s < SAVED; ++s) {
      // Saved places start after the 100 clone stations, at index 100. The seven groups get 14 or
      // 15 places each.
      auto [station, system] = stations[static_cast<size_t>(PILOTS * CLONES + s)];
      saved.push_back({{"name", fmt::format("Saved {}", s)}, {"location_id", station}, {"system_id", system},
                       {"group", fmt::format("Group {}", s % 7)}});
    }
    (void)core::pref_put("bookmarks", saved);
    auto app = core::open_app_db(core::app_db_path());
    if (!app) {
      error = app.error();
      return;
    }
    // One transaction for the 10,000 rows, to avoid a commit for each of them.
    SQLite::Transaction batch(*app);
    // There is no column list, so the values must match the table's columns in number and order.
    SQLite::Statement insert(*app, "INSERT INTO gank_kills VALUES (?1, '2026-08-18T10:00:00Z', ?2, 1, '[]')");
    for (int g = 0; g < GANKS; ++g) {
      insert.bind(1, int64_t{g} + 1);
      // Goes round the 200 stations, 50 kills for each, so the ganks fall in the systems of the
      // clones and saved places. Stations in one system add up.
      insert.bind(2, stations[static_cast<size_t>(g) % stations.size()].second);
      insert.exec();
      insert.reset();
    }
    batch.commit();
    // The lock is held until the constructor ends. The state has to be created before presence can
    // be written into it.
    auto live = app::process_live_state().lock();
    live.state.emplace();
    // Only the first pilot gets a presence, in the system of the first station, which is also his
    // home clone's.
    live.state->presence[FIRST_PILOT] = app::PilotPresence{.name = "Pilot 0", .error = "",
                                                           .location = app::PilotLocation{.system_id = stations[0].second},
                                                           .online = true};
  }
};

Universe& universe() {
  static Universe made;
  return made;
}

void BM_PlacesPage(benchmark::State& state) {
  Universe& u = universe();
  if (!u.error.empty()) {
    state.SkipWithError(u.error.c_str());
    return;
  }
  u.fake.clear_requests();
  size_t views = 0;
  size_t notes = 0;
  for (auto _ : state) {
    std::string html = app::render_places_page();
    // Set back for each view, so the counter shows the rows of the last page and not a sum.
    // Counting the notes is part of the timed loop.
    notes = 0;
    for (size_t at = html.find(" jumps · "); at != std::string::npos; at = html.find(" jumps · ", at + 1)) ++notes;
    ++views;
  }
  state.counters["rows_with_route"] = static_cast<double>(notes);
  // An average over all views: if only the first one sent 20 requests and 100 were drawn, it would
  // read 0.2.
  state.counters["requests_per_view"] = static_cast<double>(u.fake.requests().size()) / static_cast<double>(views);
}
BENCHMARK(BM_PlacesPage)->Unit(benchmark::kMillisecond);

// Both searches share this body and differ only in the text searched for, so their times can be
// compared directly.
void item_search(benchmark::State& state, bool everywhere) {
  Universe& u = universe();
  if (!u.error.empty()) {
    state.SkipWithError(u.error.c_str());
    return;
  }
  const std::string q = everywhere ? u.common_name : std::string("no such item anywhere");
  u.fake.clear_requests();
  size_t views = 0;
  size_t rows = 0;
  for (auto _ : state) {
    std::string html = app::render_item_search(q);
    rows = 0;
    // Pilots are named "Pilot 0" to "Pilot 9", so a table row that opens with that word is a
    // hangar hit. A change to the row's markup or to the names would make this count 0.
    for (size_t at = html.find("<tr><td>Pilot "); at != std::string::npos; at = html.find("<tr><td>Pilot ", at + 1)) ++rows;
    ++views;
  }
  state.counters["hangar_rows"] = static_cast<double>(rows);
  state.counters["requests_per_view"] = static_cast<double>(u.fake.requests().size()) / static_cast<double>(views);
}
// BENCHMARK registers a function that takes only the state, so each case needs its own wrapper.
void BM_ItemSearchFortyRowStop(benchmark::State& state) { item_search(state, true); }
void BM_ItemSearchEveryPilot(benchmark::State& state) { item_search(state, false); }
BENCHMARK(BM_ItemSearchFortyRowStop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemSearchEveryPilot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
