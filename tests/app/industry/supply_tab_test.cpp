// The Supply tab: the plan's rows and KPIs, the shopping list, the ore, the courier contracts
// and the stock targets.
#include "app/industry/supply_tab.hpp"

#include <limits>

#include "core/app_db.hpp"
#include "core/settings.hpp"
#include "industry_page_fixture.hpp"

namespace brelvix::app {
namespace {

class SupplyTabTest : public IndustryPageTest {
 protected:
  // One run takes 100 Tritanium and 10 Pyerite and makes 10 Rifters. Material efficiency is 0, so
  // needs are plain multiples of the runs. Zero hub_jumps stands for no known route, so tests that
  // expect a courier reward must set it.
  SupplyTabTest() {
    CostedItem rifter = costed(587, "Rifter", 1000);
    rifter.blueprint.materials = {{34, 100}, {35, 10}};
    rifter.blueprint.product_qty = 10;
    rifter.material_efficiency = 0;
    result_ = scan_of({rifter});
    result_.names = {{34, "Tritanium"}, {35, "Pyerite"}, {587, "Rifter"}, {1230, "Veldspar"},
                     {JITA_STATION, "Jita IV - Moon 4 - Caldari Navy Assembly Plant"}};
    result_.material_prices = {{34, 5}, {35, 10}};
    result_.volumes = {{34, 0.01}, {35, 0.01}, {587, 2500}};
    result_.load_m3 = 60000;
    result_.collateral_cap = 1e9;
    result_.per_jump = 1e6;
    result_.hub_jumps = 0;
  }
  // A failed ASSERT leaves only this helper, not the calling test, which would go on with the old
  // plan.
  void plan(json lines) { ASSERT_TRUE(core::pref_put("industry_plan", std::move(lines))); }
  std::string tab() const { return render_supply_tab(result_); }

