// The chain map as the player refreshes it: a warm /map?sys= render on the full-size synthetic
// universe (the static-data import's benchmark archive) with a 15-system chain of 20 live links
// and 4 k-space exits, 100,000 jumps rows and the ship types kept; and the d-scan section over
// five saved scans of 500 lines.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "app/chain/chain_map_page.hpp"
#include "app/chain/dscan_section.hpp"
#include "app/chain/signature_paste.hpp"
#include "app/live/dscan_store.hpp"
#include "app/live/star_map_build.hpp"
#include "app/live/wh_link_store.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/esi/static_cache.hpp"
#include "core/sde/universe_db.hpp"
#include "support/fake_service.hpp"
#include "support/loopback_home.hpp"
#include "support/synthetic_universe.hpp"

namespace {

using namespace brelvix;

// Two Google Benchmark cases time the HTML rendering of a chain map page and of a d-scan section.
// Both get their data from one Fixture, built the first time a benchmark body asks for it, which
// installs a universe, derives a star map from it and writes links, jumps and signatures to the
// app database. A failure along the way is kept as text, and each benchmark checks that text first
// and skips itself. The d-scan case adds its own scans to the same database before its timed loop.
constexpr int64_t JUMPS_ROWS = 100'000;
// Sets both the type answers faked from id 580 up and the range fill_jumps draws ships from, so
// every ship in a jump row has an answer.
constexpr int SHIP_TYPES = 40;
constexpr int DSCAN_LINES = 500;

struct Fixture : testing::LoopbackHome {
  std::shared_ptr<const domain::StarMap> map;
  app::LiveStateHolder live;
  app::ChainSources sources;
  int64_t focus = 0;
  // Empty means the fixture is ready to use; otherwise it holds the reason setup stopped.
  std::string error;

  // The order matters: the map is built from the installed universe, and build_chain needs the
  // map, the database path in sources and the faked answers.
  Fixture() {
    if (auto installed = testing::install_synthetic_universe(core::universe_db_path()); !installed) {
      error = installed.error();
      return;
    }
    auto built = app::build_star_map(core::universe_db_path());
    if (!built) {
      error = "the star map didn't build";
      return;
    }
    map = std::make_shared<const domain::StarMap>(std::move(*built));
    // The lambda keeps this and the sources keep a pointer to live, so the fixture must stay at
    // one address for as long as the sources are used.
    sources = {core::app_db_path(), [this] { return map; }, &live};
    live.ensure(sources.app_db);
    fake.on("GET", "/v2/public/signatures", testing::json_answer("[]"));
    for (int i = 0; i < SHIP_TYPES; ++i) {
      fake.on("GET", fmt::format("/universe/types/{}", 580 + i),
              testing::json_answer(fmt::format(R"({{"name":"Ship {}","mass":{}}})", i, 1e6 * (i + 1))));
    }
    if (!build_chain()) error = "the synthetic universe has too few systems of a kind";
  }

  // 11 wormhole systems in a tree with 6 links more between them, and 4 high-sec exits.
  bool build_chain() {
    std::vector<int64_t> wormholes;
    std::vector<int64_t> highsec;
    for (const auto& [id, system] : map->systems) {
      if (domain::is_wormhole_system(system)) wormholes.push_back(id);
      if (!system.wh_class && system.security >= 0.5) highsec.push_back(id);
    }
    // Sorting makes the picks by index below independent of the order in which the map yields its
    // systems.
    std::ranges::sort(wormholes);
    std::ranges::sort(highsec);
    // The highest indexes used below are wormholes[10] and highsec[3].
    if (wormholes.size() < 11 || highsec.size() < 4) return false;
    double now = base::unix_now();
    std::vector<domain::WhLink> links;
    // Takes the ends from link_key, not from the argument order. An age of 3600 gives a link first
    // seen an hour ago and last seen half an hour ago.
    auto add = [&](int64_t one, int64_t other, double age) {
      domain::WhLink link;
      domain::LinkKey key = domain::link_key(one, other);
      link.a = key.a;
      link.b = key.b;
      link.kind = "wormhole";
      link.first_seen = now - age;
      link.last_seen = now - age / 2;
      links.push_back(link);
    };
    // Parents are numbered as in a binary heap: system 10 hangs from 4, 4 from 1 and 1 from 0.
    for (int i = 1; i < 11; ++i) add(wormholes[static_cast<size_t>(i)], wormholes[static_cast<size_t>((i - 1) / 2)], 600.0 * i);
    // Systems 7 to 10 have no children in the tree, so the exits sit at its ends, the last one on
    // the focus system.
    for (int i = 0; i < 4; ++i) add(highsec[static_cast<size_t>(i)], wormholes[static_cast<size_t>(7 + i)], 3600.0 + i);
    for (int i = 0; i < 6; ++i) add(wormholes[static_cast<size_t>(i)], wormholes[static_cast<size_t>(10 - i)], 7200.0 + i);
    for (const domain::WhLink& link : links) {
      if (!app::save_wh_link(sources.app_db, link)) return false;
    }
    focus = wormholes[10];
    fill_jumps(links, now);
    std::string scanner;
    for (int i = 0; i < 12; ++i) {
      // The first line starts with ABC-000 and is a Wormhole, the next is BCD-001, a Data Site,
      // and the third has an empty group; the pattern then repeats.
      scanner += fmt::format("{}{}{}-{:03d}\tCosmic Signature\t{}\t\t100,0%\t1 AU\n", char('A' + i), char('B' + i),
                             char('C' + i), i, i % 3 == 0 ? "Wormhole" : i % 3 == 1 ? "Data Site" : "");
    }
    if (!app::paste_signatures(sources, focus, scanner, now)) return false;
    // A pilot in the focus system, one at an exit.
    {
      auto locked = live.lock();
      for (auto [id, system] : {std::pair{90000001, focus}, std::pair{90000002, highsec[0]}}) {
        app::PilotPresence& presence = locked.state->presence[id];
        presence.name = fmt::format("Pilot {}", id);
        presence.online = true;
        presence.location = app::PilotLocation{now, system, 585, false};
      }
    }
    return true;
  }

