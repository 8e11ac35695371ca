// The Build list: which items are listed, the one the inspector opens on, the counts, the rows
// and the reads of the database a page takes.
#include "app/industry/build_list.hpp"

#include "core/app_db.hpp"
#include "core/settings.hpp"
#include "industry_page_fixture.hpp"

namespace brelvix::app {
namespace {

// Collects the product ids of the rows in page order. The number starts right after the opening
// quote of data-key, and stoll stops at the closing one.
std::vector<int64_t> listed_keys(const std::string& tab) {
  std::vector<int64_t> keys;
  constexpr std::string_view ROW = R"(<tr data-key=")";
  for (size_t at = tab.find(ROW); at != std::string::npos; at = tab.find(ROW, at + 1)) {
    keys.push_back(std::stoll(tab.substr(at + ROW.size())));
  }
  return keys;
}

// The product id of the inspector shown at load.
std::string first_inspector(const std::string& tab) {
  // Takes what lies between the end of this marker and the next closing aside tag, or an empty
  // string if the page has no inspector.
  constexpr std::string_view SHOWN = R"(id="ind-insp">)";
  size_t at = tab.find(SHOWN);
  return at == std::string::npos ? "" : tab.substr(at + SHOWN.size(), tab.find("</aside>", at) - at - SHOWN.size());
}

class BuildListTest : public IndustryPageTest {
 protected:
  // Ids start at 1, so the item at index i has the id i + 1. The third figure falls as the id
  // rises, so id order is also the order from the highest figure down.
  static std::vector<CostedItem> numbered(int64_t count) {
    std::vector<CostedItem> items;
    for (int64_t id = 1; id <= count; ++id) items.push_back(costed(id, "Item " + std::to_string(id), 1e6 - id));
    return items;
  }
};

TEST_F(BuildListTest, TheFirst250VisibleItemsAreListedAndBeyondThemThoseAllFromOwnOre) {
  std::vector<CostedItem> items = numbered(300);
  // These indexes are the ids 260, 290 and 300. With 1 to 10 hidden, the first 250 visible items
  // are 11 to 260, so 260 is listed within the cap and must not come again as an ore item. Only
  // 290 and 300 are added, which makes 252 rows.
  items[259].all_from_ore = true;
  items[289].all_from_ore = true;
  items[299].all_from_ore = true;
  for (int64_t at = 0; at < 10; ++at) items[at].category_name = "Charge";  // hidden, and numbered after
  ASSERT_TRUE(core::pref_put("industry_hidden_kinds", json::array({"Ammo and charges"})));
  std::string tab = render_build_list(scan_of(items), std::nullopt);
  std::vector<int64_t> keys = listed_keys(tab);
  ASSERT_EQ(keys.size(), 252u);
  EXPECT_EQ(keys.front(), 11);
  EXPECT_EQ(keys[249], 260) << "the 250th visible item";
  EXPECT_EQ(keys[250], 290) << "all from own ore, beyond the cap";
  EXPECT_EQ(keys[251], 300);
  // Each listed row comes with its own inspector template, so the two counts have to match.
  EXPECT_EQ(occurrences(tab, "<template data-insp="), 252u);
  EXPECT_TRUE(contains(tab, R"(<p class="summary">290 profitable items your pilots can build at <b>Jita IV - Moon 4 )"
                            R"(- Caldari Navy Assembly Plant</b>)"))
      << "the count ignores the cap but not the hidden kinds";
}

TEST_F(BuildListTest, TheProfitableCountNeedsABuilderAndARunThatEarnsMoreThanItCosts) {
  std::vector<CostedItem> items = numbered(4);
  // Item 1 has no builder and item 2 earns exactly its run cost of 600, a profit of zero, so only
  // 3 and 4 count. Taking the builder from 3 later leaves one, which also checks the singular
  // wording.
  items[0].builders.clear();
  items[1].cost.output_value = 600;  // exactly the run cost
  std::string tab = render_build_list(scan_of(items), std::nullopt);
  EXPECT_TRUE(contains(tab, R"(<p class="summary">2 profitable items)"));
  EXPECT_EQ(listed_keys(tab).size(), 4u) << "every costed item is listed";
  items[2].builders.clear();
  EXPECT_TRUE(contains(render_build_list(scan_of(items), std::nullopt), R"(<p class="summary">1 profitable item your )"));
}

TEST_F(BuildListTest, TheInspectorOpensOnTheAskedItemWhenListedElseTheFirstBuildable) {
  std::vector<CostedItem> items = numbered(3);
  items[0].builders.clear();
  items[2].category_name = "Charge";
  ASSERT_TRUE(core::pref_put("industry_hidden_kinds", json::array({"Ammo and charges"})));
  IndustryScanResult result = scan_of(items);
  struct Case {
    std::optional<int64_t> asked;
    const char* shown;
  };
  // Item 1 opens when asked for although no pilot can build it, because being listed is enough.
  // Item 3 is hidden and 77 does not exist, so both fall back to item 2, the first with a builder,
  // as does a page without a request.
  const Case cases[] = {{1, "Item 1"}, {2, "Item 2"}, {3, "Item 2"}, {77, "Item 2"}, {{}, "Item 2"}};
  for (const Case& c : cases) {
    std::string tab = render_build_list(result, c.asked);
    EXPECT_TRUE(contains(first_inspector(tab), std::string("<h3>") + c.shown + "</h3>")) << c.asked.value_or(0);
    // The row that the inspector shows is marked, and no other.
    EXPECT_EQ(occurrences(tab, R"( class="current">)"), 1u);
  }
  // With both kinds hidden no row is left, so even the asked item 1 gives way to the placeholder.
  ASSERT_TRUE(core::pref_put("industry_hidden_kinds", json::array({"Ships", "Ammo and charges"})));
  std::string none = render_build_list(result, 1);
  EXPECT_EQ(first_inspector(none), R"(<div class="insp-empty muted">No items yet.</div>)");
  EXPECT_TRUE(contains(none, R"(<p class="summary">0 profitable items)"));
}

TEST_F(BuildListTest, ARowCarriesTheFiltersMarksAndItsCells) {
  CostedItem rifter = costed(587, "Rifter & Co", 1'500'000);
  rifter.copies = {{"Ava", 1, 3, 7, 20}};
  rifter.material_efficiency = 7;
  rifter.ore_share = 0.5;
  rifter.daily_volume = 12.4;
  rifter.cost.units = 0;
  // The second material has no known name, so the cell's title shows "?" for it while the count of
  // 2 still includes it.
  rifter.cost.lines = {{34, 100, 5}, {99, 1, 0}};
  // One more than the three names a row shows: D goes into the title of the "+1" chip.
  rifter.builders = {"A", "B", "C", "D"};
  IndustryScanResult result = scan_of({rifter});
  result.notes = {"No cost index <yet>.", "No route."};
  std::string tab = render_build_list(result, std::nullopt);
  // The whole row is compared as one string, which fixes the order of the cells and the data
  // attributes. A run costs 600 and brings 1000, so the profit is 400 and the margin 40.0% of the
  // output value, not of the cost. The daily volume of 12.4 is shown as 12, and the ore share of
  // 0.5 as 50.
  EXPECT_TRUE(contains(
      tab, R"(<tr data-key="587" data-copyv="Rifter &amp; Co" data-can="1" data-own="1" data-daily="12" )"
           R"(data-cat="Ship" data-kinds="2" data-ore="50" class="current"><td><img src=")" + fake_.base_url() + R"(/)"
           R"(types/587/icon?size=32" width="20" height="20" alt="" loading="lazy"> Rifter &amp; Co <span class="badge )"
           R"(warn" title="Your blueprint is ME 7: research it to cut materials">ME 7</span></td><td class="good">Ava )"
           R"(· BPC 3 runs</td><td class="num">600</td><td class="num">1.00K</td><td class="num good">400</td>)"
           R"(<td class="num">40.0%</td><td class="num" title="Tritanium, ?">2</td><td class="num">50%</td>)"
           R"(<td class="num">12</td><td class="num"><b>1.50M</b></td><td><div class="ind-who"><span class="chip">A)"
           R"(</span><span class="chip">B</span><span class="chip">C</span><span class="chip" title="D">+1</span>)"
           R"(</div></td></tr>)"));
  // The notes are joined by a space into one paragraph and escaped, so markup in a note shows as
  // text.
  EXPECT_TRUE(contains(tab, R"(<p class="summary warnc">No cost index &lt;yet&gt;. No route.</p>)"));
  EXPECT_TRUE(contains(tab, R"(<select data-f="cat"><option value="">All</option><option>Ship</option></select>)"));
}

