/*
 * Builds the buttons through one escaping template, with a readable label and a separate plain
 * value to copy.
 */
#include "app/market/market_copy_buttons.hpp"

#include <fmt/format.h>

#include "base/format.hpp"

namespace brelvix::app {

std::string render_market_copy_button(std::string_view label, std::string_view value, std::string_view tip) {
  return fmt::format(R"(<button type="button" class="mini" data-copy="{}" title="{}">{}</button>)",
                     base::escape_html(value), base::escape_html(tip), base::escape_html(label));
}

// A price of 1234567.891 is copied as 1234567.89, while the label shows it grouped.
std::string render_price_copy_button(double price, std::string_view tip) {
  return render_market_copy_button(base::format_grouped_number(price, 2), format_isk_2dp(price), tip);
}

std::string render_copy_quantity_button(int64_t quantity) {
  // Only the label passes through a double, which is exact up to 2^53; the copied text comes from
  // the integer itself.
  return render_market_copy_button(base::format_grouped_number(static_cast<double>(quantity), 0),
                                   std::to_string(quantity), "Copy quantity");
}

std::string format_isk_2dp(double x) { return fmt::format("{:.2f}", x); }

}  // namespace brelvix::app