  // A month of jumps among the universe's systems, one in fifty through one of the links.
  void fill_jumps(const std::vector<domain::WhLink>& links, double now) {
    auto db = core::open_app_db(sources.app_db);
    if (!db) return;
    std::vector<int64_t> ids;
    for (const auto& [id, system] : map->systems) ids.push_back(id);
    std::ranges::sort(ids);
    // The fixed seed repeats the same draws on every run, so timings compare like with like.
    std::mt19937_64 random(7);
    const char* kinds[] = {"gate", "gate", "gate", "wormhole", "unconfirmed", "skip"};
    // One transaction around all the inserts; without it SQLite would commit each row separately.
    db->exec("BEGIN");
    // No columns are named, so the values must match the table's columns in number and order.
    SQLite::Statement insert(*db, "INSERT INTO jumps VALUES (?1,?2,?3,?4,?5,?6)");
    for (int64_t i = 0; i < JUMPS_ROWS; ++i) {
      int64_t from = ids[random() % ids.size()];
      int64_t to = ids[random() % ids.size()];
      if (random() % 50 == 0) {
        const domain::WhLink& link = links[random() % links.size()];
        from = link.a;
        to = link.b;
      }
      insert.reset();
      // Spreads the rows evenly over 30 days, oldest first, one every 25.92 seconds.
      insert.bind(1, now - 2592000 + static_cast<double>(i) * 2592000 / static_cast<double>(JUMPS_ROWS));
      insert.bind(2, static_cast<int64_t>(90000000 + random() % 30));
      insert.bind(3, from);
      insert.bind(4, to);
      // Gate fills three of the six slots, so about half the rows get it. The draw ignores whether
      // the row follows a link.
      insert.bind(5, kinds[random() % 6]);
      insert.bind(6, static_cast<int64_t>(580 + random() % SHIP_TYPES));
      insert.exec();
    }
    db->exec("COMMIT");
  }
};

Fixture& fixture() {
  static Fixture made;
  return made;
}

void BM_ChainMapPageWarm(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  std::string html = app::render_chain_map_page(f.sources, f.focus);  // fills the caches
  // Drops the requests of the first render, so the counter below covers the timed renders alone.
  f.fake.clear_requests();
  for (auto _ : state) {
    html = app::render_chain_map_page(f.sources, f.focus);
    benchmark::DoNotOptimize(html);
  }
  state.counters["html_kib"] = static_cast<double>(html.size()) / 1024;
  state.counters["requests"] = static_cast<double>(f.fake.requests().size()) / static_cast<double>(state.iterations());
  // A fixed figure, 11 wormhole systems plus 4 exits, not read from the page.
  state.counters["systems"] = 15;
  state.counters["links"] = 20;
}
BENCHMARK(BM_ChainMapPageWarm)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_DscanSection(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  constexpr int64_t SYSTEM = 31999999;
  // The library may call this function several times while it settles on an iteration count; the
  // static stores the scans once, and a failure also sticks.
  static bool stored = [&f] {
    auto universe = core::open_universe_db_read_only(core::universe_db_path());
    if (!universe) return false;
    std::vector<std::pair<int64_t, std::string>> types;
    // The ordering keeps the seeded picks below on the same types for the same universe.
    SQLite::Statement query(**universe, "SELECT id, name FROM type_info ORDER BY id LIMIT 2000");
    while (query.executeStep()) types.emplace_back(query.getColumn(0).getInt64(), query.getColumn(1).getString());
    if (types.empty()) return false;
    std::mt19937_64 random(11);
    double now = base::unix_now();
    for (int scan = 0; scan < 5; ++scan) {
      std::string text;
      for (int line = 0; line < DSCAN_LINES; ++line) {
        const auto& [id, name] = types[random() % types.size()];
        text += fmt::format("{}\tObject {}\t{}\t{} km\n", id, line, name, static_cast<int>(random() % 40000));
      }
      // Scans go in oldest first, from 3000 seconds old down to 600.
      if (!app::store_dscan(f.sources.app_db, SYSTEM, text, now - 600.0 * (5 - scan))) return false;
    }
    return true;
  }();
  if (!stored) {
    state.SkipWithError("the scans could not be stored");
    return;
  }
  std::string out;
  for (auto _ : state) {
    out.clear();
    app::render_dscan_section(out, SYSTEM, f.sources.app_db);
    benchmark::DoNotOptimize(out);
  }
  state.counters["scans"] = 5;
  state.counters["lines"] = DSCAN_LINES;
}
BENCHMARK(BM_DscanSection)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
