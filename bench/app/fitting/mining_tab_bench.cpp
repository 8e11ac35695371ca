// The Mining tab as its page reloads itself: a warm render of class "all" over 15 mining hulls
// whose lists and 100 killmails each are all cached (50 PvP and 50 PvE losses in a few fits), so
// nothing is asked of zKillboard or ESI. Counts the SQLite connections one render opens.
#include <benchmark/benchmark.h>

#include <cstdint>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/fitting/mining_tab.hpp"
#include "core/app_db.hpp"
#include "core/esi/killmail_fetch.hpp"
#include "core/esi/static_cache.hpp"
#include "core/sde/universe_db.hpp"
#include "support/fixture_universe.hpp"
#include "support/loopback_home.hpp"

namespace {

using namespace brelvix;
using nlohmann::json;
namespace fx = testing::fixture;

constexpr int HULLS = 15, LOSSES_PER_HULL = 100;
constexpr int64_t EXTRA_BARGES_FROM = 9'000'000;

// The fixture's six mining hulls and nine more barges made from its Retriever.
std::vector<int64_t> add_mining_hulls() {
  // Opened without OPEN_CREATE, so this throws if the fixture universe hasn't been installed yet.
  SQLite::Database db(core::universe_db_path().string(), SQLite::OPEN_READWRITE);
  std::vector<int64_t> hulls = {fx::VENTURE, fx::PROSPECT, fx::RETRIEVER, fx::HULK, fx::PORPOISE, fx::ORCA};
  // Six hulls are listed already, so ids 9,000,000 to 9,000,008 fill the list up to 15.
  for (int64_t id = EXTRA_BARGES_FROM; hulls.size() < HULLS; ++id) {
    // The numbered placeholder {0} is used twice, as the new id and as a suffix on the name, so
    // each copy can be told apart. The other columns are taken over as they are, which keeps the
    // copy in the Retriever's group and category.
    db.exec(fmt::format("INSERT INTO type_info SELECT {0}, name || ' {0}', group_id, group_name, category_id, category_name, "
                        "meta_group, portion, volume, market FROM type_info WHERE id = {1}",
                        id, fx::RETRIEVER));
    db.exec(fmt::format("INSERT INTO type_attrs SELECT {}, attr_id, value FROM type_attrs WHERE type_id = {}", id,
                        fx::RETRIEVER));
    hulls.push_back(id);
  }
  return hulls;
}

// The first module follows variant % 3 and the second its parity, so the fits repeat every six
// losses. Variant 3 gives a strip miner and a miner, variant 5 an ice harvester and a miner.
// Variants 1 and 4 both give two miners, which leaves five different fits.
json killmail_items(int variant) {
  json items = json::array();
  int64_t module = variant % 3 == 0 ? fx::STRIP_MINER : variant % 3 == 1 ? fx::MINER : fx::ICE_HARVESTER;
  items.push_back({{"item_type_id", module}, {"flag", 27}, {"quantity_destroyed", 1}});
  items.push_back({{"item_type_id", variant % 2 ? fx::MINER : module}, {"flag", 28}, {"quantity_dropped", 1}});
  items.push_back({{"item_type_id", fx::MINING_DRONE}, {"flag", 87}, {"quantity_destroyed", 5}});
  items.push_back({{"item_type_id", fx::VELDSPAR_CRYSTAL}, {"flag", 5}, {"quantity_dropped", 3}});
  return items;
}

// Stores both halves a render needs: one list of losses per hull, and the killmails those lists
// point to. The killmails are gathered first and written in one call at the end.
void cache_losses(const std::vector<int64_t>& hulls) {
  const core::StaticCacheDb cache = core::open_static_cache();
  core::StaticCachePairs killmails;
  for (int64_t hull : hulls) {
    json list = json::array();
    for (int n = 0; n < LOSSES_PER_HULL; ++n) {
      // Leaves each hull a block of 1,000 ids, so hulls never share a killmail. Hull 9,000,000
      // gets 9,000,000,001 to 9,000,000,100, which no longer fits in 32 bits.
      int64_t id = hull * 1000 + n + 1;
      // The id in hexadecimal, padded with zeros to 40 digits. The list entry and the killmail's
      // cache path must carry the same hash, or the cached killmail wouldn't be found from the
      // list.
      std::string hash = fmt::format("{:040x}", id);
      list.push_back({{"killmail_id", id}, {"zkb", {{"hash", hash}, {"npc", n % 2 == 0}, {"totalValue", 1e6 * n}}}});
      // The day wraps at 28 to stay a valid date: n = 27 gives the 28th and n = 28 the 1st again.
      killmails.emplace_back(core::killmail_path(id, hash),
                             json{{"killmail_id", id},
                                  {"killmail_time", fmt::format("2026-12-{:02}T10:00:00Z", 1 + n % 28)},
                                  {"victim", {{"ship_type_id", hull}, {"items", killmail_items(n)}}}});
    }
    (void)core::ttl_put(cache, fmt::format("zkill:losses:{}", hull), list, 1e9);
  }
  (void)core::static_put_many(cache, killmails);
}

void BM_WarmMiningRender(benchmark::State& state) {
  // A local, not a static: the framework may call this function several times while it settles on
  // an iteration count, and each call then sets up a home of its own.
  testing::LoopbackHome loopback;
  if (auto installed = testing::install_fixture_universe(core::universe_db_path()); !installed) {
    state.SkipWithError(installed.error().c_str());
    return;
  }
  std::vector<int64_t> hulls = add_mining_hulls();
  cache_losses(hulls);
  const app::QueryMap query = {{"tab", "mining"}, {"kind", "ore"}, {"class", "all"}};
  // This untimed render warms what the timed ones rely on, and its page shows whether the setup
  // worked.
  std::string first = app::render_mining_tab(query);
  // Both checks are needed. The first finds a page still waiting for losses, the second a page
  // without any table row, which would be quick to render and give a meaningless time.
  if (first.find("Reading recent losses") != std::string::npos || first.find("<tr><td><b>") == std::string::npos) {
    state.SkipWithError("the losses aren't all cached");
    return;
  }
  // These totals only grow, so they are read after the first render and subtracted later. The
  // connections opened by the setup are thereby left out.
  uint64_t static_before = core::static_cache_connections(), app_before = core::app_db_opens();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string html = app::render_mining_tab(query);
    bytes = html.size();
    benchmark::DoNotOptimize(html);
  }
  // Turns totals into averages: 30 connections opened over 10 iterations would be reported as 3
  // per render.
  double renders = static_cast<double>(state.iterations());
  state.counters["cache_connections_per_render"] =
      static_cast<double>(core::static_cache_connections() - static_before) / renders;
  state.counters["app_db_opens_per_render"] = static_cast<double>(core::app_db_opens() - app_before) / renders;
  state.counters["page_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WarmMiningRender)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
