/*
 * Renders the pilots' hub orders as a table that shows which ones are beaten. It loads the recent
 * re-price marks, collects the orders with their competition, and has judge_own_order rate each
 * one; order_row then combines that standing with the mark. Lists that couldn't be read appear as
 * paragraphs above the table, so one pilot's failure doesn't hide the others' rows. When the
 * character store can't be read, the error paragraph replaces the whole panel.
 */
#include "app/market/my_orders_tab.hpp"

#include <set>

#include <fmt/format.h>

#include "app/market/market_copy_buttons.hpp"
#include "app/market/market_marks.hpp"
#include "app/market/own_hub_orders.hpp"
#include "base/format.hpp"
#include "domain/market/market_marks.hpp"

namespace brelvix::app {
namespace {

// Both views point at string literals, so a returned cell stays valid.
struct StatusCell {
  std::string_view text;
  std::string_view css;
};

// The order of the tests matters. A re-price mark hides any other status, even a failed check. The
// unchecked case must come before the price test, because an unchecked order has no price to beat
// either and would otherwise read "Best".
StatusCell status_of(bool repriced, const OrderStanding& standing, bool is_buy) {
  if (repriced) return {"Re-priced", "muted"};
  if (!standing.checked) return {"Couldn't check", "muted"};
  if (standing.price_to_beat) return {is_buy ? "Outbid" : "Undercut", "bad"};
  return {"Best", "good"};
}

std::string order_row(const OwnHubOrder& own, const OrderStanding& standing, bool repriced) {
  const domain::OwnOrder& order = own.order;
  const std::optional<double>& beat = standing.price_to_beat;
  StatusCell status = status_of(repriced, standing, order.is_buy_order);
  std::string beat_text = beat ? format_isk_2dp(*beat) : std::string();
  // Offered only for a beaten order that isn't marked yet. The button carries the price to beat,
  // not the order's old price, as the price of the mark.
  std::string repriced_button =
      beat && !repriced
          ? fmt::format(R"(<button type="button" class="mini ghost" data-mark="/flips/repriced" data-order="{}" )"
                        R"(data-type="{}" data-price="{}" title="I've re-priced it: stop flagging it until the )"
                        R"(market data catches up">✓ Re-priced</button>)",
                        order.order_id, order.type_id, base::escape_html(beat_text))
          : std::string();
  std::string pilot = base::escape_html(own.pilot_name);
  // The row's data-copyv holds the price to beat, or the order's own price when there is none: an
  // order at 100 with 105 to beat copies 105, and a leading one copies 100. The Open button's
  // data-price is left empty in that second case. The arguments are numbered, and {3} is used
  // twice, so inserting one shifts the numbers after it.
  return fmt::format(
      R"(<tr data-key="{0}" data-copyv="{1}"{2}><td>{3}</td><td>{4}</td><td>{5}</td><td class="num">{6}</td>)"
      R"(<td class="num">{7}</td><td class="{8}">{9}</td><td class="acts"><span class="a"><button type="button" )"
      R"(class="mini ghost" data-open-type="{10}" data-open-char="{3}" data-price="{11}" title="Open the market )"
      R"~(and copy the price to beat (Enter)">Open</button>{12}</span></td></tr>)~",
      order.order_id, base::escape_html(format_isk_2dp(beat ? *beat : order.price)),
      repriced ? R"( class="dim")" : "", pilot, base::escape_html(own.item_name),
      order.is_buy_order ? "buy" : "sell", render_price_copy_button(order.price, "Copy your price"),
      beat ? render_price_copy_button(*beat, "Copy the price to beat") : std::string("—"), status.css, status.text,
      order.type_id, base::escape_html(beat_text), repriced_button);
}

}  // namespace

std::string render_my_orders_tab() {
  const std::set<std::string> repriced =
      load_recent_marks(domain::ORDERS_MODIFIED_PREF, domain::ORDERS_MODIFIED_WINDOW);
  auto collected = collect_own_hub_orders();
  if (!collected) return fmt::format("<p>{}</p>", collected.error());
  std::string rows;
  for (const OwnHubOrder& own : collected->orders) {
    // Marks are matched by the order id as decimal text, the same key that record_market_action
    // builds for "modify"; order 123 is looked up as "123".
    rows += order_row(own, judge_own_order(own.order, collected->competition),
                      repriced.contains(std::to_string(own.order.order_id)));
  }
  std::string unread;
  for (const std::string& line : collected->unread_lists) {
    // Escaped because the line contains a pilot's name and an error text from the login or ESI.
    unread += fmt::format("<p class=\"bad\">{}</p>\n        ", base::escape_html(line));
  }
  // A table of no rows would say the pilots have no orders, when their lists weren't read.
  std::string table =
      rows.empty() && !unread.empty()
          ? std::string()
          : fmt::format("<table><thead><tr><th>Pilot</th><th>Item</th><th>Side</th><th class=\"num\">Your "
                        "price</th><th class=\"num\">Price to beat</th><th>At {}</th><th></th></tr></thead>\n        "
                        "<tbody>{}</tbody></table>",
                        base::escape_html(collected->hub.name), rows);
  return fmt::format(
      "<section class=\"panel\"><header><h2>My orders</h2></header><div class=\"scroll\">\n        "
      "<p class=\"muted small\">Click a price to copy it. Open copies the price to beat: right-click your order, "
      "Modify order, then Ctrl+V. ✓ Re-priced hides the row until the market data catches up.</p>\n        "
      "{}{}</div></section>",
      unread, table);
}

}  // namespace brelvix::app