TEST_F(BuildListTest, APageReadsTheSettingsOnceWhateverItLists) {
  auto opens_for = [](int64_t items) {
    IndustryScanResult result = scan_of(numbered(items));
    // Taken after the scan result is built, so the difference counts only what rendering opens.
    uint64_t before = core::app_db_opens();
    render_build_list(result, std::nullopt);
    return core::app_db_opens() - before;
  };
  // One item sets the measure. A read made per row would make the page with 300 items open the
  // database more often.
  uint64_t one = opens_for(1);
  EXPECT_EQ(opens_for(300), one);
  EXPECT_LE(one, 2u) << "the hidden kinds and the industry settings";
}

TEST_F(BuildListTest, TheInspectorsMinutesAndShareRoundHalvesAwayFromZero) {
  CostedItem rifter = costed(587, "Rifter", 1'500'000);
  // This and the 12.5 below are exact halves in binary, so the result depends on the rounding rule
  // alone. Rounding halves to even, as printf-style formatting does, would give 2 and 12, not 3
  // and 13.
  rifter.run_time = 150;  // 2.5 minutes
  IndustryScanResult result = scan_of({rifter});
  ASSERT_TRUE(core::pref_put("industry", json{{"share_pct", 12.5}}));
  std::string inspector = first_inspector(render_build_list(result, std::nullopt));
  EXPECT_TRUE(contains(inspector, " · 3 min a run · ")) << inspector;
  EXPECT_TRUE(contains(inspector, "<dt>Your share (13%)</dt>")) << inspector;
}

}  // namespace
}  // namespace brelvix::app
