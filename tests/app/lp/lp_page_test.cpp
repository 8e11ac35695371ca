// The LP store page over results made here: the frame and its status, the three views, the
// filter bar and the inspector.
#include "app/lp/lp_page.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "app/lp/lp_page_parts.hpp"
#include "app/lp/lp_scan_state.hpp"
#include "app/market/market_fixture.hpp"

namespace brelvix::app {
namespace {

using domain::LpScanResult;
using domain::ValuedLpOffer;

// An offer's key in page addresses is the corporation id followed by the offer id in six digits:
// offer 1 of NAVY is 1000035000001.
constexpr int64_t NAVY = 1000035;
constexpr int64_t GURISTAS = 1000141;
constexpr std::string_view FIRST_SCAN = "The first scan runs a minute after the app starts and every 30 minutes";

// An offer of `quantity` units for `lp_cost` LP and `isk_cost` ISK that lists for `revenue`.
ValuedLpOffer valued(int64_t offer_id, int64_t corporation_id, std::string name, int64_t lp_cost, double revenue,
                     int64_t quantity = 1, double isk_cost = 0) {
  ValuedLpOffer offer;
  offer.offer_id = offer_id;
  offer.corporation_id = corporation_id;
  // Derived from the offer id so that markup can be traced back to its offer: offer 2 has type
  // 1002.
  offer.type_id = 1000 + offer_id;
  offer.quantity = quantity;
  offer.lp_cost = lp_cost;
  offer.isk_cost = isk_cost;
  offer.name = std::move(name);
  offer.category = "Module";
  offer.value.isk_cost = isk_cost;
  offer.value.listing_revenue = revenue;
  offer.value.instant_revenue = revenue / 2;
  // The week's limit, sellable, counts redemptions and not units. With the result's share of 0.1,
  // 100 units a day give 100 × 0.1 × 7 = 70 redemptions of a one-unit offer. The 70 is fixed here
  // and doesn't follow quantity, so tests that depend on it set their own.
  offer.daily_volume = 100;
  offer.sellable = 70;
  offer.unit_price = revenue / static_cast<double>(quantity);
  return offer;
}

// Adds a holder for each balance with the offer's corporation, even one too small to buy anything.
// The division drops the remainder: 10,000 LP at 1,000 affords 10, and 3,000 at 5,000 affords 0.
// The balances must be filled in first.
void holders(ValuedLpOffer& offer, const LpScanResult& result) {
  for (const domain::LpBalance& balance : result.balances) {
    if (balance.corporation_id == offer.corporation_id) {
      offer.holders.push_back({balance.pilot, balance.loyalty_points, balance.loyalty_points / offer.lp_cost});
    }
  }
}

// The scan state is shared by the whole process, so it is cleared before and after each test.
// Tests change result_ and then call page(), which publishes it and renders.
class LpPageTest : public MarketTest {
 protected:
  LpPageTest() {
    *lock_lp_scan_state() = {};
    // Ava holds points with two corporations, which lets the tests tell balances from pilots. The
    // sum is 13,500 LP.
    result_.balances = {{"Ava", NAVY, 10000}, {"bo", GURISTAS, 3000}, {"Ava", GURISTAS, 500}};
    result_.corporations[NAVY] = {.name = "Caldari Navy", .faction = "Caldari State", .station = "Jita IV - Moon 4",
                                  .home_jumps = 3, .station_id = 60003760, .hub_jumps = 0, .offer_count = 2};
    // No station and an empty faction: the case of a store that can't be reached in high-sec.
    result_.corporations[GURISTAS] = {.name = "Guristas Production", .faction = "", .offer_count = 1};
    result_.share = 0.1;
    result_.listing_fee = 0.105;
    // Noon UTC on 2026-08-18, the date the header shows.
    result_.scanned_at = 1787054400;
    result_.elapsed_secs = 42.4;
    result_.trader = "Ava";
    result_.home_name = "Otela";
    result_.offers = {valued(1, NAVY, "Navy Cap Booster", 1000, 2000000, 2, 100000),
                      valued(2, GURISTAS, "Dread Guristas Ammo", 5000, 3000000)};
    for (ValuedLpOffer& offer : result_.offers) holders(offer, result_);
  }
  ~LpPageTest() override { *lock_lp_scan_state() = {}; }

  // Replaces only the result, so a running flag or status set by the test stays. The lock is a
  // temporary that ends with its statement and isn't held while the page renders.
  std::string page(std::string_view tab, std::optional<int64_t> offer = std::nullopt) {
    lock_lp_scan_state()->result = std::make_shared<const LpScanResult>(result_);
    return render_lp_page(tab, offer);
  }

