/*
 * Pins the HTML that ticket_panel_html makes from a TicketView, which needs no ESI, store or
 * fixture. One test compares the whole panel of an idle ticket, and the other looks for fragments
 * of a filled one to check escaping, number formats and missing figures.
 */
#include "app/market/ticket_panel.hpp"

#include <gtest/gtest.h>

#include "market_fixture.hpp"

namespace brelvix::app {
namespace {

TEST(TicketPanel, AnIdleTicketShowsNothingQueued) {
  domain::TicketView idle{std::nullopt, "buy", "Buy (Best flips)", "Press Next to start.", 0};
  // The comparison is exact, so indentation and line breaks count too. The muted paragraph holding
  // a single space is where the pilot and place appear once there is an entry.
  const char* expected = R"(<section class="panel"><header><h2>Trade ticket</h2></header><div class="scroll">
        <p class="muted small">Ctrl+Alt+F9 next, F10 quantity, F11 mode, F12 skip. Keys only copy a price or ask ESI to open the market window.</p>
        <div class="kpis">
          <div class="kpi"><h3>Buy (Best flips)</h3><div class="big">Nothing queued</div><p class="muted small">0 left in this pass</p></div>
          <div class="kpi"><h3>Price</h3><div class="big">—</div></div>
          <div class="kpi"><h3>Quantity</h3><div class="big">—</div></div>
        </div>
        <p>Press Next to start.</p>
        <p class="muted small"> </p>
        <form method="post" action="/ticket/action" class="inline"><input type="hidden" name="action" value="next"><button class="btn sm primary">Next</button></form>
        <form method="post" action="/ticket/action" class="inline"><input type="hidden" name="action" value="price"><button class="btn sm">Copy price</button></form>
        <form method="post" action="/ticket/action" class="inline"><input type="hidden" name="action" value="qty"><button class="btn sm">Copy quantity</button></form>
        <form method="post" action="/ticket/action" class="inline"><input type="hidden" name="action" value="mode"><button class="btn sm">Mode</button></form>
        <form method="post" action="/ticket/action" class="inline"><input type="hidden" name="action" value="skip"><button class="btn sm">Skip</button></form>
        </div></section>)";
  EXPECT_EQ(ticket_panel_html(idle), expected);
}

TEST(TicketPanel, TheEntryShowsEscapedWithItsFigures) {
  // Each text field carries a character that HTML must escape, so a field written out raw fails
  // its own check. The price 1234567.891 is cut to two decimals and grouped as 1,234,567.89.
  domain::TicketEntry entry{"sell:34", 34, "<Tritanium & Co>", "Bo \"B\"", "<dock>", 1234567.891, 4500};
  domain::TicketView view{entry, "<mode>", "<mode>", "Couldn't load a < b & c", 12};
  std::string html = ticket_panel_html(view);
  EXPECT_TRUE(contains(html, R"(<h3>&lt;mode&gt;</h3><div class="big">&lt;Tritanium &amp; Co&gt;</div><p class="muted small">12 left in this pass</p>)"));
  EXPECT_TRUE(contains(html, R"(<h3>Price</h3><div class="big">1,234,567.89</div>)"));
  EXPECT_TRUE(contains(html, R"(<h3>Quantity</h3><div class="big">4,500</div>)"));
  EXPECT_TRUE(contains(html, "<p>Couldn&#39;t load a &lt; b &amp; c</p>"));
  EXPECT_TRUE(contains(html, R"(<p class="muted small">Bo &quot;B&quot; &lt;dock&gt;</p>)"));

  // An entry may lack a price or quantity while still naming its item. Both figures then fall back
  // to the dash, hence exactly two matches.
  view.entry->price.reset();
  view.entry->quantity.reset();
  EXPECT_EQ(occurrences(ticket_panel_html(view), R"(<div class="big">—</div>)"), 2u);
}

}  // namespace
}  // namespace brelvix::app
