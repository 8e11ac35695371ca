// The What to make tab: the bar, the ranking, the "Best move" sentence, the cards and the rows.
#include "app/industry/make_tab.hpp"

#include <fmt/format.h>

#include "core/settings.hpp"
#include "industry_page_fixture.hpp"

namespace brelvix::app {
namespace {

// The item a card shows, by its label.
std::string card_item(const std::string& tab, std::string_view label) {
  // The label comes first in a card, so the search for the name starts from there and not from the
  // top of the tab. A missing card gives an empty string, which matches no item's name.
  size_t at = tab.find(std::string(label) + R"(</span><span class="make-name">)");
  if (at == std::string::npos) return "";
  // Moves past the icon to the name: the 8 is the length of the searched text, including its
  // closing space.
  at = tab.find(R"(alt=""> )", at) + 8;
  return tab.substr(at, tab.find("</span>", at) - at);
}

// Cuts out the sentence between its paragraph tags; 19 is the length of the text searched for.
// Call it on a tab that has a "Best move" sentence, since there is no check for a missing one.
std::string best_move(const std::string& tab) {
  size_t at = tab.find(R"(Best move</span><p>)") + 19;
  return tab.substr(at, tab.find("</p>", at) - at);
}

// Works because a body row of this table opens with a cell directly after a bare row tag. Giving
// the rows a class would bring the count to 0.
size_t rows_of(const std::string& tab) { return occurrences(tab, "<tr><td>"); }

// Tests that need no more than items go through tab_of; those that need a hangar or pilots build
// the scan themselves. The bar, the hidden kinds and the row count are stored preferences, so a
// test has to write them before it renders.
class MakeTabTest : public IndustryPageTest {
 protected:
  static std::string tab_of(std::vector<CostedItem> items) { return render_make_tab(scan_of(std::move(items))); }
};

TEST_F(MakeTabTest, NothingPassingLeavesTheControlsAndOneSentence) {
  CostedItem slow = costed(587, "Rifter", 5000);
  // Just under the default bar of 10 sales a day, while the rest of the item passes. One failing
  // condition is enough to drop it.
  slow.daily_volume = 9.5;
  std::string tab = tab_of({slow});
  EXPECT_TRUE(contains(tab, R"(action="/industry/kinds")"));
  EXPECT_TRUE(contains(tab, R"(name="min_margin_pct" value="8")"));
  EXPECT_TRUE(contains(tab, R"(name="shown" value="25")"));
  EXPECT_TRUE(contains(tab, "Nothing passes the bar right now (8% margin, 10 a day in Jita, a blueprint you own or "
                            "can buy). Lower the bar above, or see the Build list for everything that makes a profit."));
  EXPECT_FALSE(contains(tab, "make-card"));
  EXPECT_FALSE(contains(tab, "<table"));

  // Lowering the bar brings back no builder or blueprint that wasn't read.
  for (std::string_view read : {domain::SKILLS_READ, domain::BLUEPRINTS_READ}) {
    IndustryScanResult unread = scan_of({slow});
    // One pilot with a failed read is enough to change the advice, for skills and for blueprints
    // alike: items may be absent for want of data, and a lower bar wouldn't bring them back.
    unread.pilots.push_back({.name = "Bo", .unread = {{.pilot = "Bo", .read = read, .error = "ESI 500"}}});
    tab = render_make_tab(unread);
    EXPECT_TRUE(contains(tab, "a blueprint you own or can buy). Some of your pilots' skills or blueprints couldn't be "
                              "read (above): Rescan once they can be, or see the Build list for everything that makes "
                              "a profit."))
        << read;
    EXPECT_FALSE(contains(tab, "Lower the bar")) << read;
  }
}

TEST_F(MakeTabTest, TheBarHoldsMarginSalesCostBuildersAndABlueprintOwnedOrCheapEnough) {
  // The price limit is stored under the slots preference, not with the rest of the bar. It is
  // inclusive, and it applies just to blueprints that have to be bought.
  ASSERT_TRUE(core::pref_put("industry_slots", json{{"bp_max", 2e6}}));
  struct Case {
    const char* what;
    void (*change)(CostedItem&);
    bool passes;
  };
  // An item sells for 1,000 and carries 100 of costs besides its materials. Materials of 820 thus
  // leave 80, exactly 8%, which passes. An income of 650 against a cost of 600 leaves 7.7%, which
  // doesn't. Each case changes a fresh item, so no change carries over to the next.
  const Case cases[] = {
      {"as built", [](CostedItem&) {}, true},
      {"a bought blueprint at the limit", [](CostedItem& i) { i.copies.clear(), i.blueprint_price = 2e6; }, true},
      {"one ISK more", [](CostedItem& i) { i.copies.clear(), i.blueprint_price = 2e6 + 1; }, false},
      {"one ISK more but owned", [](CostedItem& i) { i.blueprint_price = 2e6 + 1; }, true},
      {"no price and not owned", [](CostedItem& i) { i.copies.clear(); }, false},
      {"nobody can build it", [](CostedItem& i) { i.builders.clear(); }, false},
      {"a material unpriced", [](CostedItem& i) { i.cost.missing = {35}; }, false},
      {"a margin under 8%", [](CostedItem& i) { i.cost.output_value = 650; }, false},
      {"a margin of 8%", [](CostedItem& i) { i.cost.material_cost = 820; }, true},
      {"costs what it earns", [](CostedItem& i) { i.cost.material_cost = 900; }, false},
      {"10 sold a day", [](CostedItem& i) { i.daily_volume = 10; }, true},
      {"a hidden kind", [](CostedItem& i) { i.category_name = "Charge"; }, false},
  };
  // Stays in force for the whole loop. It affects the one case that moves its item to the category
  // "Charge".
  ASSERT_TRUE(core::pref_put("industry_hidden_kinds", json::array({"Ammo and charges"})));
  for (const Case& c : cases) {
    CostedItem item = costed(587, "Rifter", 5000);
    c.change(item);
    // The card for the most ISK a day is there whenever some item passes, so with a single item it
    // shows whether that item did.
    EXPECT_EQ(contains(tab_of({item}), "Most ISK a day"), c.passes) << c.what;
  }
}

TEST_F(MakeTabTest, TheBestMoveSaysRunsBlueprintAndMaterials) {
  CostedItem rifter = costed(587, "Rifter", 1'500'000);
  rifter.blueprint.product_qty = 10;
  // 25 units at 10 a run are 2.5 runs, rounded up to 3. The materials are reckoned on the units
  // instead: 25 × 500 = 12.50K.
  rifter.units_per_day = 25;
  EXPECT_EQ(best_move(tab_of({rifter})),
            "Ava: build 3 runs of Rifter a day, about 1.50M a day at 40% margin. Ava owns the blueprint; materials "
            "12.50K a day. Jita sells 100/day.");
  // Less than half a run's worth, yet the sentence still says 1 run, because runs are rounded up.
  rifter.units_per_day = 4;
  rifter.copies = {{"Bo & Cy", 1, 7, 10, 20}};
  rifter.builders = {"Bo & Cy"};
  EXPECT_TRUE(best_move(tab_of({rifter})).starts_with("Bo &amp; Cy: build 1 run of Rifter a day"));
  EXPECT_TRUE(contains(best_move(tab_of({rifter})), "Bo &amp; Cy has a 7-run copy;"));
  rifter.copies.clear();
  // The payback time is the price over the daily ISK. This price is 47/24 of a day's 1.5M, or
  // 2,937,500, so it comes back in 47 hours.
  rifter.blueprint_price = 1'500'000 * 47.0 / 24;
  EXPECT_TRUE(contains(best_move(tab_of({rifter})), "Buy the blueprint for 2.94M (pays back in 47 h);"));
}

TEST_F(MakeTabTest, RunsOnHandCountEachMaterialNotTheProduct) {
  CostedItem rifter = costed(587, "Rifter", 5000);
  rifter.cost.lines = {{34, 100, 5}, {35, 10, 10}};
  IndustryScanResult result = scan_of({rifter});
  // 500 finished Rifters at home are no materials, so they must not make the item look ready to
  // build.
  result.home_hangar = {{587, 500}};
  std::string product_at_home = render_make_tab(result);
  EXPECT_FALSE(contains(product_at_home, "Ready now"));
  EXPECT_FALSE(contains(product_at_home, "materials on hand"));
  // The scarcest material sets the runs: 250 Tritanium at 100 a run and 20 Pyerite at 10 a run
  // both allow 2 whole runs, and the 50 Tritanium left over don't count.
  result.home_hangar = {{34, 250}, {35, 20}};
  std::string two_runs = render_make_tab(result);
  EXPECT_EQ(card_item(two_runs, "Ready now"), "Rifter");
  EXPECT_TRUE(contains(two_runs, "<b>2 runs on hand</b>"));
  EXPECT_TRUE(contains(two_runs, R"(<span class="chip">materials on hand for 2 runs</span>)"));
  EXPECT_TRUE(contains(two_runs, R"(<td class="num">2 runs</td>)"));
}

// Six runs a day at 600 of materials a run (100 Tritanium at 5, 10 Pyerite at 10): the rest to
// buy is what each material falls short of six runs, not the whole day's 3.60K.
TEST_F(MakeTabTest, TheBestMoveBuysOnlyTheMaterialsTheDaysRunsLack) {
  struct Case {
    const char* what;
    domain::LocationStock home;
    const char* materials;
  };
  // With 250 Tritanium and 20 Pyerite the day still lacks 350 × 5 + 40 × 10 = 2,150. Taking two
  // whole runs off the day's cost would give 2,400 and ignore the 50 spare Tritanium, which is why
  // that case is here beside the exact one.
  const Case cases[] = {
      {"nothing on hand", {}, "; materials 3.60K a day."},
      {"two runs exactly", {{34, 200}, {35, 20}}, "; you hold materials for 2 of those runs, buy the rest (2.40K)."},
      {"two runs and more Tritanium", {{34, 250}, {35, 20}},
       "; you hold materials for 2 of those runs, buy the rest (2.15K)."},
      {"all six runs", {{34, 600}, {35, 60}}, "; you already hold the materials."},
  };
  CostedItem cannon = costed(484, "200mm AutoCannon I", 5000);
  cannon.cost.lines = {{34, 100, 5}, {35, 10, 10}};
  // Has to agree with the two lines above, 100 × 5 + 10 × 10, because the row's capital comes from
  // this total while the shortfall comes from the lines.
  cannon.cost.material_cost = 600;
  cannon.units_per_day = 6;
  for (const Case& c : cases) {
    IndustryScanResult result = scan_of({cannon});
    result.home_hangar = c.home;
    std::string tab = render_make_tab(result);
    EXPECT_TRUE(contains(best_move(tab), c.materials)) << c.what << ": " << best_move(tab);
    EXPECT_TRUE(contains(tab, R"(<td class="num">3.60K</td>)")) << c.what << ": the row keeps the whole day's capital";
  }
}

TEST_F(MakeTabTest, EqualIskKeepsScanOrderAndEqualMeasuresGiveTheCardToTheLaterItem) {
  CostedItem first = costed(587, "Rifter", 5000);
  CostedItem second = costed(2873, "Autocannon", 5000);
  CostedItem third = costed(439, "Afterburner", 4000);
  // A second material keeps this item out of the contest for the simplest, which is then a tie
  // between the other two.
  third.cost.lines = {{34, 100, 5}, {35, 1, 1}};
  std::string tab = tab_of({first, second, third});
  EXPECT_EQ(card_item(tab, "Most ISK a day"), "Rifter");
  EXPECT_TRUE(contains(tab, "<b>3</b> items pass the bar"));
  EXPECT_EQ(card_item(tab, "Best margin"), "Afterburner") << "all at 40%: the last in the ranking";
  EXPECT_EQ(card_item(tab, "Simplest"), "Autocannon") << "one material: the later of the two";
  EXPECT_LT(tab.find(">Rifter</a>"), tab.find(">Autocannon</a>"));
  EXPECT_LT(tab.find(">Autocannon</a>"), tab.find(">Afterburner</a>"));
}

TEST_F(MakeTabTest, TheTableShowsTheStoredRowCountHeldWithin5And250) {
  std::vector<CostedItem> items;
  // The ISK falls as the id rises, so the items have no ties, and there are more of them than the
  // upper limit of 250.
  for (int64_t id = 1; id <= 300; ++id) items.push_back(costed(id, "Item " + std::to_string(id), 1e6 - id));
  struct Case {
    json shown;
    size_t rows;
  };
  // 300 and 1 are pulled to the nearest limit, and 7.9 loses its fraction. A negative number or a
  // string isn't taken as a count at all and gives the default of 25, not the lower limit.
  const Case cases[] = {{300, 250}, {1, 5}, {-4, 25}, {7.9, 7}, {"12", 25}};
  for (const Case& c : cases) {
    ASSERT_TRUE(core::pref_put("industry_make", json{{"shown", c.shown}}));
    EXPECT_EQ(rows_of(tab_of(items)), c.rows) << c.shown;
  }
}

TEST_F(MakeTabTest, RowsGiveTheirReasonsAndTheBlueprintCell) {
  CostedItem bought = costed(587, "Rifter <I>", 24'000);
  bought.copies.clear();
  // 24,000 a day is 1,000 an hour, so this price is earned back in 47 hours. The same time appears
  // in the chip and in the blueprint cell.
  bought.blueprint_price = 47'000;
  bought.all_from_ore = true;
  bought.daily_volume = 250;
  std::string tab = tab_of({bought});
  EXPECT_TRUE(contains(tab, R"(<a href="/industry?tab=build&amp;type_id=587">Rifter &lt;I&gt;</a>)"));
  EXPECT_TRUE(contains(tab, R"(<span class="chip">blueprint pays back in 47 h</span><span class="chip">all from your )"
                            R"(own ore</span><span class="chip">only 1 material</span><span class="chip">40% margin)"
                            R"(</span><span class="chip">sells 250/day</span><span class="chip">10.00K of materials )"
                            R"(a day</span>)"));
  EXPECT_TRUE(contains(tab, R"(<td>buy 47.00K <span class="muted small">· 47 h back</span></td>)"));
  EXPECT_TRUE(contains(tab, "<b>1</b> item passes the bar")) << tab;
  EXPECT_TRUE(contains(tab, "<b>1 material</b>")) << "the Simplest card";
  EXPECT_TRUE(contains(tab, "% · 1 mat</span>"));
  EXPECT_TRUE(contains(tab, R"(<td class="num good">100%</td>)"));
  EXPECT_TRUE(contains(tab, R"(<td class="num">-</td>)")) << "nothing on hand";
}

TEST_F(MakeTabTest, PaybackTimesAndMarginsRoundHalvesAwayFromZero) {
  struct Case {
    double hours;
    const char* text;
  };
  // Both values end in an exact half: 60 hours are 2.5 days. Rounding halves to the even
  // neighbour, as number formatting commonly does, would give 2 days and 36 h. The pair also shows
  // that a longer payback is given in days.
  for (Case c : {Case{60, "3 days"}, {36.5, "37 h"}}) {
    CostedItem bought = costed(587, "Rifter", 24'000);
    bought.copies.clear();
    bought.blueprint_price = 1'000 * c.hours;
    std::string tab = tab_of({bought});
    EXPECT_TRUE(contains(best_move(tab), fmt::format("(pays back in {});", c.text))) << c.hours << ": " << tab;
    EXPECT_TRUE(contains(tab, fmt::format(R"(<span class="chip">blueprint pays back in {}</span>)", c.text))) << c.hours;
    EXPECT_TRUE(contains(tab, fmt::format(R"(<span class="muted small">· {} back</span>)", c.text))) << c.hours;
  }
  CostedItem thin = costed(587, "Rifter", 24'000);
  // The resulting 12.5% is an exact half too, and it must read 13% both in the sentence and in the
  // row.
  thin.cost.material_cost = 775;  // costs 875 of 1,000: a 12.5% margin
  std::string tab = tab_of({thin});
  EXPECT_TRUE(contains(best_move(tab), "at 13% margin.")) << best_move(tab);
  EXPECT_TRUE(contains(tab, R"(<td class="num"><b>24.00K</b></td><td class="num">13%</td>)")) << tab;
}

}  // namespace
}  // namespace brelvix::app
