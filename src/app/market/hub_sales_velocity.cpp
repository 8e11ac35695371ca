/*
 * Spreads a list of types over worker threads, turns each type's history into 30-day statistics
 * and hands them to a callback. `fetch_hub_sales_velocity` supplies a callback that collects them
 * into a map for the home hub's region. The callback runs on several threads at once, so it guards
 * its own shared data.
 */
#include "app/market/hub_sales_velocity.hpp"

#include <mutex>
#include <vector>

#include <fmt/format.h>

#include "app/market/market_fetch.hpp"
#include "app/market/shared_workers.hpp"
#include "app/prefs/core_prefs.hpp"
#include "core/app_db.hpp"
#include "core/esi/esi_client.hpp"
#include "core/esi/static_cache.hpp"

namespace brelvix::app {

std::expected<void, std::string> run_velocity_workers(std::span<const int64_t> type_ids, int64_t region_id,
                                                      const HistoryTaker& take) {
  // The cache handle is only its path: one serves every worker, each operation connecting anew.
  const core::StaticCacheDb cache = core::open_static_cache();
  auto setup = [&]() -> IndexWork {
    auto client = core::EsiClient::anonymous();
    // Empty work makes this worker take no index, leaving the list to the others.
    if (!client) return {};
    // The date is taken once per worker, so all the types it handles are measured against the same
    // window even if midnight passes.
    return [&, client = std::move(*client), today = domain::today_utc_date()](size_t index) {
      std::vector<domain::MarketHistoryDay> days = fetch_market_history(cache, client, region_id, type_ids[index]);
      take(index, domain::summarize_market_history(days, VELOCITY_DAYS, today));
    };
  };
  return run_shared_workers(VELOCITY_WORKERS, type_ids.size(), setup);
}

std::expected<SalesVelocity, std::string> fetch_hub_sales_velocity(std::span<const int64_t> type_ids,
                                                                   const ProgressText& progress) {
  const domain::TradeHub& hub = market_hub_from_db(core::app_db_path());
  std::mutex results_mutex;
  SalesVelocity results;
  auto ran = run_velocity_workers(type_ids, hub.region_id, [&](size_t index, std::optional<domain::HistoryStats> stats) {
    if (stats) {
      // Held for the insertion alone, so `progress` runs unlocked and may be called by two workers
      // at once.
      std::lock_guard lock(results_mutex);
      results.insert_or_assign(type_ids[index], *stats);
    }
    // `index` is the place in the list, not a count of finished types: 120 types report 0, 50 and
    // 100, possibly out of order.
    if (index % VELOCITY_PROGRESS_EVERY == 0) {
      progress(fmt::format("Checking how fast items sell in {}… {} / {}", hub.name, index, type_ids.size()));
    }
  });
  if (!ran) return std::unexpected(ran.error());
  return results;
}

}  // namespace brelvix::app
