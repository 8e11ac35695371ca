// The game's price grid: order prices carry four significant digits and are never finer
// than 0.01 ISK. Outbidding or undercutting an order means moving one step on that grid.
#pragma once

namespace brelvix::domain {

// The grid step at a price: 10^(floor(log10(p)) - 3), at least 0.01.
double price_tick(double price);

// The lowest grid price above a buy order at `price`, in whole cents.
double one_tick_above(double price);

// The highest grid price below a sell order at `price`, in whole cents.
double one_tick_below(double price);

}  // namespace brelvix::domain