  LpScanResult result_;
};

// Without a result the three tabs show the same hint, and the status line depends on whether a
// scan is idle, running or failed. Only a running one adds the script that reloads the page.
TEST_F(LpPageTest, BeforeTheFirstScanEveryTabSaysWhenItRuns) {
  struct Case {
    bool running;
    std::string error;
    std::string_view status;
  };
  const Case cases[] = {
      {false, "", R"(<span class="muted">No scan yet: Rescan reads your LP and the stores (about a minute the first time).</span>)"},
      {true, "", R"(<span class="muted">Reading Ava&#39;s LP…</span>)"},
      {false, "Couldn't read Jita prices.", R"(<span class="bad">Couldn&#39;t read Jita prices.</span>)"},
  };
  for (const Case& c : cases) {
    {
      // The inner block ends the lock before the pages are rendered, since rendering reads this
      // same state.
      LockedLpScanState state = lock_lp_scan_state();
      state->running = c.running;
      state->status = c.running ? "Reading Ava's LP…" : "";
      state->error = c.error;
    }
    for (std::string_view tab : {"buy", "offers", "points"}) {
      std::string html = render_lp_page(tab, std::nullopt);
      EXPECT_TRUE(contains(html, FIRST_SCAN)) << tab;
      EXPECT_TRUE(contains(html, c.status)) << html;
      EXPECT_EQ(contains(html, "location.reload()"), c.running);
    }
  }
}

// Tab names are matched exactly, so even OFFERS in capitals falls back to the buy view, and the
// form's hidden field carries the corrected name.
TEST_F(LpPageTest, AnyTabButTheTwoOthersIsWhatToBuy) {
  for (std::string_view tab : {"OFFERS", "ledger", ""}) {
    std::string html = page(tab);
    EXPECT_TRUE(contains(html, R"(<a class="tab on" href="/lp?tab=buy">What to buy</a>)")) << tab;
    EXPECT_TRUE(contains(html, R"(<input type="hidden" name="tab" value="buy">)"));
    EXPECT_TRUE(contains(html, "<h2>What to buy</h2>"));
  }
  EXPECT_TRUE(contains(page("points"), R"(<a class="tab on" href="/lp?tab=points">Your points</a>)"));
  EXPECT_TRUE(contains(page("buy"), R"(<span class="muted small">Scanned 2026-08-18 · 42s</span>)"));
  // A scan running over the last result: its status, the reload and that result.
  lock_lp_scan_state()->running = true;
  // page() below publishes the result again but leaves this status and the running flag in place.
  lock_lp_scan_state()->status = "Reading LP stores…";
  std::string html = page("offers");
  EXPECT_TRUE(contains(html, R"(<span class="muted">Reading LP stores…</span><script>setTimeout(() => location.reload(), 4000);</script></div>)"));
  EXPECT_TRUE(contains(html, "Navy Cap Booster"));
}

// One redemption earns 2,000,000 - 100,000 - 50 = 1,899,950 ISK, which over 1,000 LP rounds to
// 1900. Ten give 18,999,500, shown as 19.00M. They yield 20 units, and at a tenth of 100 a day
// those take 2 days to sell.
TEST_F(LpPageTest, WhatToBuySpendsEachBalanceAndSaysTheBestMove) {
  result_.offers[0].inputs = {{"Tritanium", 10, 5}};
  result_.offers[0].value.inputs_cost = 50;
  std::string html = page("buy");
  // Ava's 10,000 Navy LP: at most 70 redemptions a week, 10 affordable; Bo's 3,000 buys nothing at 5,000.
  EXPECT_TRUE(contains(
      html,
      "data-best=\"Ava: redeem 10 × 2 × Navy Cap Booster from Caldari Navy at Jita IV - Moon 4 (10,000 LP + 1.00M + "
      "100 × Tritanium bought in Jita), courier to Jita and list for about 19.00M profit (1900 ISK/LP), selling over "
      "about 2 days.\""))
      << html;
  EXPECT_TRUE(contains(html, R"(<div class="muted small">hand in 100 × Tritanium</div>)"));
  EXPECT_TRUE(contains(html, R"(<a href="/lp?tab=offers&amp;offer=1000035000001">2 × Navy Cap Booster</a>)"));
  EXPECT_TRUE(contains(html, R"(<td class="num">2 d</td>)"));
  // The count stands in its own element with both forms of the noun beside it, and the text starts
  // out in the singular for one purchase.
  EXPECT_TRUE(contains(html, R"(<b data-lp-count>1</b> <span data-lp-noun data-one="purchase" data-many="purchases">)"
                             R"(purchase</span> · )"));
  EXPECT_TRUE(contains(html, R"(<p data-lp-best></p>)"));
  // The row carries its faction and pilots as data. Names are enclosed in bars, so a search for
  // |Ava| can't match part of a longer name.
  EXPECT_TRUE(contains(html, R"(data-faction="Caldari State" data-has="|Ava|" data-afford="|Ava|" data-can="1")"));
}

// Noun and verb both change with the number: two offers that make a profit, one offer that makes
// one.
TEST_F(LpPageTest, AllOffersCountsItsOffers) {
  EXPECT_TRUE(contains(page("offers"), "</b> shown of 2 offers that make a profit in the stores"));
  result_.offers.pop_back();
  EXPECT_TRUE(contains(page("offers"), "</b> shown of 1 offer that makes a profit in the stores"));
}

// An empty name would leave two spaces between "from" and "at", which the second check looks for.
TEST_F(LpPageTest, TheBestMoveNamesACorporationWhoseDetailsDidntRead) {
  result_.corporations[NAVY].name.clear();
  std::string html = page("buy");
  EXPECT_TRUE(contains(html, "data-best=\"Ava: redeem 10 × 2 × Navy Cap Booster from this corporation at Jita IV")) << html;
  EXPECT_FALSE(contains(html, "from  at"));
}

TEST_F(LpPageTest, SellsInCountsEveryLineOfTheItemAndShowsAtLeastADay) {
  result_.balances.push_back({"Cy", NAVY, 4000});
  // The constructor has already worked out the holders, so the new balance needs its holder added
  // by hand.
  result_.offers[0].holders.push_back({"Cy", 4000, 4});
  result_.offers[0].daily_volume = 40;  // 4 units a day at the share: two lines of 20 units
  // In redemptions: 40 × 0.1 × 7 = 28 units a week, two to a redemption. That is just enough for
  // Ava's 10 and Cy's 4.
  result_.offers[0].sellable = 14;
  std::string html = page("buy");
  // Ava's 20 units at 4 a day take 5 days. Cy's 8 units queue behind them, so that line shows 28 /
  // 4 = 7 days and not 2.
  EXPECT_TRUE(contains(html, "selling over about 5 days.")) << html;  // Ava's 10 redemptions
  EXPECT_TRUE(contains(html, "selling over about 7 days."));           // then Cy's 4 more
  // 20 / 100 is a fifth of a day, which is shown as one whole day.
  result_.offers[0].daily_volume = 1000;  // 20 units at 100 a day
  html = page("buy");
  EXPECT_TRUE(contains(html, "selling over about 1 day.\""));
  EXPECT_TRUE(contains(html, R"(<td class="num">1 d</td>)"));
}

// The first offer fails because Jita takes none of it, the second because no balance reaches
// 50,000 LP. The points tab still lists the three balances and still rates Navy points at
// (2,000,000 - 100,000) / 1,000 = 1900 ISK per LP.
TEST_F(LpPageTest, WithoutPurchasesEveryBalanceStillShows) {
  result_.offers[0].sellable = 0;
  result_.offers[0].daily_volume = 0;
  result_.offers[1].lp_cost = 50000;
  std::string html = page("buy");
  EXPECT_TRUE(contains(html, "None of your balances buys anything profitable that Jita will take this week."));
  EXPECT_TRUE(contains(html, R"(<p data-lp-best>Nothing to buy right now.</p>)"));
  html = page("points");
  EXPECT_EQ(occurrences(html, "Nothing profitable you can afford yet."), 3u);
  EXPECT_TRUE(contains(html, R"(<td class="num">10,000</td><td class="num">1900</td>)")) << html;
  EXPECT_TRUE(contains(html, "<b>13,500</b> LP across 3 balances"));
}

TEST_F(LpPageTest, StoresWithoutOffersSaySoAndYourPointsStillShow) {
  result_.offers.clear();
  // This flag separates stores with nothing to value from stores whose offers make no profit. Both
  // have an empty offer list, but the page words them differently.
  result_.offers_to_value = false;
  for (std::string_view tab : {"buy", "offers"}) {
    std::string html = page(tab);
    EXPECT_TRUE(contains(html, "The LP stores where your pilots hold points have no offers to value.")) << tab;
    EXPECT_FALSE(contains(html, "Fuzzwork")) << tab;
    EXPECT_FALSE(contains(html, "anything profitable")) << tab;
  }
  std::string points = page("points");
  EXPECT_TRUE(contains(points, "<b>13,500</b> LP across 3 balances")) << points;
  EXPECT_EQ(occurrences(points, "Nothing profitable you can afford yet."), 3u);
}

TEST_F(LpPageTest, TheOfferInTheAddressIsTheOneInspected) {
  // Taking the first offer's holders away and making the second affordable sets the two fallbacks
  // apart: the first affordable offer is now the second in the list.
  result_.offers[0].holders.clear();  // no one can buy the first
  result_.offers[1].holders[0].affordable = 1;
  std::string html = page("offers", 1000141000002);
  EXPECT_TRUE(contains(html, R"(data-daily="100.0" class="current">)"));
  EXPECT_EQ(occurrences(html, "class=\"current\""), 1u);
  EXPECT_TRUE(contains(html, R"(<aside class="inspector" id="lp-insp"><div class="insp-head">)"));
  auto aside = html.find("<aside");
  // Names of both offers appear elsewhere in the page, so only the text of the aside shows which
  // one is inspected.
  EXPECT_TRUE(contains(html.substr(aside, html.find("</aside>") - aside), "Dread Guristas Ammo"));
  // A key naming no offer: the first some pilot can afford, else the first.
  html = page("offers", 42);
  aside = html.find("<aside");
  EXPECT_TRUE(contains(html.substr(aside, html.find("</aside>") - aside), "Dread Guristas Ammo"));
  // With no holders left nobody can afford anything, and the choice falls to the first offer of
  // the list.
  for (ValuedLpOffer& offer : result_.offers) offer.holders.clear();
  html = page("offers", 42);
  aside = html.find("<aside");
  EXPECT_TRUE(contains(html.substr(aside, html.find("</aside>") - aside), "Navy Cap Booster"));
  // One template per offer, whichever is selected.
  EXPECT_EQ(occurrences(html, "<template data-insp="), 2u);
  EXPECT_TRUE(contains(html, "fees 10.50%"));
  result_.offers.clear();
  EXPECT_TRUE(contains(page("offers"), R"(<aside class="inspector" id="lp-insp"><p class="muted body">Nothing profitable in your stores right now.</p></aside>)"));
}

// Ava has two balances but one entry. Guristas has no faction name, so its 3,000 + 500 LP are
// summed under an empty value with a blank label.
TEST_F(LpPageTest, TheFilterBarNamesEachPilotOnceAndSumsEachFaction) {
  std::string bar = render_lp_filter_bar(result_);
  EXPECT_TRUE(contains(bar, R"(<option value="">All pilots</option><option value="Ava">Ava</option><option value="bo">bo</option></select>)"));
  EXPECT_TRUE(contains(bar, R"(<label title="3,500 LP"><input type="checkbox" data-faction-box value="" checked> </label>)"));
  EXPECT_TRUE(contains(bar, R"(<label title="10,000 LP"><input type="checkbox" data-faction-box value="Caldari State" checked> Caldari State</label>)"));
  // The word after the empty value matters: the option for all pilots also has an empty value, and
  // a search without it would find that one first.
  EXPECT_LT(bar.find(R"(value="")" " checked"), bar.find("Caldari State"));
}

// Revenue of 10 against a cost of 100 loses 90, and -90 / 5,000 LP rounds to -0, still marked as
// bad. An offer at a loss is worth 0 redemptions although its sellable is 70.
TEST_F(LpPageTest, TheInspectorOfAnOfferNoOneHoldsAndOfALoss) {
  ValuedLpOffer offer = result_.offers[1];
  offer.holders.clear();
  offer.value.listing_revenue = 10;
  offer.value.isk_cost = 100;
  std::string html = render_lp_offer_inspector(offer, result_);
  EXPECT_TRUE(contains(html, R"(<p class="muted">None of your pilots has points here.</p>)"));
  EXPECT_TRUE(contains(html, "Worth buying now: about 0 redemptions, 0 profit, before Jita is full for the week."));
  EXPECT_TRUE(contains(html, R"(<dt><b>Profit</b></dt><dd class="bad">-90 · <b>-0 ISK/LP</b></dd>)")) << html;
  EXPECT_TRUE(contains(html, R"(<dt>Nearest store</dt><dd>No high-sec station</dd><dt>From Otela</dt><dd>-</dd>)"));
  // With no holder to name, the character is the result's trader.
  EXPECT_TRUE(contains(html, R"(data-open-type="1002" data-open-char="Ava")"));
  EXPECT_TRUE(contains(render_lp_store_cell(&result_.corporations[NAVY]), R"(Jita IV - Moon 4 <span class="muted small">· 3 j</span>)"));
  // A null corporation is allowed and reads as having no store in high-sec.
  EXPECT_EQ(render_lp_store_cell(nullptr), R"(<span class="muted">no high-sec store</span>)");
}

// Checks both halves: the raw markup must be absent, and the escaped name must still be shown, so
// dropping the name wouldn't pass.
TEST_F(LpPageTest, NamesFromOutsideAreEscaped) {
  result_.corporations[NAVY].name = "<b>Evil</b>";
  std::string html = page("buy");
  EXPECT_FALSE(contains(html, "<b>Evil</b>"));
  EXPECT_TRUE(contains(html, "from &lt;b&gt;Evil&lt;/b&gt; at"));
}

}  // namespace
}  // namespace brelvix::app
