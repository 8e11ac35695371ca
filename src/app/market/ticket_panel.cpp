/*
 * Turns a ticket view into the panel's HTML. render_ticket_panel takes the view through
 * current_ticket_view, which holds the ticket lock, and builds the markup from that copy after the
 * lock is released. The buttons post back to /ticket/action.
 */
#include "app/market/ticket_panel.hpp"

#include <fmt/format.h>

#include "app/market/trade_ticket.hpp"
#include "base/format.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view DASH = "\u2014";

// The three arguments go into the markup unescaped, so pass literals as the calls below do, not
// text from the ticket or the player.
std::string action_button(std::string_view action, std::string_view classes, std::string_view label) {
  return fmt::format(
      R"(        <form method="post" action="/ticket/action" class="inline"><input type="hidden" name="action" value="{}"><button class="{}">{}</button></form>)"
      "\n",
      action, classes, label);
}

}  // namespace

std::string render_ticket_panel() { return ticket_panel_html(current_ticket_view()); }

// Depends on the view alone, so it can be called with a hand-made view. Without an entry the panel
// keeps its layout: the name reads "Nothing queued", price and quantity show the dash, and the
// character and location are empty.
std::string ticket_panel_html(const domain::TicketView& view) {
  const std::optional<domain::TicketEntry>& entry = view.entry;
  std::string name = entry ? base::escape_html(entry->name) : "Nothing queued";
  // An entry can lack a price or a quantity of its own, so each is tested apart from the entry
  // before it is dereferenced.
  std::string price = entry && entry->price ? base::format_grouped_number(*entry->price, 2) : std::string(DASH);
  std::string quantity =
      entry && entry->quantity ? base::format_grouped_number(static_cast<double>(*entry->quantity), 0) : std::string(DASH);
  std::string html = R"(<section class="panel"><header><h2>Trade ticket</h2></header><div class="scroll">)" "\n";
  html += R"(        <p class="muted small">Ctrl+Alt+F9 next, F10 quantity, F11 mode, F12 skip. Keys only copy a price or ask ESI to open the market window.</p>)" "\n";
  html += R"(        <div class="kpis">)" "\n";
  html += fmt::format(
      R"(          <div class="kpi"><h3>{}</h3><div class="big">{}</div><p class="muted small">{} left in this pass</p></div>)"
      "\n",
      base::escape_html(view.title), name, view.left);
  html += fmt::format(R"(          <div class="kpi"><h3>Price</h3><div class="big">{}</div></div>)" "\n", price);
  html += fmt::format(R"(          <div class="kpi"><h3>Quantity</h3><div class="big">{}</div></div>)" "\n", quantity);
  html += "        </div>\n";
  html += fmt::format("        <p>{}</p>\n", base::escape_html(view.message));
  html += fmt::format(R"(        <p class="muted small">{} {}</p>)" "\n", base::escape_html(entry ? entry->character : ""),
                      base::escape_html(entry ? entry->location : ""));
  // The first argument of each button must be a word run_ticket_action knows; another word would
  // come back as "Unknown ticket action."
  html += action_button("next", "btn sm primary", "Next");
  html += action_button("price", "btn sm", "Copy price");
  html += action_button("qty", "btn sm", "Copy quantity");
  html += action_button("mode", "btn sm", "Mode");
  html += action_button("skip", "btn sm", "Skip");
  html += "        </div></section>";
  return html;
}

}  // namespace brelvix::app
