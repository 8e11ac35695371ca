// The panel's gas site chips and its D-scan section, on a small universe and the fakes.
#include <fmt/format.h>

#include "app/chain/dscan_save.hpp"
#include "app/chain/signature_paste.hpp"
#include "app/live/universe_fixture.hpp"
#include "core/sde/universe_db.hpp"
#include "map_page_fixture.hpp"
#include "support/fake_fuzzwork.hpp"

namespace brelvix::app::testing {
namespace {

// Each test fills the stores through the app's own paste and save functions, renders the whole
// page for C3 and looks at the piece of HTML it needs. For a gas chip the site name comes from the
// pasted signature, the units from a wiki page and the price from the Fuzzwork fake. For D-scans
// the type rows written in the constructor tell ships, structures and drones apart, and the moved
// clock gives each scan its age. The fakes must be set up before the page is rendered.
constexpr int64_t C50 = 30370;

class PanelSectionsTest : public MapPageTest {
 protected:
  PanelSectionsTest() {
    // The group and category names matter here: the D-scan summary prints the group for ships and
    // the type name for structures. The gas names must match the links in the wiki tables.
    write_universe(core::universe_db_path(), 1, [](SQLite::Database& db) {
      db.exec(R"sql(INSERT INTO type_info VALUES
        (587, 'Rifter', 25, 'Frigate', 6, 'Ship', 1, 1, 27289, 1),
        (29990, 'Loki', 963, 'Strategic Cruiser', 6, 'Ship', 14, 1, 5000, 1),
        (2454, 'Hobgoblin I', 100, 'Combat Drone', 18, 'Drone', 1, 1, 5, 1),
        (35832, 'Astrahus', 1657, 'Citadel', 65, 'Structure', 1, 1, 8000, 1),
        (30013, 'Core Scanner Probe', 479, 'Scanner Probe', 8, 'Charge', 1, 1, 1, 1),
        (30370, 'Fullerite-C50', 711, 'Harvestable Cloud', 2, 'Material', 1, 1, 1, 1),
        (30377, 'Fullerite-C320', 711, 'Harvestable Cloud', 2, 'Material', 1, 1, 5, 1))sql");
    });
    save(link(JITA, C3));
  }
  // The answer is tied to the page title, so each site name can have its own table.
  void wiki_page(const std::string& title, const std::string& wikitext) {
    nlohmann::json parse = {{"title", title}, {"pageid", 1}, {"wikitext", wikitext}};
    fake_.on_query("GET", "/api.php", {{"action", "parse"}, {"page", title}},
                   brelvix::testing::json_answer(nlohmann::json{{"parse", parse}}.dump()));
  }
  // A fatal assertion in a helper ends only the helper; the calling test is marked as failed but
  // runs on.
  void paste(const std::string& text) { ASSERT_TRUE(paste_signatures(sources_, C3, text, now())); }
  // Renders anew on each call, so ages follow the clock. If the heading is gone the result is
  // empty and the searches below fail.
  std::string dscans() { return between(page(C3), "<h2>D-scan</h2>", "</section>"); }
};

TEST_F(PanelSectionsTest, GasSitesCarryTheirValueAtTheHub) {
  brelvix::testing::FakeFuzzwork fuzzwork(fake_);
  // Only C50 gets a price, 2.5. The chip is then 3,000 × 2.5 = 7,500, shown as 7.50K; the 1,500
  // units of C320 are listed in its title but add nothing.
  fuzzwork.set_aggregate(C50, brelvix::testing::fuzzwork_aggregate(2.5, 10, 1, 10));
  wiki_page("Barren Perimeter Reservoir",
            "{|\n!Gas Type!!Units\n|-\n|[[Fullerite-C50]]||3,000\n|-\n|[[Fullerite-C320]]||1,500\n|}");
  wiki_page("Sizeable Perimeter Reservoir", "{|\n!Gas Type!!Units\n|-\n|[[Fullerite-C320]]||100\n|}");
  // The first two rows share a gas site, the third has the same name but is a data site, and the
  // fourth holds only the unpriced gas.
  paste("AAA-111\tCosmic Signature\tGas Site\tBarren Perimeter Reservoir\t100,0%\t1 AU\n"
        "BBB-222\tCosmic Signature\tGas Site\tBarren Perimeter Reservoir\t100,0%\t1 AU\n"
        "CCC-333\tCosmic Signature\tData Site\tBarren Perimeter Reservoir\t100,0%\t1 AU\n"
        "DDD-444\tCosmic Signature\tGas Site\tSizeable Perimeter Reservoir\t100,0%\t1 AU\n");
  std::string html = page(C3);
  const std::string chip =
      "Barren Perimeter Reservoir <span class=\"chip\" title=\"3,000 Fullerite-C50, 1,500 Fullerite-C320 at Jita&#39;s "
      "lowest ask (EVE University wiki)\">≈ 7.50K gas</span>";
  // The count runs over the whole page, so a chip on the data site would make it three.
  EXPECT_EQ(occurrences(html, chip), 2u) << "two sites of one name share the chip";
  EXPECT_NE(between(html, "<td>CCC-333</td>", "</tr>").find("<td>Barren Perimeter Reservoir</td>"), std::string::npos)
      << "a data site of the same name gets none";
  EXPECT_NE(between(html, "<td>DDD-444</td>", "</tr>").find("<td>Sizeable Perimeter Reservoir</td>"), std::string::npos)
      << "only unpriced gas: no chip";
}

TEST_F(PanelSectionsTest, SavedDscansNewestFirstEachSummedUp) {
  std::string none = dscans();
  EXPECT_NE(none.find("<span class=\"sub\">last 5, kept 3 days</span>"), std::string::npos);
  EXPECT_NE(none.find("<p class=\"muted small\">No D-scans saved for this system.</p>"), std::string::npos);
  EXPECT_NE(none.find("<form method=\"post\" action=\"/map/dscan\"><input type=\"hidden\" name=\"system\" "
                      "value=\"31000880\">"),
            std::string::npos);
  EXPECT_NE(none.find("On grid = within 10000 km."), std::string::npos);

  // On grid is judged by distance against 10000 km: the Rifter at 20,000 km is outside, the Loki
  // at 5,000 km inside, hence "2 ships, 1 on grid".
  ASSERT_TRUE(save_dscan(sources_, C3, "587\tA\tRifter\t20,000 km\n29990\tB\tLoki\t5,000 km\n"));
  // 3570 seconds here and 30 more below make the first scan exactly 3600 seconds old, "1h 0m ago",
  // and the second 30 seconds old, which is shown as "1m ago".
  advance(59.5 * 60);
  // The Astrahus row has type id 0, so it can only be recognised by the type name in its third
  // column.
  ASSERT_TRUE(save_dscan(sources_, C3, "0\tX\tAstrahus\t1 AU\n2454\tHob\tHobgoblin I\t10 km\n"));
  advance(30);
  std::string html = dscans();
  size_t newer = html.find("<li><span class=\"muted small\">1m ago · 2 objects</span><br><b class=\"good\">No ships."
                           "</b><br><span class=\"small\">Structures: 1x Astrahus · 1 drone or fighter</span></li>");
  size_t older = html.find("<li><span class=\"muted small\">1h 0m ago · 2 objects</span><br><b class=\"bad\">2 ships"
                           "</b>, 1 on grid: 1 Frigate · 1 Strategic Cruiser (1 on grid)");
  // Both must be found before their order means anything, because a position that wasn't found is
  // the largest number there is.
  ASSERT_NE(newer, std::string::npos) << html;
  ASSERT_NE(older, std::string::npos) << html;
  EXPECT_LT(newer, older);
}

}  // namespace
}  // namespace brelvix::app::testing
