/*
 * Decides whether an order is beaten and, if so, prices it one grid step past the competitor.
 */
#include "domain/market/price_to_beat.hpp"

#include "domain/market/market_numbers.hpp"
#include "domain/market/price_tick.hpp"

namespace brelvix::domain {

std::optional<double> price_to_beat(bool is_buy, double own_price, double best_buy, double best_sell) {
  // Written so that a comparison with not-a-number is never beaten.
  if (is_buy) {
    if (!(best_buy > own_price + BEATEN_BY_MORE_THAN)) return std::nullopt;
    return larger_of(one_tick_above(best_buy), LOWEST_ORDER_PRICE);
  }
  if (!(best_sell > 0 && own_price - BEATEN_BY_MORE_THAN > best_sell)) return std::nullopt;
  // One step below 0.01 is 0, which the lower bound lifts back to 0.01.
  return larger_of(one_tick_below(best_sell), LOWEST_ORDER_PRICE);
}

}  // namespace brelvix::domain
