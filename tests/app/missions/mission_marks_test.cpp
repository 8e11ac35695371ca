/*
 * Checks how mission marks are stored and how two views show them. handle_mission_mark_post writes
 * to one preference, a JSON object keyed by mission title; the marks list and the guide blocks
 * then read it back. Tests therefore post a mark before they render, and write the preference
 * directly when they need entries of a shape that the handler doesn't produce. Dates come from the
 * fixture's clock, so the expected ones are fixed.
 */
#include "app/missions/mission_marks.hpp"

#include <string>

#include "app/missions/mission_guide_blocks.hpp"
#include "core/settings.hpp"
#include "domain/missions/mission_guide.hpp"
#include "missions_fixture.hpp"

namespace brelvix::app {
namespace {

using Json = nlohmann::json;

class MissionMarksTest : public MissionsTest {
 protected:
  static Json marks() { return core::pref_get(MISSION_MARKS_KEY); }
};

TEST_F(MissionMarksTest, EachTitleKeepsAtMostOneMark) {
  ASSERT_TRUE(handle_mission_mark_post("The Blockade", "fav", "  bring kinetic  "));
  // A day passes so that the second post has a different date. The stored entry then shows that
  // mark, note and date are all replaced together.
  clock_.advance(std::chrono::hours(24));
  ASSERT_TRUE(handle_mission_mark_post("The Blockade", "skip", "too slow"));
  EXPECT_EQ(marks(), Json::parse(R"({"The Blockade":{"at":"2026-12-22","mark":"skip","note":"too slow"}})"));

  const std::string long_note(400, 'n');
  // The accented letter takes two bytes. The limit of 300 characters keeps it and 299 letters, 301
  // bytes in all, where a cut by bytes would keep one letter fewer.
  ASSERT_TRUE(handle_mission_mark_post("Recon", "fav", "\xC3\xA9" + long_note));
  EXPECT_EQ(marks()["Recon"]["note"], "\xC3\xA9" + std::string(299, 'n'));  // characters, not bytes
  // A note of blanks is trimmed to an empty one. The mark itself stays.
  ASSERT_TRUE(handle_mission_mark_post("Recon", "fav", "   "));
  EXPECT_EQ(marks()["Recon"]["note"], "");

  struct Case { const char* mark; bool kept; };
  // The handler knows only the exact lower-case names, so "Fav" removes a mark just as "clear"
  // does. Each pass sets a favourite first, so that there is something to remove.
  constexpr Case kClears[] = {{"Fav", false}, {"", false}, {"clear", false}};
  for (auto c : kClears) {
    ASSERT_TRUE(handle_mission_mark_post("Recon", "fav", ""));
    ASSERT_TRUE(handle_mission_mark_post("Recon", c.mark, ""));
    EXPECT_EQ(marks().contains("Recon"), c.kept) << c.mark;
  }
  // Clearing a title that has no mark succeeds and leaves no empty entry behind.
  Json before = marks();
  ASSERT_TRUE(handle_mission_mark_post("Never Marked", "clear", ""));
  EXPECT_EQ(marks(), before);
}

TEST_F(MissionMarksTest, ListsOneKindByTitleIgnoringCase) {
  // Written past the handler to get an entry without a note and one whose mark is a number. The
  // first is listed all the same; the second belongs to neither kind and is skipped. "Zebra" would
  // sort before "alpha" by byte value, so the expected order holds only if case is ignored.
  ASSERT_TRUE(core::pref_put(MISSION_MARKS_KEY, Json::parse(R"({
    "Zebra": {"mark": "fav", "note": "last"},
    "alpha & omega": {"mark": "fav", "note": "<b>first</b>"},
    "Beta": {"mark": "skip", "note": "skipped"},
    "Gamma": {"mark": "fav"},
    "Odd": {"mark": 1, "note": "not a mark"}
  })")));
  std::string favourites = render_mission_marks("fav");
  size_t alpha = favourites.find("alpha &amp; omega");
  size_t gamma = favourites.find(">Gamma<");
  size_t zebra = favourites.find(">Zebra<");
  ASSERT_NE(alpha, std::string::npos);
  EXPECT_LT(alpha, gamma);
  EXPECT_LT(gamma, zebra);
  // The title is encoded in two ways: as a query value in the link, and as HTML text where it is
  // displayed.
  EXPECT_TRUE(contains(favourites, R"(href="/missions?page=alpha+%26+omega")"));
  EXPECT_TRUE(contains(favourites, "&lt;b&gt;first&lt;/b&gt;"));
  EXPECT_TRUE(contains(favourites, R"(<input type="hidden" name="tab" value="fav">)"));
  EXPECT_FALSE(contains(favourites, "Beta"));
  EXPECT_FALSE(contains(favourites, "Odd"));
  EXPECT_EQ(mission_mark_entries(marks(), "skip"), (std::vector<std::pair<std::string, std::string>>{{"Beta", "skipped"}}));

  // A stored value that isn't an object reads as no marks, so the list shows its empty row.
  ASSERT_TRUE(core::pref_put(MISSION_MARKS_KEY, Json::array()));
  EXPECT_TRUE(contains(render_mission_marks("skip"), R"(<td colspan="3">Nothing marked.</td>)"));
}

TEST_F(MissionMarksTest, GuideBlocksShowTheGuideInReadingOrder) {
  // The title must match the guide's exactly, because the renderer looks the mark up by it to fill
  // the credit line and the note field.
  ASSERT_TRUE(handle_mission_mark_post("The Blockade (Guristas) (Level 4)", "fav", "Note \"one\""));
  domain::MissionGuide guide = domain::parse_mission_guide("The Blockade (Guristas) (Level 4)", BLOCKADE_PAGE);
  std::string html = render_mission_guide_blocks(guide);

  const std::string base = wiki_.base_url();
  // The first group comes out in another order than on the page: the Arrogator, which scrambles,
  // moves ahead of the Despoiler, and the Battleship whose death spawns the next wave is marked
  // last. The wiki link is built from the fake service's address, which is known only at run time.
  const std::string in_order[] = {
      "<h3>The Blockade (Guristas) (Level 4)</h3>",
      R"(<a href=")" + base + R"~(/The_Blockade_(Guristas)_(Level_4)" target="_blank" rel="noopener">EVE University wiki</a>)~",
      " \u00B7 CC BY-SA \u00B7 marked as a favourite</p>",
      "<p><b>Guristas</b> \u2014 tank Kinetic hardener, Thermal hardener. Missiles: Scourge (Kinetic), Inferno "
      "(Thermal). Drones: Caldari drones (Hornet, Vespa, Wasp).</p>",
      "<tr><td>Objective</td><td>Kill the commander</td></tr>",
      "<tr><td>They deal (tank)</td><td>Kinetic, Thermal</td></tr>",
      "<tr><td>They&#39;re weak to (shoot)</td><td>Kinetic</td></tr>",
      "<tr><td>Rewards</td><td>1,000,000 ISK; 500 LP</td></tr>",
      "<h3>Blitz</h3><ul><li>Kill the Dire Pithi Wrecker &amp; warp out.</li></ul>",
      "<h3>Mission</h3><h4>Initial group</h4><ol>",
      "<li>Frigate Pithi Arrogator \u2014 first: warp scrambles, Warp Disruptor</li>",
      "<li>Frigate Pithi Despoiler \u2014 </li>",
      "<li>Battleship Dire Pithi Wrecker \u2014 last: Spawns the second wave</li>",
      "<h3>Pocket 1</h3><h4>Guards &amp; co</h4>",
      "<li>Tower Sentry \u2014 stationary, Stasis Webifier: kill it or stay out of range</li>",
      R"~(<input type="hidden" name="title" value="The Blockade (Guristas) (Level 4)">)~",
      R"(<input name="note" value="Note &quot;one&quot;">)",
      R"(<button class="btn sm" name="mark" value="fav">Favourite</button>)",
      R"(<button class="btn sm" name="mark" value="skip">Skip</button>)",
      R"(<button class="btn sm" name="mark" value="clear">Clear</button>)",
  };
  size_t at = 0;
  for (const std::string& part : in_order) {
    size_t found = html.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << "\nin\n" << html;
    // Searching on from the end of the last match makes the loop check the order as well as the
    // presence of each part.
    at = found + part.size();
  }
  // The page gives no ship size, and a detail it lacks gets no row.
  EXPECT_FALSE(contains(html, "Ship size limit"));
}

TEST_F(MissionMarksTest, GuideBlocksLeaveOutWhatThePageLacks) {
  domain::MissionGuide guide = domain::parse_mission_guide("Drifter Trouble", "{{Missiondetails|Faction=Drifters}}");
  // The marks are passed in here, so the result doesn't depend on what is stored.
  std::string html = render_mission_guide_blocks(guide, Json::object());
  EXPECT_FALSE(contains(html, "<b>"));  // no faction the advice knows
  EXPECT_FALSE(contains(html, "<h4>"));
  // The table and the Blitz list are drawn even when empty, while headings for enemy groups appear
  // only if there are groups.
  EXPECT_TRUE(contains(html, "<table><tbody></tbody></table><h3>Blitz</h3><ul></ul><form"));
}

TEST_F(MissionMarksTest, TheCreditLineNamesTheMarkInWords) {
  struct Case {
    const char* mark;
    const char* credit_end;
  };
  // The cases share one title and run in order, so the last one also shows that "clear" takes away
  // the mark left by the case before it.
  constexpr Case kCases[] = {{"fav", "CC BY-SA \u00B7 marked as a favourite</p>"},
                             {"skip", "CC BY-SA \u00B7 marked to skip</p>"},
                             {"clear", "CC BY-SA</p>"}};
  domain::MissionGuide guide = domain::parse_mission_guide("Recon", "{{Missiondetails|Faction=Drifters}}");
  for (const Case& c : kCases) {
    ASSERT_TRUE(handle_mission_mark_post("Recon", c.mark, ""));
    std::string html = render_mission_guide_blocks(guide);
    EXPECT_TRUE(contains(html, c.credit_end)) << c.mark << ": " << html;
  }
}

}  // namespace
}  // namespace brelvix::app
