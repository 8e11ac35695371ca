// The Flips tab of the Flip finder: the last flip scan's rows through the player's remembered
// filters, each order sized against the trading pilot's wallet, with copy buttons, Open and
// "✓ Ordered". Besides drawing, it decides which filters apply (a reset, the filter bar's
// submission, else the stored ones) and stores them, whose wallet sizes the orders, and which
// types the player is already buying.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/market/flip_scan.hpp"
#include "app/screens/screen_renderer.hpp"
#include "domain/market/flip_filters.hpp"

namespace brelvix::app {

inline constexpr std::string_view FLIP_FILTERS_PREF = "flip_filters";
inline constexpr size_t MAX_FLIP_ROWS_SHOWN = 400;

// Empty without a scan: the page says there is none.
std::string render_flips_tab(const FlipScan* scan, const QueryMap& query);

std::string render_flip_row(const domain::FlipPick& pick, std::string_view trader_name);

// Two decimals without the trailing zeros and point: 5, 0.5, 12.25, -1.5.
std::string format_trimmed_number(double value);

// The options of the category select, " selected" on the exact match.
std::string render_category_select(const std::vector<std::string>& categories, std::string_view current);
std::string render_category_option(std::string_view category, bool selected);

}  // namespace brelvix::app
