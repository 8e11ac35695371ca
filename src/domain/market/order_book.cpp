/*
 * Groups one station's orders into a book per item type. A single pass filters by station and
 * excluded ids, then updates the buy or sell side of the matching book; sell lists are sorted once
 * at the end. Buys are reduced to the best price and its volume, while sells are all kept.
 */
#include "domain/market/order_book.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "domain/market/market_numbers.hpp"

namespace brelvix::domain {
namespace {

// Addition overflows only when both operands have the same sign, so the sign of b tells which
// limit was passed.
int64_t saturating_add(int64_t a, int64_t b) {
  int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

void count_order(int32_t& count) {
  if (count < std::numeric_limits<int32_t>::max()) ++count;
}

void add_buy(OrderBook& book, const MarketOrder& order) {
  count_order(book.buy_orders);
  // Such an order is counted but can't set or join the best price.
  if (std::isnan(order.price)) return;
  if (order.price > book.best_buy) {
    book.best_buy = order.price;
    // Volume gathered at a lower price no longer counts: 150 units at 5 followed by 7 at 6 leave
    // 7.
    book.best_buy_volume = order.volume_remain;
  } else if (order.price == book.best_buy ||
             std::fabs(order.price - book.best_buy) < std::numeric_limits<double>::epsilon()) {
    book.best_buy_volume = saturating_add(book.best_buy_volume, order.volume_remain);
  }
}

void add_sell(OrderBook& book, const MarketOrder& order) {
  count_order(book.sell_orders);
  // A price that is not a number fails this test, yet its order still enters the list below.
  if (order.price < book.best_sell) book.best_sell = order.price;
  book.sells.push_back({order.price, order.volume_remain});
}

}  // namespace

OrderBooks build_hub_order_books(std::span<const MarketOrder> orders,
                                 const std::unordered_set<int64_t>& excluded, int64_t location_id) {
  OrderBooks books;
  for (const MarketOrder& order : orders) {
    if (order.location_id != location_id) continue;
    if (!excluded.empty() && excluded.contains(order.order_id)) continue;
    // The book is created only after both filters, so a type without a surviving order gets no
    // entry.
    auto [it, created] = books.try_emplace(order.type_id);
    OrderBook& book = it->second;
    if (created) book.type_id = order.type_id;
    if (order.is_buy_order) {
      add_buy(book, order);
    } else {
      add_sell(book, order);
    }
  }
  for (auto& [type_id, book] : books) {
    // Stable, so orders at one price keep the order in which ESI listed them.
    std::stable_sort(book.sells.begin(), book.sells.end(),
                     [](const BookSell& a, const BookSell& b) { return total_order_less(a.price, b.price); });
  }
  return books;
}

}  // namespace brelvix::domain