  domain::IndustryScanResult result_;
};

// Returns the text of each KPI box in page order. OPEN ends inside the inner div's class
// attribute, so the search skips to the next > and takes everything up to the closing tag:
// class="good">800</div> gives 800. A value holding a div of its own would be cut short.
std::vector<std::string> kpi_values(const std::string& tab) {
  std::vector<std::string> values;
  constexpr std::string_view OPEN = R"(<div class="kpi"><div class=")";
  for (size_t at = tab.find(OPEN); at != std::string::npos; at = tab.find(OPEN, at + 1)) {
    size_t start = tab.find('>', at + OPEN.size()) + 1;
    values.push_back(tab.substr(start, tab.find("</div>", start) - start));
  }
  return values;
}

TEST_F(SupplyTabTest, AnEmptyPlanSaysSoAndCountsNothing) {
  // With no trader known the heading falls back to "The trader's". A later test sets a name and
  // expects "Bo's".
  result_.trader.clear();
  std::string shown = tab();
  EXPECT_TRUE(contains(shown, "Empty. Pick items on the Build list and press Add to plan."));
  EXPECT_TRUE(contains(shown, "Nothing planned yet."));
  EXPECT_FALSE(contains(shown, "Copy multibuy"));
  EXPECT_EQ(kpi_values(shown), (std::vector<std::string>{"0", "0", "0", "0 m³", "0 h"}));
  EXPECT_TRUE(contains(shown, "<h3>To haul home</h3>")) << "no route: no jumps";
  EXPECT_TRUE(contains(shown, "Your own hauler takes them from home first (? jumps)."));
  EXPECT_TRUE(contains(shown, "target listed · The trader's Jita sell orders"));
}

TEST_F(SupplyTabTest, PlanLinesCostTheirMaterialsNetOfHomeAndOre) {
  result_.home_hangar = {{34, 150}};
  // Each entry holds the yield of one batch, the owner, the reprocessing efficiency, the ore's id,
  // the units held and the batch size. 250 units make two batches and leave 50 over, while 99
  // units make none, so their Tritanium must not reduce the shopping list.
  result_.home_reprocessables = {{{{35, 20}}, "Cy", 0.5, 1230, 250, 100}, {{{34, 400}}, "Cy", 0.5, 1231, 99, 100}};
  // At 0.02 the 50 Tritanium left to buy fill exactly 1 m³, which avoids a rounded KPI. Their cost
  // is 50 x 5 = 250.
  result_.volumes[34] = 0.02;
  result_.home_to_materials_hub_jumps = 3;
  // Type 999 is not among the scan's items. Its line must stay visible, with its own index in the
  // plan, but adds nothing to the materials.
  plan(json::array({{{"type_id", 587}, {"runs", 2}, {"builder", "Ava"}}, {{"type_id", 999}, {"runs", 4}}}));
  std::string shown = tab();
  EXPECT_EQ(kpi_values(shown), (std::vector<std::string>{"2", "800", "250", "1 m³", "2 h"}));
  EXPECT_TRUE(contains(shown, "<h3>To haul home (3 jumps)</h3>"));
  // Only the render below sees this change. The later checks still read the page made with 3
  // jumps.
  result_.home_to_materials_hub_jumps = 1;
  EXPECT_TRUE(contains(tab(), "<h3>To haul home (1 jump)</h3>"));
  EXPECT_TRUE(contains(shown, R"(<td class="num">2</td><td class="num">20</td><td>Ava</td><td>Ava · BPO</td>)"
                              R"(<td class="num good">800</td><td class="num muted">2.0 h</td>)"));
  EXPECT_TRUE(contains(shown, R"(<tr class="dim"><td>999</td><td class="num">4</td><td colspan="5" class="muted">not in )"
                              R"(the last scan</td>)"));
  EXPECT_TRUE(contains(shown, R"(name="index" value="1">)"));
  // Tritanium: 200 needed, 150 at home, none from ore (99 Veldspar is under one batch).
  EXPECT_TRUE(contains(shown, R"(<tr><td>Tritanium</td><td class="num">200</td><td class="num">150</td><td class="num">—)"
                              R"(</td><td class="num"><b>50</b></td><td class="num">5.00</td><td class="num">250</td>)"));
  // Pyerite: 20 needed, and 250 Veldspar make 2 batches of 20 × 0.5: covered by the ore.
  EXPECT_TRUE(contains(shown, R"(<tr class="dim"><td>Pyerite</td><td class="num">20</td><td class="num">0</td>)"
                              R"(<td class="num">20</td><td class="num">—</td>)"));
  EXPECT_TRUE(contains(shown, R"(data-copy="Tritanium 50">Copy multibuy</button>)"));
  EXPECT_TRUE(contains(shown, R"(<span class="muted">under one batch of 100</span></td><td class="num muted">99</td>)"));
  EXPECT_TRUE(contains(shown, R"(<td>Veldspar</td><td class="num">250</td><td>Cy</td><td class="num">50.0%</td>)"
                              R"(<td class="small">20 Pyerite</td><td class="num muted">50</td>)"));
}

TEST_F(SupplyTabTest, AHugePlanSaturatesItsUnitsAndNeverGoesNegative) {
  // Ten units a run would take this past the largest int64_t, so the product has to stop at the
  // limit instead of wrapping round.
  plan(json::array({{{"type_id", 587}, {"runs", std::numeric_limits<int64_t>::max()}}}));
  std::string shown = tab();
  // The expected units stop before the last digit, so that digit is not checked.
  EXPECT_TRUE(contains(shown, R"(<td class="num">9223372036854775807</td><td class="num">9,223,372,036,854,775,80)"))
      << "runs, then units saturated";
  // A cell that starts with a minus sign would mean that some total derived from the units had
  // wrapped round.
  EXPECT_FALSE(contains(shown, ">-")) << shown;
}

TEST_F(SupplyTabTest, ProductsAtHomeSplitIntoContractsAndTargetsShowWhatIsShort) {
  CostedItem& rifter = result_.items[0];
  rifter.blueprint.product_qty = 10;
  result_.volumes[11] = 6;
  result_.volumes[12] = 10;
  result_.volumes[13] = 120;
  // Contracts fill by hub value per m³: Dense is worth 600 / 6 = 100, Light 500 / 10 = 50, and
  // Rifter has no price. Ten Dense (60 m³) and four Light (40 m³) fill the 100 m³ load exactly.
  // The fifth Light and three Rifters take 10 + 15 = 25 m³ in the second contract.
  result_.hub_prices = {{11, 600}, {12, 500}, {13, 1}};
  result_.names.insert({{11, "Dense"}, {12, "Light"}, {13, "Huge"}});
  result_.load_m3 = 100;
  result_.hub_jumps = 2;
  result_.home_hangar = {{12, 5}, {11, 10}, {13, 1}, {587, 3}};
  result_.volumes[587] = 5;
  result_.pilots.resize(2);
  // The number is runs, not units, so it counts as 10 Rifters under way.
  result_.pilots[0].building = {{587, 1}};
  result_.hub_sell_orders = {{587, 2}};
  result_.trader = "Bo";
  ASSERT_TRUE(core::pref_put("industry_targets", json{{"587", 26}, {"12", 5}, {"13", 30}}));
  auto db = core::open_app_db(core::app_db_path());
  // The fifth value is the product's type id. This finished job is what makes Dense one of the
  // user's own products, as it has neither a target nor a plan line. Light, Huge and Rifter
  // qualify through their targets.
  db->exec("INSERT INTO industry_jobs VALUES (1, 9, 1, 1, 11, 1, 1, 0, 0, 0, '', '', 'delivered')");
  std::string shown = tab();
  EXPECT_TRUE(contains(shown, R"(<td>Contract 1</td><td class="small">10 × Dense · 4 × Light</td><td class="num">100</td>)"));
  EXPECT_TRUE(contains(shown, R"(<td>Contract 2</td><td class="small">1 × Light · 3 × Rifter</td><td class="num">25</td>)"))
      << "no hub price: the Rifters come last";
  // The collateral is the first contract's hub value, 10 x 600 + 4 x 500 = 8,000. The reward below
  // is 2 jumps at 1,000,000 each.
  EXPECT_TRUE(contains(shown, R"(data-copy="8000" title="Copy the collateral">8.00K</button>)"));
  EXPECT_TRUE(contains(shown, R"(data-copy="2000000" title="Copy the reward">2.00M</button>)"));
  EXPECT_TRUE(contains(shown, " Left out, bigger than one contract: Huge."));
  // Rifter: 26 wanted, 10 being built (one run of 10), 2 on sale, 3 at home: 11 short, 2 runs.
  EXPECT_TRUE(contains(shown, R"(<td>Rifter</td><td class="num">26</td><td class="num">2</td><td class="num">3</td>)"
                              R"(<td class="num">10</td><td class="num warnc">11</td><td><span class="badge warn">build 2 )"
                              R"(runs</span></td>)"));
  EXPECT_TRUE(contains(shown, R"(<td>Light</td><td class="num">5</td><td class="num">0</td><td class="num">5</td>)"
                              R"(<td class="num">0</td><td class="num">0</td><td><span class="muted">nothing to do</span>)"));
  EXPECT_TRUE(contains(shown, R"(<td class="num warnc">29</td><td><span class="badge warn">build 29 runs</span>)"))
      << "not costed: runs are the units short";
  EXPECT_TRUE(contains(shown, "target listed · Bo's Jita sell orders"));
}

TEST_F(SupplyTabTest, NoRouteGivesNoRewardAndNoProductsSaySo) {
  std::string shown = tab();
  EXPECT_TRUE(contains(shown, "None of your products are in your home hangars. Products count once you've built them, "
                              "planned them, or set a Jita target."));
  result_.home_hangar = {{587, 2}};
  // Being in the hangar is not enough to be listed: the plan line makes the Rifter a product.
  plan(json::array({{{"type_id", 587}, {"runs", 1}}}));
  EXPECT_TRUE(contains(tab(), R"(data-copy="0" title="Copy the reward">0</button>)"));
}

TEST_F(SupplyTabTest, SlotTimeRoundsHalvesAwayFromZero) {
  struct Case {
    int64_t runs;
    double run_time;
    const char* hours;
  };
  // 36.5 h sits on a half and must go up to 37. The 60 h case makes sure that this KPI stays in
  // hours, where the Slots tab would say 3 days.
  for (Case c : {Case{60, 3600, "60 h"}, {1, 36.5 * 3600, "37 h"}}) {
    result_.items[0].run_time = c.run_time;
    plan(json::array({{{"type_id", 587}, {"runs", c.runs}}}));
    EXPECT_EQ(kpi_values(tab()).back(), c.hours) << c.runs;
  }
}

}  // namespace
}  // namespace brelvix::app
