/*
 * Builds the ticket's three work queues: items to buy, stock to sell and own orders to re-price.
 * Each builder leaves out what the caller's set marks as done and gives the remaining entries a
 * key: the type id for buying, "sell:" plus the type id for selling, the order id for re-pricing.
 * Stock for the sell queue is first summed page by page into one map with add_station_units.
 */
#include "domain/ticket/ticket_queues.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/numeric.hpp"
#include "domain/market/price_tick.hpp"
#include "domain/market/price_to_beat.hpp"

namespace brelvix::domain {
namespace {

// An unknown type shows its id as text, so a missing name never drops an entry.
std::string type_name(const TicketTypeNames& names, int64_t type_id) {
  auto found = names.find(type_id);
  return found == names.end() ? std::to_string(type_id) : found->second;
}

}  // namespace

int64_t ticket_buy_quantity(const FlipRow& row) {
  return size_flip_order(row.units_per_day, row.buy_price, false, 0, row.trend_7d_pct, row.daily_volume,
                         TICKET_STOCK_DAYS);
}

std::vector<TicketEntry> buy_entries(std::vector<FlipRow> rows, const std::set<int64_t>& staples,
                                     const std::set<std::string>& placed, std::string_view trader) {
  // Rows already placed go before the limit is applied, so they don't use up places in the queue.
  // `rows` is the function's own copy, and the caller's list keeps its order.
  std::erase_if(rows, [&](const FlipRow& row) { return placed.contains(std::to_string(row.type_id)); });
  std::ranges::stable_sort(rows, [&](const FlipRow& a, const FlipRow& b) {
    bool staple_a = staples.contains(a.type_id);
    bool staple_b = staples.contains(b.type_id);
    // Staples come first whatever they earn; ISK per day only orders rows within the same group,
    // and ties keep their incoming order.
    if (staple_a != staple_b) return staple_a;
    return a.isk_per_day > b.isk_per_day;
  });
  std::vector<TicketEntry> entries;
  for (const FlipRow& row : rows) {
    if (entries.size() == TICKET_BUY_LIMIT) break;
    entries.push_back({std::to_string(row.type_id), row.type_id, row.name, std::string(trader), "", row.buy_price,
                       ticket_buy_quantity(row)});
  }
  return entries;
}

// Adds to what `units` already holds, so pass the same map for each page and a page only once.
void add_station_units(std::span<const AssetRow> page, int64_t station_id, std::map<int64_t, int64_t>& units) {
  for (const AssetRow& item : page) {
    if (item.location_id != station_id || item.is_singleton) continue;
    int64_t& held = units[item.type_id];
    // Quantities below 2, zero and negative ones included, count as one unit: rows of 5 and 0 give
    // 6. The sum stops at the limit of the type and doesn't overflow.
    held = base::saturating_add(held, item.quantity < 2 ? 1 : item.quantity);
  }
}

void add_station_units(const nlohmann::json& page, int64_t station_id, std::map<int64_t, int64_t>& units) {
  if (!page.is_array()) return;
  for (const nlohmann::json& item : page) {
    AssetRow row = *read_asset_row(item);
    // A span over the one local row sends it through the overload above, so both forms of input
    // are counted by the same rule.
    add_station_units(std::span<const AssetRow>(&row, 1), station_id, units);
  }
}

std::vector<TicketEntry> sell_entries(const std::map<int64_t, int64_t>& units, const HubPrices& prices,
                                      const std::set<std::string>& listed, const TicketTypeNames& names,
                                      std::string_view pilot) {
  std::vector<TicketEntry> entries;
  for (const auto& [type_id, held] : units) {
    // The map runs in ascending type id, so when the limit cuts the queue, the lowest ids are the
    // ones kept.
    if (entries.size() == TICKET_SELL_LIMIT) break;
    // `listed` is keyed by pilot and type, so an item one pilot has listed is still offered to
    // another. This key differs from the entry's own "sell:" key.
    if (listed.contains(fmt::format("{}:{}", pilot, type_id))) continue;
    auto best = prices.find(type_id);
    // Without a positive sell price there is nothing to undercut. The negated comparison refuses a
    // NaN as well.
    if (best == prices.end() || !(best->second.best_sell > 0) || held <= 0) continue;
    entries.push_back({fmt::format("sell:{}", type_id), type_id, type_name(names, type_id), std::string(pilot), "",
                       one_tick_below(best->second.best_sell), held});
  }
  return entries;
}

std::vector<TicketEntry> reprice_entries(const std::vector<OwnOrder>& orders, int64_t station_id,
                                         const HubPrices& prices, const std::set<std::string>& modified,
                                         const TicketTypeNames& names, std::string_view pilot) {
  std::vector<TicketEntry> entries;
  for (const OwnOrder& order : orders) {
    // Keyed by order and not by type, so two orders for the same item are handled separately.
    std::string key = std::to_string(order.order_id);
    if (order.location_id != station_id || modified.contains(key)) continue;
    auto best = prices.find(order.type_id);
    if (best == prices.end()) continue;
    std::optional<double> price =
        price_to_beat(order.is_buy_order, order.price, best->second.best_buy, best->second.best_sell);
    // No price from price_to_beat means no entry for this order.
    if (!price) continue;
    // The key is moved away here, so the lookup in `modified` has to come before. The entry
    // carries a new price but no quantity.
    entries.push_back({std::move(key), order.type_id, type_name(names, order.type_id), std::string(pilot), "", price,
                       std::nullopt});
  }
  return entries;
}

}  // namespace brelvix::domain
