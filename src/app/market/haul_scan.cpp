/*
 * Looks for items that pay to buy at another trade hub and courier to the home hub. run_haul_scan
 * takes the busiest items from the cached market history, prices them at home, then goes through
 * the other hubs and sorts what pays by profit. If the cache is empty and there is a pilot, it
 * starts the flip scan and waits for the history to appear. haul_scan_thread_main runs all this
 * and puts the outcome in the slot behind lock_haul_scan, which also carries the status texts.
 */
#include "app/jobs/esi_reruns.hpp"
#include "app/market/haul_scan.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/market/cached_market_history.hpp"
#include "app/market/flip_scan.hpp"
#include "app/market/item_volumes.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/prefs/industry_prefs.hpp"
#include "app/readmodel/fuzzwork_aggregates.hpp"
#include "app/readmodel/jump_walks.hpp"
#include "app/readmodel/trader_fees_for_db.hpp"
#include "base/clock.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/log.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/market/market_numbers.hpp"

namespace brelvix::app {
namespace {

bool any_pilot() {
  auto store = core::load_character_store();
  return store && !store->list().empty();
}

// The cached history of the home region. With none cached and a pilot to run it, the flip
// scan is started once and the cache asked again every poll until the limit.
std::vector<HistorySummary> wait_for_history(const domain::TradeHub& home) {
  const auto started = base::clock().monotonic_now();
  bool flip_scan_started = false;
  while (true) {
    std::vector<HistorySummary> history = read_cached_market_history(home);
    // Without a pilot the wait ends at once. An empty list is the signal for giving up, which
    // run_haul_scan turns into its error text.
    if (!history.empty() || !any_pilot()) return history;
    // Tested after the cache has been read, so history that arrived during the last sleep is still
    // used.
    if (base::clock().monotonic_now() - started >= HAUL_HISTORY_WAIT_LIMIT) return history;
    // The flag limits this to one start per wait, so a flip scan that ends without filling the
    // cache isn't started again at every poll.
    if (!flip_scan_started) {
      start_flip_scan();
      flip_scan_started = true;
    }
    set_haul_scan_status(fmt::format("Waiting for the Flip finder scan to cache {} market history…", home.name));
    base::clock().sleep_for(HAUL_HISTORY_POLL);
  }
}

// The items that trade enough to haul, most ISK a day first, at most HAUL_MAX_ITEMS; ties
// keep the cache's order.
std::vector<HistorySummary> busiest_items(std::vector<HistorySummary> history) {
  // The comparisons are negated so that a NaN volume or price is dropped too: every comparison
  // with NaN is false.
  std::erase_if(history, [](const HistorySummary& item) {
    return !(item.avg_volume >= HAUL_MIN_DAILY_VOLUME) || !(item.avg_price > 0);
  });
  std::ranges::stable_sort(history, [](const HistorySummary& a, const HistorySummary& b) {
    // The swapped arguments put the larger value first: 200 a day at 1,000 ISK (200,000) comes
    // before 50 a day at 3,000 (150,000).
    return domain::total_order_less(b.avg_volume * b.avg_price, a.avg_volume * a.avg_price);
  });
  // The cut must follow the sort, or it would drop items by their place in the cache.
  if (history.size() > HAUL_MAX_ITEMS) history.resize(HAUL_MAX_ITEMS);
  return history;
}

// Gives null for a missing key. The pointer leads into the map itself, so it holds only while the
// map lives and the entry stays.
template <class Map>
const typename Map::mapped_type* find_in(const Map& map, int64_t key) {
  auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

// What every other hub's items are priced against.
struct HomeMarket {
  // The items, aggregates and volumes are borrowed from run_haul_scan's locals, which must outlive
  // this struct.
  std::span<const HistorySummary> items;
  const HubAggregates& aggregates;
  const ItemVolumes& volumes;
  FeePercents fees;
  domain::IndustrySettings settings;
};

// Every item that pays to buy at `source` and courier home over `jumps`, in item order.
void price_items_at(const domain::TradeHub& source, int32_t jumps, const HubAggregates& at_source,
                    const HomeMarket& home, std::vector<HaulLine>& lines) {
  // Depends only on the settings and the distance, so it is worked out once per hub.
  const domain::CourierCosts courier = domain::courier_costs(home.settings, jumps);
  for (const HistorySummary& item : home.items) {
    const FuzzworkAggregate* there = find_in(at_source, item.type_id);
    const FuzzworkAggregate* here = find_in(home.aggregates, item.type_id);
    const ItemVolume* size = find_in(home.volumes, item.type_id);
    // An item needs a price at both ends and a known size; without any one of them it is left out
    // silently.
    if (!there || !here || !size) continue;
    // Filled by position, so the order must match the quote's fields. Buying is priced from the
    // source's sell side and selling from both sides at home; a missing figure counts as 0.
    domain::HaulQuote quote{size->name,
                            item.type_id,
                            size->volume,
                            there->sell.percentile.value_or(0),
                            there->sell.volume.value_or(0),
                            here->buy.max.value_or(0),
                            here->sell.min.value_or(0),
                            item.avg_price,
                            item.avg_volume};
    auto row = domain::price_haul_item(quote, home.fees.broker_pct, home.fees.sales_tax_pct, courier,
                                       home.settings.share, domain::HAUL_MIN_RETURN);
    if (row) lines.push_back({std::move(*row), source, jumps});
  }
}

}  // namespace

LockedHaulScan lock_haul_scan() {
  static std::mutex mutex;
  static HaulScanState state;
  return {std::unique_lock(mutex), state};
}

void start_haul_scan() {
  start_scan(lock_haul_scan, "Scanning the other hubs…", haul_scan_thread_main, HAUL_SCAN_STOPPED);
}

void set_haul_scan_status(std::string status) { lock_haul_scan().state.status = std::move(status); }

// The outcome starts as the stopped text, so whatever the run throws, the slot still gets an error
// and running goes back to false.
void haul_scan_thread_main() {
  std::expected<HaulScan, std::string> outcome = std::unexpected(std::string(HAUL_SCAN_STOPPED));
  try {
    outcome = run_haul_scan();
  } catch (const std::exception& error) {
    core::log("brelvix::market")->warn("hauling scan: {}", error.what());
  } catch (...) {
    core::log("brelvix::market")->warn("hauling scan: an unknown exception");
  }
  {
    // The lock ends with this block, before the rerun check.
    LockedHaulScan slot = lock_haul_scan();
    slot.state.running = false;
    slot.state.status.clear();
    if (outcome) {
      slot.state.result = std::move(*outcome);
    } else {
      slot.state.error = std::move(outcome.error());
    }
  }
  rerun_if_esi_is_down("haul-scan");
}

std::expected<HaulScan, std::string> run_haul_scan() {
  HaulScan scan;
  scan.hub = market_hub_from_db(core::app_db_path());
  const domain::TradeHub& home = scan.hub;

  std::vector<HistorySummary> items = busiest_items(wait_for_history(home));
  if (items.empty()) {
    return std::unexpected(fmt::format("No {} market history cached yet. Run the Flip finder scan first.", home.name));
  }
  // Counts the items chosen for pricing, not the lines that turn out to pay.
  scan.priced_count = items.size();
  std::vector<int64_t> type_ids;
  type_ids.reserve(items.size());
  for (const HistorySummary& item : items) type_ids.push_back(item.type_id);

  set_haul_scan_status(fmt::format("Pricing {} at {}…", base::format_count(static_cast<int64_t>(items.size()), "item"),
                                   home.name));
  std::optional<HubAggregates> at_home = fuzzwork_aggregates(home.station_id, type_ids);
  // Every line needs a home price, so this failure ends the run, while a source hub that doesn't
  // answer is only noted as skipped.
  if (!at_home) return std::unexpected(std::string("Fuzzwork didn't answer. Try again in a minute."));

  set_haul_scan_status("Reading item sizes…");
  const ItemVolumes volumes = read_item_volumes(type_ids);
  // Fees and settings are read once, so all hubs are compared on the same terms.
  const HomeMarket home_market{items, *at_home, volumes, trader_fees_for_db(core::app_db_path()),
                               load_industry_settings()};

  for (const domain::TradeHub& source : domain::TRADE_HUBS) {
    if (source.station_id == home.station_id) continue;
    // The route is checked before the hub's prices are fetched, which saves a request for a hub
    // that can't be used.
    std::optional<uint32_t> jumps = highsec_jumps_between(source.system_id, home.system_id);
    if (!jumps) {
      scan.skipped.push_back(fmt::format("{} (no high-sec route)", source.name));
      continue;
    }
    set_haul_scan_status(fmt::format("Pricing at {}…", source.name));
    std::optional<HubAggregates> at_source = fuzzwork_aggregates(source.station_id, type_ids);
    if (!at_source) {
      scan.skipped.push_back(fmt::format("{} (Fuzzwork didn't answer)", source.name));
      continue;
    }
    price_items_at(source, static_cast<int32_t>(*jumps), *at_source, home_market, scan.lines);
  }
  // Lines from all hubs are ranked together. Being stable, the sort keeps equal profits in hub
  // order, and within a hub in item order.
  std::ranges::stable_sort(scan.lines, [](const HaulLine& a, const HaulLine& b) {
    return domain::total_order_less(b.row.profit, a.row.profit);
  });
  scan.taken_at = base::unix_now();
  return scan;
}

}  // namespace brelvix::app
