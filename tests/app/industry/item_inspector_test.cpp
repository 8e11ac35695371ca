// The item inspector, the builder chips and the blueprint badge.
#include "app/industry/item_inspector.hpp"

#include "industry_page_fixture.hpp"

namespace brelvix::app {
namespace {

// Compares the HTML of the inspector, the builder chips and the blueprint badge with exact
// fragments of text. The inspector and badge tests take an item from costed, change a few of its
// fields and render again, so a later check in a test also sees the earlier changes. The inspector
// draws on the item for its figures, on the scan result for names, hub and trader, and on the
// share for the daily amount. The inspect overloads fill in what a test leaves out, and the chips
// need nothing but a list of names.
std::string inspect(const CostedItem& item, const IndustryScanResult& result, double share = 0.1) {
  return render_industry_inspector(item, result, share);
}
// Wraps the item in a scan of its own and keeps the default share. The scan is built anew from the
// item's present state, so fields changed between two calls show up in the second.
std::string inspect(const CostedItem& item) { return inspect(item, scan_of({item})); }

TEST(BuilderChips, ShowThreeNamesAndCountTheRestInAFourthChip) {
  struct Case {
    std::vector<std::string> names;
    std::string chips;
  };
  // Three names fit without a count chip. With five, the fourth chip reads +2 and its title joins
  // the two left over as "D, E". The last case needs escaping in both places, as text inside a
  // chip and as an attribute value in the title.
  const Case cases[] = {
      {{}, ""},
      {{"A", "B", "C"}, R"(<span class="chip">A</span><span class="chip">B</span><span class="chip">C</span>)"},
      {{"A", "B", "C", "D", "E"},
       R"(<span class="chip">A</span><span class="chip">B</span><span class="chip">C</span>)"
       R"(<span class="chip" title="D, E">+2</span>)"},
      {{"<A>", "B", "C", "D & E"},
       R"(<span class="chip">&lt;A&gt;</span><span class="chip">B</span><span class="chip">C</span>)"
       R"(<span class="chip" title="D &amp; E">+1</span>)"},
  };
  for (const Case& c : cases) EXPECT_EQ(render_builder_chips(c.names), c.chips) << c.names.size();
}

TEST(BlueprintBadge, TheBestOwnedBlueprintElseThePrice) {
  CostedItem item = costed(587, "Rifter", 1);
  EXPECT_EQ(format_blueprint_badge(item).text, "Ava · BPO");
  EXPECT_EQ(format_blueprint_badge(item).css_class, "good");
  // The third field is the number of runs, where -1 stands for an original. Bo's 12-run copy is
  // listed first and wins, so a badge that put any original before a copy would fail here.
  item.copies = {{"Bo", 1, 12, 10, 20}, {"Ava", 2, -1, 10, 20}};
  EXPECT_EQ(format_blueprint_badge(item).text, "Bo · BPC 12 runs");
  // With no copy left the badge turns to the price. Until a price is set it says just "Buy", with
  // no amount and no class.
  item.copies.clear();
  EXPECT_EQ(format_blueprint_badge(item).text, "Buy");
  EXPECT_EQ(format_blueprint_badge(item).css_class, "");
  item.blueprint_price = 2'500'000;
  EXPECT_EQ(format_blueprint_badge(item).text, "Buy 2.50M");
}

TEST_F(IndustryPageTest, TheInspectorNamesTheMaterialsHubByItsFirstWord) {
  CostedItem item = costed(587, "Rifter", 1);
  IndustryScanResult result = scan_of({item});
  EXPECT_TRUE(contains(inspect(item, result), "<dt>Materials (Jita)</dt><dd>500</dd>"));
  EXPECT_TRUE(contains(inspect(item, result), "<dt>Hauling to Jita</dt><dd>10</dd>"));
  // This station has no entry in the names, so both labels fall back to the lower-case word "hub".
  // The blank name set further down is a case of its own and gives "Hub".
  result.materials_hub_station = 60008494;
  EXPECT_TRUE(contains(inspect(item, result), "<dt>Materials (hub)</dt>"));
  EXPECT_TRUE(contains(inspect(item, result), "<dt>Hauling to hub</dt>"));
  result.names[60008494] = "  ";
  EXPECT_TRUE(contains(inspect(item, result), "<dt>Materials (Hub)</dt>"));
}

TEST_F(IndustryPageTest, TheInspectorsRunFiguresAndWhatLimitsTheDailyOutput) {
  CostedItem item = costed(587, "Rifter", 1);
  // The first entry spells out std::pair because that fixes the element type; the braced entries
  // after it are converted to it. Zero takes the plural, like ten.
  for (auto [units, heading] : {std::pair{1, "One run <span>1 unit</span>"}, {0, "One run <span>0 units</span>"},
                                {10, "One run <span>10 units</span>"}}) {
    item.cost.units = units;
    EXPECT_TRUE(contains(inspect(item), heading)) << units;
  }
  // The form proposes enough runs for a day: 12.5 units at 10 a run are 1.25 runs, rounded up to
  // 2. An original sets no limit on that, while the one-run copy below cuts it to 1.
  item.blueprint.product_qty = 10;
  item.units_per_day = 12.5;
  EXPECT_TRUE(contains(inspect(item), R"(name="runs" value="2")")) << "an original";
  item.copies = {{"Ava", 1, 1, 10, 20}};
  EXPECT_TRUE(contains(inspect(item), R"(name="runs" value="1")")) << "a copy of one run";

  struct Case {
    std::optional<int64_t> copy_units;
    double units_per_day;
    bool market_limited;
    std::string_view limit;
  };
  // Copies are the limit when the daily units reach what their runs can yield, as with 40 of 40.
  // At 39.9 they are not, and the market flag then decides between Jita volume and the job slot.
  // Without a value for copy_units the copies can't be the limit.
  const Case cases[] = {
      {40, 40, false, "your copies' runs (40 units, once)"},
      {1, 1, false, "your copies' runs (1 unit, once)"},
      {40, 39.9, true, "Jita volume"},
      {40, 39.9, false, "one job slot"},
      {{}, 40, false, "one job slot"},
  };
  for (const Case& c : cases) {
    item.copy_units = c.copy_units;
    item.units_per_day = c.units_per_day;
    item.market_limited = c.market_limited;
    EXPECT_TRUE(contains(inspect(item), "<dt>Limited by</dt><dd>" + std::string(c.limit) + "</dd>")) << c.limit;
  }
}

TEST_F(IndustryPageTest, TheInspectorShowsProfitOreBuildersAndThePlanForm) {
  CostedItem item = costed(587, "Rifter", 1);
  // The item costs 600 in all, so this income leaves a profit of exactly 0, which still gets the
  // "good" class.
  item.cost.output_value = 600;
  // The first line costs 1,500 × 5 = 7.50K. Type 35 has no name in this scan and a price of 0,
  // which come out as "?" and "not sold".
  item.cost.lines = {{34, 1500, 5}, {35, 3, 0}};
  // The share is rounded down: 99.6% shows as 99%, so the text doesn't promise the whole cost when
  // a little is still to be bought.
  item.ore_share = 0.996;
  // Without builders the panel lists the skills the job needs, and the form's builder list stays
  // empty.
  item.builders.clear();
  item.skills = {{"Industry", 1}, {"Spaceship <Command>", 3}};
  item.material_efficiency = 8;
  item.time_efficiency = 16;
  std::string shown = inspect(item, scan_of({item}), 0.25);
  EXPECT_TRUE(contains(shown, R"(<div class="insp-head"><img src=")" + fake_.base_url() + R"(/types/587/icon?size=64" )"
                              R"(width="44" height="44" alt=""><div><h3>Rifter</h3><p class="muted small">Frigate · 1 )"
                              R"(per run · 60 min a run · ME 8 / TE 16</p></div></div>)"));
  EXPECT_TRUE(contains(shown, R"(<dt><b>Profit</b></dt><dd class="good">0 (0.0%)</dd>)")) << "costs what it earns";
  EXPECT_TRUE(contains(shown, "<dt>1,500 × Tritanium</dt><dd>7.50K</dd><dt>3 × ?</dt><dd>not sold</dd>"));
  EXPECT_TRUE(contains(shown, "99% of the material cost can come from your own high-sec ore."));
  EXPECT_TRUE(contains(shown, "<dt>Your share (25%)</dt><dd>20.0 a day</dd>"));
  EXPECT_TRUE(contains(shown, R"(<p><span class="bad">Nobody yet</span></p><p class="muted small">Needs Industry 1, )"
                              R"(Spaceship &lt;Command&gt; 3.</p>)"));
  EXPECT_TRUE(contains(shown, R"(<select name="builder"></select>)"));
  EXPECT_TRUE(contains(shown, R"(data-open-type="587" data-open-char="Bo" title="Open its Jita market)"));
  item.all_from_ore = true;
  // With no income there is nothing to divide the loss by, so the margin reads 0.0% beside -600.
  item.cost.output_value = 0;
  shown = inspect(item);
  EXPECT_TRUE(contains(shown, "All of it can come from your own high-sec ore."));
  EXPECT_TRUE(contains(shown, R"(<dd class="bad">-600 (0.0%)</dd>)"));
}

TEST_F(IndustryPageTest, EveryNameInTheInspectorIsEscaped) {
  CostedItem item = costed(587, "R<i>fter & Co", 1);
  item.group_name = "<Frigate>";
  item.builders = {"A&B"};
  IndustryScanResult result = scan_of({item});
  result.trader = "T<r>";
  result.names[34] = "Trit<anium>";
  std::string shown = inspect(item, result);
  // A name that was left out altogether would pass this loop too. The next one therefore looks for
  // the escaped forms, in a heading, an option, an attribute and a material line.
  for (std::string_view raw : {"R<i>", "<Frigate>", "A&B", "T<r>", "Trit<anium>"}) {
    EXPECT_FALSE(contains(shown, raw)) << raw;
  }
  for (std::string_view escaped : {"<h3>R&lt;i&gt;fter &amp; Co</h3>", "&lt;Frigate&gt; ·",
                                   "<option>A&amp;B</option>", R"(data-open-char="T&lt;r&gt;")",
                                   "× Trit&lt;anium&gt;</dt>"}) {
    EXPECT_TRUE(contains(shown, escaped)) << escaped;
  }
}

}  // namespace
}  // namespace brelvix::app
