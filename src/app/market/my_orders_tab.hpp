// The My orders tab of the Flip finder: every open order of every signed-in pilot at the home
// hub station, each saying whether it still leads its side of the book. A beaten order gets
// the price to beat with a copy button, Open (the item's market in game, copying that price)
// and "✓ Re-priced", after which it shows dimmed as "Re-priced" until the market data
// catches up.
#pragma once

#include <string>

namespace brelvix::app {

// Never fails: an unreadable character file is the body's one paragraph, and a pilot whose
// orders can't be read has no rows.
std::string render_my_orders_tab();

}  // namespace brelvix::app
