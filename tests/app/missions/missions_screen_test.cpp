/*
 * Checks the HTML of the missions screen by rendering it from a query map and searching the result
 * for exact fragments. The wiki answers are scripted before the screen is rendered, and the wiki's
 * request log shows when a lookup went out. The Level 4 radius lives in the stored preferences
 * rather than in the page, so the calls in its test build on each other and must keep their order.
 * The remaining tests cover escaping, fallbacks for unusable query values, and the tabs with
 * bodies of their own.
 */
#include "app/missions/missions_screen.hpp"

#include "app/missions/mission_marks.hpp"
#include "core/settings.hpp"
#include "missions_fixture.hpp"

namespace brelvix::app {
namespace {

class MissionsScreenTest : public MissionsTest {
 protected:
  static std::string screen(QueryMap query) { return render_missions_screen(query); }
  // Finds the opening tag marked as the current page and returns the text from its closing bracket
  // up to the next tag. The result is an empty string when no tab is marked, so a comparison with
  // a label then fails instead of reading out of range.
  static std::string selected_tab(const std::string& html) {
    size_t on = html.find(R"(<a class="tab on" aria-current="page")");
    if (on == std::string::npos) return "";
    size_t label = html.find('>', on) + 1;
    return html.substr(label, html.find('<', label) - label);
  }
};

TEST_F(MissionsScreenTest, OpensOnLookUpWithAnEmptyForm) {
  // An unknown tab and a known one in the wrong case both fall back to Look up, which means tab
  // names are matched exactly.
  for (QueryMap query : {QueryMap{}, QueryMap{{"tab", "nope"}}, QueryMap{{"tab", "LOOKUP"}}}) {
    std::string html = screen(query);
    EXPECT_EQ(selected_tab(html), "Look up");
    EXPECT_TRUE(contains(html, R"(<input name="q" value="" placeholder="Mission name" autofocus>)"));
    EXPECT_TRUE(contains(html, R"(<input name="level" value="4" size="2" title="Level">)"));
    EXPECT_TRUE(contains(html, R"(<span id="mission-suggest"></span>)"));
    EXPECT_FALSE(contains(html, "<ul>"));
    EXPECT_TRUE(contains(html, R"(href="/missions?tab=level4&amp;jumps=10&amp;security=high&amp;division=Security")"));
    EXPECT_TRUE(contains(html, R"(<a href=")" + wiki_.base_url() + R"(/">EVE University wiki</a> (CC BY-SA).)"));
  }
  // Checked before any other tab is rendered, so it covers just the three empty forms: without a
  // name to look up, nothing is asked of the wiki.
  EXPECT_TRUE(wiki_.requests().empty());
  EXPECT_EQ(selected_tab(screen({{"tab", "sites"}})), "Combat sites");
}

TEST_F(MissionsScreenTest, NarrowsTheHitsAndOpensTheOneMeant) {
  wiki_pages_.prefix("Recon", {"Recon (Level 3)", "Recon Part Two (Level 3)", "Angel Recon (Level 3)"});
  wiki_pages_.page("Recon (Level 3)", "== Blitz ==\n* Warp to the beacon.");
  // The hits are scripted under the bare name, so the spaces around it must be trimmed first. The
  // form asks for level 4, yet the level 3 guide opens because it is the one hit with exactly this
  // name.
  std::string html = screen({{"q", " Recon "}, {"level", "4"}});
  EXPECT_TRUE(contains(html, R"(<li><a href="/missions?page=Recon+%28Level+3%29">Recon</a> )"
                             "\u00B7  \u00B7 level 3</li>"));
  EXPECT_TRUE(contains(html, ">Recon Part Two</a>"));
  EXPECT_FALSE(contains(html, ">Angel Recon</a>"));
  EXPECT_TRUE(contains(html, "<h3>Recon (Level 3)</h3>"));
  EXPECT_TRUE(contains(html, "<li>Warp to the beacon.</li>"));

  wiki_pages_.prefix("The Blockade", {"The Blockade (Guristas) (Level 4)", "The Blockade (Serpentis) (Level 4)"});
  html = screen({{"mission", "The Blockade"}});
  EXPECT_TRUE(contains(html, " \u00B7 Guristas \u00B7 level 4</li>"));
  EXPECT_TRUE(contains(html, " \u00B7 Serpentis \u00B7 level 4</li>"));
  EXPECT_FALSE(contains(html, "<h3>The Blockade"));  // two variants: the player picks
  // The count spans both screens: the Recon guide is the one page asked for, and the two Blockade
  // variants take faction and level from their titles.
  EXPECT_EQ(wiki_pages_.asked_pages(), 1u);

  // A page in the address opens that guide, whatever `q` says.
  wiki_pages_.page("The Blockade (Serpentis) (Level 4)", "Serpentis text");
  html = screen({{"q", "Recon"}, {"page", "The Blockade (Serpentis) (Level 4)"}});
  EXPECT_TRUE(contains(html, "<h3>The Blockade (Serpentis) (Level 4)</h3>"));
  EXPECT_FALSE(contains(html, "<ul><li>"));
}

TEST_F(MissionsScreenTest, ListsHitsWithTheirLevelAndEscapesTheirNames) {
  wiki_pages_.prefix("Cash", {"Cash & Carry (Level 1)", "Cash & Carry (Level 2)", "Cashflow"});
  // This title carries neither faction nor level. The faction comes from the template on the page,
  // and the level is listed as unknown.
  wiki_pages_.page("Cashflow", "{{Missiondetails|name=Cashflow|Faction=Serpentis}}");
  std::string html = screen({{"q", "Cash"}, {"level", "abc"}});
  EXPECT_TRUE(contains(html, R"(<input name="level" value="4" size="2" title="Level">)"));
  EXPECT_TRUE(contains(html, R"(<a href="/missions?page=Cash+%26+Carry+%28Level+1%29">Cash &amp; Carry</a>)"));
  EXPECT_TRUE(contains(html, R"(<a href="/missions?page=Cashflow">Cashflow</a> )"
                             "\u00B7 Serpentis \u00B7 level unknown</li>"));
  // No hit is named exactly "Cash", so no guide is opened below the list.
  EXPECT_FALSE(contains(html, "<h3>"));
}

TEST_F(MissionsScreenTest, SaysWhenTheWikiHasNothingOrFails) {
  // Both spellings and the search are scripted as empty, so the message for a missing mission
  // appears instead of one for a failed request.
  wiki_pages_.prefix("Zzz <b>", {});
  wiki_pages_.prefix("Zzz <B>", {});
  wiki_pages_.search("Zzz <b>", {});
  std::string html = screen({{"q", "Zzz <b>"}});
  EXPECT_TRUE(contains(html, R"(<p class="bad">No mission called &quot;Zzz &lt;b&gt;&quot; in the EVE University wiki.</p>)"));
  EXPECT_TRUE(contains(html, R"(<input name="q" value="Zzz &lt;b&gt;")"));

  wiki_pages_.answer({{"pssearch", "Down"}}, "busy", 503);
  html = screen({{"q", "Down"}});
  // The form follows the error directly, so the player can try again.
  EXPECT_TRUE(contains(html, R"(<p class="bad">EVE University wiki: HTTP 503</p><form method="get" action="/missions">)"));
}

TEST_F(MissionsScreenTest, RemembersTheLevel4RadiusAndCarriesIt) {
  auto stored = [] { return core::pref_get("level4_jumps"); };
  // The page is thrown away here; what counts is that rendering the Level 4 tab stores the radius.
  screen({{"tab", "level4"}, {"jumps", "12"}});
  EXPECT_EQ(stored(), 12);
  std::string html = screen({});
  EXPECT_TRUE(contains(html, "tab=level4&amp;jumps=12&amp;"));
  EXPECT_EQ(selected_tab(screen({{"tab", "level4"}})), "Level 4");
  EXPECT_TRUE(contains(screen({{"tab", "level4"}}), R"(name="jumps" min="0" max="30" value="12")"));

  // 99 is cut to the upper bound of 30 before it is stored, while text that isn't a number leaves
  // the stored 30 alone.
  screen({{"tab", "level4"}, {"jumps", "99"}});
  EXPECT_EQ(stored(), 30);
  screen({{"tab", "level4"}, {"jumps", "x"}});
  EXPECT_EQ(stored(), 30);
  // The 5 travels in the link without being stored, and a blank character is dropped from the link
  // altogether.
  html = screen({{"tab", "fav"}, {"jumps", "5"}, {"security", "low"}, {"division", "All & more"}, {"char", "  "}});
  EXPECT_EQ(stored(), 30);  // only the Level 4 tab stores it
  EXPECT_TRUE(contains(html, R"(href="/missions?tab=level4&amp;jumps=5&amp;security=low&amp;division=All+%26+more")"));
  html = screen({{"char", " 90000001 "}});
  EXPECT_TRUE(contains(html, "&amp;division=Security&amp;char=90000001\""));

  // Values already stored are checked on reading too: a text falls back to 10, and -4 is raised to
  // 0.
  ASSERT_TRUE(core::pref_put("level4_jumps", "7"));
  EXPECT_TRUE(contains(screen({}), "tab=level4&amp;jumps=10&amp;"));
  ASSERT_TRUE(core::pref_put("level4_jumps", -4));
  EXPECT_TRUE(contains(screen({}), "tab=level4&amp;jumps=0&amp;"));
}

TEST_F(MissionsScreenTest, FavouritesSkipAndCombatSitesHaveTheirOwnBodies) {
  ASSERT_TRUE(handle_mission_mark_post("Recon (Level 1)", "fav", "easy"));
  std::string favourites = screen({{"tab", "fav"}});
  EXPECT_EQ(selected_tab(favourites), "Favourites");
  EXPECT_TRUE(contains(favourites, R"(<a href="/missions?page=Recon+%28Level+1%29">Recon (Level 1)</a></td><td>easy</td>)"));
  EXPECT_TRUE(contains(screen({{"tab", "skip"}}), "Nothing marked."));

  std::string sites = screen({{"tab", "sites"}});
  size_t tables = 0;
  // The first search wants the full heading row, the later ones its first cell. Each starts one
  // character past the last match, so no table is counted twice.
  for (size_t at = sites.find("<th>Site</th><th>Faction</th><th>Gate</th>"); at != std::string::npos;
       at = sites.find("<th>Site</th>", at + 1)) {
    ++tables;
  }
  EXPECT_EQ(tables, 6u);
  EXPECT_TRUE(contains(sites, "<h3>DED 1/10</h3>"));
  EXPECT_TRUE(contains(sites, "<h3>Unrated complexes</h3>"));
  EXPECT_TRUE(contains(sites, "<tr><td>Blood Lookout</td><td>Blood Raiders</td><td>Unknown (T3 cruisers allowed)</td></tr>"));
  EXPECT_TRUE(contains(sites, "<tr><td>Pith Robux Asteroid Mining &amp; Co.</td><td>Guristas</td><td>Frigate</td></tr>"));
}

}  // namespace
}  // namespace brelvix::app
