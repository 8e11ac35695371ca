// The staples as the market stands now: for every staple of the `staples` preference, the
// hub's order book of its type without the player's own orders, its 30-day history, what
// the pilots paid for it over the last 30 days and the units on their buy orders at the hub,
// turned into a row by `staple_advice`. Keeps nothing; each call reads the preferences, the
// app database, the character store, the response cache and ESI afresh.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.hpp"
#include "domain/market/staple_advice.hpp"

namespace brelvix::app {

inline constexpr std::string_view STAPLES_PREF = "staples";
inline constexpr std::string_view NO_ESI_FOR_STAPLES = "Couldn't reach ESI for staple prices.";
inline constexpr std::string_view JUST_PLACED_ADVICE = "Buy order just placed (waiting for CCP's order list).";

// The rows in the order of `order_staple_rows`, or the trade summary's error. No staples ask
// nothing of the databases or ESI. `stored` is the staples preference as read; without it, it
// is read here.
std::expected<std::vector<domain::StapleRow>, std::string> evaluate_staples(const core::Json& stored);
std::expected<std::vector<domain::StapleRow>, std::string> evaluate_staples();

// The first day ("YYYY-MM-DD", UTC) of the 30 days of trades the staples look back on.
std::string staples_trade_window_start();

}  // namespace brelvix::app
