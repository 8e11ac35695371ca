/*
 * Quotes one item at every trade hub in parallel and gathers the answers in hub order. Each hub
 * with a known region becomes a job with its own result field; its worker fetches the region's
 * orders, adds the cached or fetched history, and reduces both to a quote for the station. When
 * the orders can't be had, the quote is built from history alone and Fuzzwork's prices are laid
 * over it. A failure therefore costs at most its own hub's row.
 */
#include "app/market/hub_quote_fetch.hpp"

#include <fmt/format.h>

#include "app/market/shared_workers.hpp"
#include "app/readmodel/fuzzwork_aggregates.hpp"
#include "core/esi/static_cache.hpp"
#include "core/log.hpp"

namespace brelvix::app {

// The prefix differs from the `history:` keys of `market_history_key`, so the two kinds of entry
// keep separate lifetimes in the same cache.
std::string hub_history_key(int64_t region_id, int64_t type_id) {
  return fmt::format("hubhist:{}:{}", region_id, type_id);
}

std::expected<std::vector<HubQuoteResult>, std::string> run_hub_quote_workers(
    const std::unordered_map<int64_t, int64_t>& station_regions, const core::EsiClient& client, int64_t type_id) {
  struct Job {
    domain::HubStation hub;
    int64_t region_id;
    std::optional<HubQuoteResult> result;  // written by its worker only
  };
  // Filled before any thread starts and not resized afterwards, so the workers' references into it
  // stay valid. Each index belongs to one worker, which is why the results need no lock.
  std::vector<Job> jobs;
  for (domain::HubStation& hub : domain::trade_hub_list()) {
    auto region = station_regions.find(hub.station_id);
    if (region != station_regions.end()) jobs.push_back({std::move(hub), region->second, std::nullopt});
  }
  // As many threads as hubs: every hub is asked at the same time.
  auto ran = run_shared_workers(jobs.size(), jobs.size(), [&]() -> IndexWork {
    return [&](size_t index) {
      Job& job = jobs[index];
      // An exception is stopped here so that it ends one hub's job and not the whole run.
      try {
        job.result = fetch_hub_type_orders(job.hub, client, job.region_id, type_id);
      } catch (const std::exception& error) {
        // The hub's row is left out; the others still show.
        core::log("brelvix::market")->warn("{} quote for {}: {}", job.hub.name, type_id, error.what());
      }
    };
  });
  if (!ran) return std::unexpected(ran.error());
  std::vector<HubQuoteResult> results;
  // Walks the jobs, not the order in which they finished: if the third of five hubs threw, the
  // other four come out in hub order.
  for (Job& job : jobs) {
    if (job.result) results.push_back(std::move(*job.result));
  }
  return results;
}

HubQuoteResult fetch_hub_type_orders(const domain::HubStation& hub, const core::EsiClient& client, int64_t region_id,
                                     int64_t type_id) {
  // Every page: a busy type's cheapest sell at the hub can sit on any of them.
  auto body = client.get_all_pages_json(fmt::format("/markets/{}/orders", region_id),
                                        {{"type_id", std::to_string(type_id)}, {"order_type", "all"}});
  std::vector<domain::HubOrderRow> orders;
  bool used_fallback = false;
  if (body) {
    orders = domain::read_hub_order_rows(*body);
  } else {
    core::log("brelvix::market")->warn("{} orders for {}: {}", hub.name, type_id, body.error().display_text());
    used_fallback = true;
  }
  // Fetched even when the orders failed, since the history part of the quote doesn't depend on
  // them.
  std::vector<domain::HubHistoryDay> history = fetch_hub_history(client, region_id, type_id);
  HubQuoteResult result{domain::summarize_hub_quote(hub.station_id, hub.name, orders, history, HUB_QUOTE_DAYS),
                        used_fallback};
  // Has to follow the summary: it overwrites prices in the finished quote, which was built from an
  // empty order list.
  if (used_fallback) read_fuzzwork_hub_quote(result.quote, type_id);
  return result;
}

std::vector<domain::HubHistoryDay> fetch_hub_history(const core::EsiClient& client, int64_t region_id,
                                                     int64_t type_id) {
  const core::StaticCacheDb cache = core::open_static_cache();
  const std::string key = hub_history_key(region_id, type_id);
  // Both the lookup and the entry inside it must hold a value; otherwise ESI is asked.
  if (auto cached = core::ttl_get(cache, key); cached && *cached) return domain::read_hub_history_days(**cached);
  auto body = client.get_json(fmt::format("/markets/{}/history", region_id), {{"type_id", std::to_string(type_id)}});
  if (!body) return {};
  (void)core::ttl_put(cache, key, *body, HUB_HISTORY_TTL_SECONDS);
  return domain::read_hub_history_days(*body);
}

void read_fuzzwork_hub_quote(domain::HubQuote& quote, int64_t type_id) {
  const int64_t types[] = {type_id};
  std::optional<HubAggregates> aggregates = fuzzwork_aggregates(quote.station_id, types);
  if (!aggregates) return;
  auto entry = aggregates->find(type_id);
  if (entry == aggregates->end()) return;
  // Each side is replaced on its own: with sell orders but no buy orders, the sell price is set
  // and the buy stays as the summary left it.
  if (auto sell = lowest_sell(entry->second)) quote.sell = sell;
  if (auto buy = highest_buy(entry->second)) quote.buy = buy;
}

}  // namespace brelvix::app
