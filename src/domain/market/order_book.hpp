// The top of each type's market at one station, built from a region's orders with the
// player's own orders left out, so that they never count as competition. Pure.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "domain/market/market_order.hpp"

namespace brelvix::domain {

struct BookSell {
  double price = 0;
  int64_t volume = 0;
};

struct OrderBook {
  int64_t type_id = 0;
  std::vector<BookSell> sells;  // every sell order at the station, cheapest first
  double best_buy = 0;  // 0 without buy orders
  int64_t best_buy_volume = 0;  // units on all buy orders at best_buy
  double best_sell = std::numeric_limits<double>::infinity();  // +infinity without sell orders
  int32_t buy_orders = 0;
  int32_t sell_orders = 0;
};

// Keyed by type id; holds a type when at least one of its orders survived the filters.
using OrderBooks = std::unordered_map<int64_t, OrderBook>;

// The top of one type's book.
struct BestPrices {
  double best_buy = 0;  // 0 without buy orders
  double best_sell = std::numeric_limits<double>::infinity();  // +infinity without sell orders
  bool operator==(const BestPrices&) const = default;
};

// One pass over `orders`: only those at `location_id` whose id is not in `excluded`.
OrderBooks build_hub_order_books(std::span<const MarketOrder> orders,
                                 const std::unordered_set<int64_t>& excluded, int64_t location_id);

}  // namespace brelvix::domain
