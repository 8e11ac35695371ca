/*
 * Narrows order books to the types worth a history lookup, then turns those books and their
 * history into sorted flip and deal rows. Flip candidates are trimmed to the busiest first, and
 * deal candidates that are also flips are dropped, because the row builder already makes deal rows
 * for flip books. Hub prices and the player's own buy types are separate lookups built from the
 * books and orders. Everything works on its arguments alone.
 */
#include "domain/market/flip_scan_steps.hpp"

#include <algorithm>
#include <cmath>

#include "domain/market/market_numbers.hpp"

namespace brelvix::domain {
namespace {

// Widened to 64 bits before adding, so two large 32-bit counts cannot overflow.
int64_t order_count(const OrderBook& book) { return int64_t{book.buy_orders} + book.sell_orders; }

std::string name_of(const std::map<int64_t, std::string>& names, int64_t type_id) {
  auto found = names.find(type_id);
  return found == names.end() ? std::to_string(type_id) : found->second;
}

// Folds an absent type and an empty entry into one null result. The pointer refers into the map,
// so it is valid only while that entry lives.
const HistoryStats* usable_history(const HistoryByType& history, int64_t type_id) {
  auto found = history.find(type_id);
  if (found == history.end() || !found->second) return nullptr;
  return &*found->second;
}

double deal_total(const DealRow& row) { return static_cast<double>(row.quantity) * row.profit_per_unit; }

}  // namespace

std::vector<OrderBook> keep_busiest_candidates(std::vector<OrderBook> candidates) {
  std::erase_if(candidates, [](const OrderBook& book) { return order_count(book) < MIN_FLIP_CANDIDATE_ORDERS; });
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const OrderBook& a, const OrderBook& b) { return order_count(a) > order_count(b); });
  // The cut must follow the sort, so that what falls off the end is the thinnest markets.
  if (candidates.size() > MAX_FLIP_CANDIDATES) candidates.resize(MAX_FLIP_CANDIDATES);
  return candidates;
}

std::vector<OrderBook> deal_only_candidates(std::vector<OrderBook> deals, std::span<const OrderBook> flips) {
  std::unordered_set<int64_t> flip_types;
  // Pass the flip list that build_scan_rows will get: a type left in both lists would have its
  // deal rows added twice.
  for (const OrderBook& book : flips) flip_types.insert(book.type_id);
  std::erase_if(deals, [&](const OrderBook& book) { return flip_types.contains(book.type_id); });
  return deals;
}

std::unordered_map<int64_t, BestPrices> hub_prices_of(const OrderBooks& books) {
  std::unordered_map<int64_t, BestPrices> prices;
  for (const auto& [type_id, book] : books) {
    // Crossed books stay in, unlike in find_flip_candidates, since only the two prices matter here
    // and not a margin.
    if (book.best_buy > 0 && book.best_sell != std::numeric_limits<double>::infinity()) {
      prices[type_id] = {book.best_buy, book.best_sell};
    }
  }
  return prices;
}

std::unordered_set<int64_t> own_buy_types(std::span<const MarketOrder> orders, const std::unordered_set<int64_t>& mine,
                                          int64_t station_id) {
  std::unordered_set<int64_t> types;
  for (const MarketOrder& order : orders) {
    // `mine` holds order ids here, while the returned set holds type ids.
    if (order.is_buy_order && order.location_id == station_id && mine.contains(order.order_id)) {
      types.insert(order.type_id);
    }
  }
  return types;
}

ScanRows build_scan_rows(std::span<const OrderBook> flips, std::span<const OrderBook> deals_only,
                         const HistoryByType& history, const std::map<int64_t, std::string>& names,
                         const std::map<int64_t, std::string>& categories, double broker_pct, double sales_tax_pct) {
  ScanRows rows;
  // Shared by both loops so that flip books and deal-only books are judged by the same discount
  // and day cap.
  auto add_deals = [&](const OrderBook& book, const HistoryStats& stats, const std::string& name) {
    std::vector<DealRow> deals =
        build_deal_rows(book, stats, broker_pct, sales_tax_pct, name, DEAL_DISCOUNT_PCT, DEAL_CAP_DAYS);
    rows.deals.insert(rows.deals.end(), std::make_move_iterator(deals.begin()), std::make_move_iterator(deals.end()));
  };
  for (const OrderBook& book : flips) {
    const HistoryStats* stats = usable_history(history, book.type_id);
    // Stricter than the second loop, which asks only for usable history; a flip book without trade
    // gives neither kind of row.
    if (!stats || !(stats->avg_daily_volume > 0)) continue;
    std::string name = name_of(names, book.type_id);
    auto category = categories.find(book.type_id);
    // The name is passed as a copy because add_deals needs it afterwards. A book that yields no
    // flip row still goes on to add_deals.
    if (auto row = build_flip_row(book, *stats, broker_pct, sales_tax_pct, FLIP_SHARE_CAP, name,
                                  category == categories.end() ? std::string() : category->second)) {
      rows.flips.push_back(std::move(*row));
    }
    add_deals(book, *stats, name);
  }
  for (const OrderBook& book : deals_only) {
    const HistoryStats* stats = usable_history(history, book.type_id);
    if (stats) add_deals(book, *stats, name_of(names, book.type_id));
  }
  // The swapped arguments put the largest first, and the stable sort leaves equal rows in
  // candidate order. A plain < would break the ordering rules a sort needs if a value were NaN.
  std::stable_sort(rows.flips.begin(), rows.flips.end(),
                   [](const FlipRow& a, const FlipRow& b) { return total_order_less(b.isk_per_day, a.isk_per_day); });
  // Deals from both loops are ranked together by quantity times unit profit, so 100 units at 5
  // come before 2 units at 200.
  std::stable_sort(rows.deals.begin(), rows.deals.end(),
                   [](const DealRow& a, const DealRow& b) { return total_order_less(deal_total(b), deal_total(a)); });
  return rows;
}

}  // namespace brelvix::domain
