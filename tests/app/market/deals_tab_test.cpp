/*
 * Compares the HTML of the deals panel and of its copy buttons with exact fragments. The first
 * test fixes the full markup of each button renderer. The panel tests then call those same
 * renderers to build what they expect, so they prove that a row holds the button, not how the
 * button looks. Scans are filled by hand, so the order of rows comes from the vector each test
 * builds.
 */
#include "app/market/deals_tab.hpp"

#include "app/market/market_copy_buttons.hpp"
#include "market_fixture.hpp"
#include "market_tabs_fixture.hpp"

namespace brelvix::app {
namespace {

// The last argument is the profit of one unit, not of the whole quantity. Fields not set here keep
// the defaults of DealRow.
domain::DealRow deal(int64_t type_id, std::string name, double price, int64_t quantity, double profit) {
  domain::DealRow row;
  row.type_id = type_id;
  row.name = std::move(name);
  row.kind = "instant";
  row.price = price;
  row.quantity = quantity;
  row.profit_per_unit = profit;
  return row;
}

TEST(MarketCopyButtons, CarryTheValueToCopyUnderAGroupedLabel) {
  EXPECT_EQ(render_copy_quantity_button(1234567),
            R"(<button type="button" class="mini" data-copy="1234567" title="Copy quantity">1,234,567</button>)");
  // Label and copied value both round to two decimals, 1234567.891 to .89, but the label alone is
  // grouped. Quotes in the title must be escaped or they would end the attribute.
  EXPECT_EQ(render_price_copy_button(1234567.891, "Copy \"it\""),
            R"(<button type="button" class="mini" data-copy="1234567.89" title="Copy &quot;it&quot;">1,234,567.89</button>)");
  EXPECT_EQ(render_market_copy_button("<b>", "a&b", "'"),
            R"(<button type="button" class="mini" data-copy="a&amp;b" title="&#39;">&lt;b&gt;</button>)");
  struct Case { double x; const char* want; };
  for (Case c : {Case{5, "5.00"}, Case{-0.5, "-0.50"}, Case{1200000.5, "1200000.50"}}) {
    EXPECT_EQ(format_isk_2dp(c.x), c.want) << c.x;
  }
}

TEST(DealsTab, ShowsTheFortyBestInTheScansOrder) {
  EXPECT_EQ(render_deals_tab(nullptr), "") << "no scan, no panel";
  FlipScan empty = scan_of({});
  std::string none = render_deals_tab(&empty);
  EXPECT_TRUE(contains(none, "<h2>Deals</h2>"));
  EXPECT_TRUE(contains(none, "<tbody></tbody>"));

  FlipScan scan = scan_of({});
  // The ids run from 1000 to 1054 with equal profits. Forty rows end at 1039, so 1040 is the first
  // one cut.
  for (int64_t i = 0; i < 55; ++i) scan.deals.push_back(deal(1000 + i, "Item " + std::to_string(i), 10, 1, 1));
  std::string body = render_deals_tab(&scan);
  EXPECT_EQ(occurrences(body, "<tr data-key="), 40u);
  EXPECT_LT(body.find("data-key=\"1000:"), body.find("data-key=\"1039:"));
  EXPECT_FALSE(contains(body, "data-key=\"1040:"));
}

TEST(DealsTab, ARowCopiesPriceUnitsAndTheEscapedName) {
  FlipScan scan = scan_of({}, "");
  scan.deals = {deal(34, "Salt & Pepper", 1200000.5, 3, 250000)};
  std::string body = render_deals_tab(&scan);
  EXPECT_TRUE(contains(body, R"(<tr data-key="34:1200000.50" data-copyv="Salt &amp; Pepper"><td>Salt &amp; Pepper</td>)"));
  EXPECT_TRUE(contains(body, render_price_copy_button(1200000.5, "Copy the price you pay")));
  EXPECT_TRUE(contains(body, ">1,200,000.50</button>"));
  EXPECT_TRUE(contains(body, render_copy_quantity_button(3)));
  // 3 units at 250,000 profit each make 750,000.
  EXPECT_TRUE(contains(body, R"(<td class="num">750.00K</td>)"));
  EXPECT_TRUE(contains(body, R"(data-open-char="" data-price="1200000.50")")) << "no trader, no pilot";
  EXPECT_TRUE(contains(body, R"(data-copy="Salt &amp; Pepper" title="Copy the item name for the market search")"));
}

}  // namespace
}  // namespace brelvix::app
