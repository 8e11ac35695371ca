// The one-click copy buttons of the market tables: a price or a quantity to paste into the
// game's order window with Ctrl+V. The buttons only carry the text; the page script copies it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brelvix::app {

// A `mini` button whose `data-copy` is the value; all three texts escaped.
std::string render_market_copy_button(std::string_view label, std::string_view value, std::string_view tip);

// Labelled with the grouped price, copying it without separators.
std::string render_price_copy_button(double price, std::string_view tip);

// Labelled with the grouped count, copying it in plain decimal.
std::string render_copy_quantity_button(int64_t quantity);

// The clipboard's price text: two decimals, no grouping, "-" for negatives.
std::string format_isk_2dp(double x);

}  // namespace brelvix::app
