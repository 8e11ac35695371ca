// Whether another trader's best price beats one of the player's orders, and the price that
// puts the order back on top: one grid step past the competitor. The My orders tab, the order
// alerts and the trade ticket's re-pricing all judge an order by this one rule.
#pragma once

#include <optional>

namespace brelvix::domain {

// A competitor has to lead by more than half a cent before an order counts as beaten.
inline constexpr double BEATEN_BY_MORE_THAN = 0.005;
// The game refuses an order below one cent, so no price to beat goes under it.
inline constexpr double LOWEST_ORDER_PRICE = 0.01;

// `best_buy` is 0 without competing buys and `best_sell` +infinity (or 0) without competing
// sells. Gives the price to beat in whole cents when a buy order is outbid or a sell order
// undercut; none while the order leads, or when a price is not a number.
std::optional<double> price_to_beat(bool is_buy, double own_price, double best_buy, double best_sell);

}  // namespace brelvix::domain
