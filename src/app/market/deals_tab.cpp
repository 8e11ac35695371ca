/*
 * Renders the deals of a flip scan as an HTML table whose buttons carry the values to copy or open
 * in data attributes. render_deals_tab escapes the trader's name once and passes it to
 * render_deal_row for the rows it shows.
 */
#include "app/market/deals_tab.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/market/market_copy_buttons.hpp"
#include "base/format.hpp"

namespace brelvix::app {
namespace {

// `trader` must arrive already escaped, since it goes into an attribute as it is; the deal's own
// name and kind are escaped here.
std::string render_deal_row(const domain::DealRow& deal, std::string_view trader) {
  // The same text serves as the copied price and as half of the row's key, so deals of one type
  // have different keys when their prices differ at two decimals.
  std::string price = base::escape_html(format_isk_2dp(deal.price));
  // The button's title holds a parenthesis followed by a quote, which would end a plain raw
  // string; that piece therefore uses the ~ delimiter. Profit is for the whole order: 120 units at
  // 5,000 each give 600,000 before compacting.
  return fmt::format(
      R"(<tr data-key="{0}:{1}" data-copyv="{2}"><td>{2}</td><td>{3}</td><td class="num">{4}</td>)"
      R"(<td class="num">{5}</td><td class="num">{6}</td><td class="acts"><span class="a">)"
      R"(<button type="button" class="mini ghost" data-open-type="{0}" data-open-char="{7}" data-price="{1}" )"
      R"~(title="Open this item's market window and copy the price (Enter)">Open</button>)~"
      R"(<button type="button" class="mini ghost" data-copy="{2}" title="Copy the item name for the market search">)"
      R"(Copy name</button></span></td></tr>)",
      deal.type_id, price, base::escape_html(deal.name), base::escape_html(deal.kind),
      render_price_copy_button(deal.price, "Copy the price you pay"), render_copy_quantity_button(deal.quantity),
      base::format_compact_number(static_cast<double>(deal.quantity) * deal.profit_per_unit), trader);
}

}  // namespace

std::string render_deals_tab(const FlipScan* scan) {
  if (!scan) return {};
  std::string trader = base::escape_html(scan->trader_name);
  std::string rows;
  // Takes the deals from the front in the scan's order, without sorting. A scan with no deals
  // still gives the table, with an empty body.
  size_t shown = std::min(scan->deals.size(), MAX_DEALS_SHOWN);
  for (size_t i = 0; i < shown; ++i) rows += render_deal_row(scan->deals[i], trader);
  return fmt::format(
      "<section class=\"panel\"><header><h2>Deals</h2></header><div class=\"scroll\">\n        "
      "<p class=\"muted small\">Click the price or the quantity to copy it. Open copies the price: paste it into the "
      "order with Ctrl+V. C on a selected row copies the item name.</p>\n        "
      "<table><thead><tr><th>Item</th><th>Kind</th><th class=\"num\">Price</th><th class=\"num\">Units</th>"
      "<th class=\"num\">Profit</th><th></th></tr></thead>\n        "
      "<tbody>{}</tbody></table></div></section>",
      rows);
}

}  // namespace brelvix::app
