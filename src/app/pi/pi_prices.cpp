/*
 * Turns market figures into the numbers a PI scan compares: sell prices at the hub station, one
 * layout's revenue a day, and jump counts around the hub. The map from fetch_pi_hub_prices goes
 * into price_chain_product beside the sales history, so a product missing from one source can
 * still be priced from the other. Nothing is kept between calls; each fetch looks up the chosen
 * hub again in the app database.
 */
#include "app/pi/pi_prices.hpp"

#include <algorithm>

#include "app/pi/pi_universe.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/readmodel/fuzzwork_aggregates.hpp"
#include "app/readmodel/jump_walks.hpp"
#include "core/app_db.hpp"

namespace brelvix::app {
namespace {

// The price of the product: both known, the lower; else whichever is known.
std::optional<double> chain_price(const domain::HistoryStats* history, const double* hub) {
  // A weighted price of 0 counts as unknown, or it would win the minimum below. Hub 120 with
  // history 100 gives 100; hub 120 with history 0 gives 120.
  bool history_priced = history && history->weighted_price > 0;
  if (hub && history_priced) return std::min(*hub, history->weighted_price);
  if (hub) return *hub;
  if (history_priced) return history->weighted_price;
  return std::nullopt;
}

// A negative count becomes 0 before the cast, which would otherwise wrap -1 to 4294967295.
uint32_t ring_count(int32_t jumps) { return jumps > 0 ? static_cast<uint32_t>(jumps) : 0; }

}  // namespace

std::optional<HubPriceMap> fetch_pi_hub_prices(std::span<const int64_t> type_ids) {
  const domain::TradeHub& hub = market_hub_from_db(core::app_db_path());
  auto aggregates = fuzzwork_aggregates(hub.station_id, type_ids);
  if (!aggregates) return std::nullopt;
  HubPriceMap prices;
  for (const auto& [type_id, aggregate] : *aggregates) {
    // A type without a lowest sell price gets no entry, so chain_price falls back to its history
    // rather than reading a price of 0.
    if (auto price = lowest_sell(aggregate)) prices[type_id] = *price;
  }
  return prices;
}

std::optional<domain::PricedChain> price_chain_product(domain::PiChainLayout layout,
                                                       const SalesHistory& history,
                                                       const HubPriceMap& prices,
                                                       const TypeNamesById& names,
                                                       const domain::TierMap& tiers, double fee,
                                                       SQLite::Database& universe) {
  const int64_t product = layout.product_id;
  auto sales = history.find(product);
  auto hub = prices.find(product);
  auto price = chain_price(sales == history.end() ? nullptr : &sales->second,
                           hub == prices.end() ? nullptr : &hub->second);
  if (!price) return std::nullopt;

  domain::PricedChain chain;
  chain.product_id = product;
  chain.price = *price;
  // A chain priced from the hub alone still goes through, with a daily volume of 0.
  chain.daily_volume = sales == history.end() ? 0 : sales->second.avg_daily_volume;
  if (auto name = names.find(product); name != names.end()) chain.name = name->second;
  if (auto tier = tiers.find(product); tier != tiers.end()) chain.tier = tier->second;
  chain.volume = product_volume(universe, product);
  // The plan's rate is per hour: 5 an hour makes 120 units a day, and at a price of 1,000 with a
  // fee of 0.08 the revenue below is 110,400.
  chain.units = layout.plan.rate * 24;
  chain.revenue = chain.price * chain.units * (1 - fee);
  // Moved out last, after the rate has been read from it; the layout is this function's own copy
  // to spend.
  chain.plan = std::move(layout.plan);
  return chain;
}

domain::HubRings pi_hub_rings(int64_t hub_system_id) {
  domain::HubRings rings;
  for (const auto& [system, jumps] : highsec_jump_rings(hub_system_id)) {
    rings[system] = {ring_count(jumps.highsec_jumps), ring_count(jumps.outer_jumps)};
  }
  return rings;
}

}  // namespace brelvix::app
