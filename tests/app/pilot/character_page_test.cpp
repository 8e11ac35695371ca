/*
 * Checks a single pilot's page: the overview with its figures, alerts, queue and role panel, and
 * the skills and fittings tabs. The tests store a pilot, script the ESI answers, and call the tab
 * renderer through one small helper. The overview and skills views share a snapshot that is kept
 * between calls, so a changed answer shows only after a refresh or when the earlier snapshot found
 * ESI down. Fittings are read anew on each view. Several tests therefore depend on the order in
 * which answers are replaced and the page is drawn.
 */
#include "app/pilot/character_page.hpp"

#include "app/pilot/mission_hulls.hpp"
#include "pilot_fixture.hpp"

namespace brelvix::app {
namespace {

using CharacterPage = PilotTest;

// Calls the renderer as a request for this pilot and tab would. The refresh key is left out of the
// query when empty, so the default case tests a missing key and not a blank one.
std::string page(int64_t id, std::string tab = "overview", std::string refresh = "") {
  QueryMap query;
  if (!refresh.empty()) query["refresh"] = refresh;
  return render_character_tab({"character", id, tab, query}, {});
}

TEST_F(CharacterPage, TheOverviewShowsTheFiguresAlertsQueueAndAttributes) {
  sign_in({pilot(AVA, "Ava <A>")});
  answer_full_pilot(AVA);
  std::string html = page(AVA);
  EXPECT_TRUE(contains(html,
                       R"(<div class="kpis"><div class="kpi"><h3>Wallet</h3><div class="big">1.50M</div></div>)"
                       R"(<div class="kpi"><h3>SP</h3><div class="big">5,000,000</div></div>)"
                       R"(<div class="kpi"><h3>Ship</h3><div class="big">Rifter (Tiny &lt;b&gt;)</div></div>)"
                       R"(<div class="kpi"><h3>Where</h3><div class="big">Jita IV - Moon 4 - Caldari Navy Assembly Plant</div></div></div>)"))
      << html;
  // The name and corporation text come from outside and must be escaped. The warning stands before
  // the two notes.
  EXPECT_TRUE(contains(html, R"(<section class="panel"><header><h2>Ava &lt;A&gt;</h2></header><div class="scroll">)"
                             "<p>Caldari Navy \u00b7 Test Alliance \u00b7 Main &amp; Co \u00b7 no role</p>"
                             R"(<ul><li class="warn">1,234,567 unallocated SP.</li><li class="info">3 unread mail.</li>)"
                             R"(<li class="info">2 attribute remaps available.</li></ul>)"));
  EXPECT_TRUE(contains(html, R"(<tr><td>Gunnery</td><td class="num">5</td><td><span data-until="2026-08-19T12:00:00Z">)"
                             R"(2026-08-19T12:00:00Z</span></td></tr>)"))
      << "the page script shows the finish as time to go";
  EXPECT_TRUE(contains(html, R"(</tbody></table><table><thead><tr><th>Attribute</th><th class="num">Points</th></tr>)"
                             R"(</thead><tbody><tr><td>Intelligence</td><td class="num">20</td></tr>)"))
      << "the attributes stand in their own table, under their own header";
  EXPECT_TRUE(contains(html, R"(<p class="muted small">1,234,567 unallocated SP. 2 remaps available.</p>)"));
  // This pilot has no role, so neither of the role panels may appear.
  EXPECT_FALSE(contains(html, "Mission hulls"));
  EXPECT_FALSE(contains(html, "Trade skills"));
}

TEST_F(CharacterPage, FiguresFallBackAndTheQueueShowsItsHead) {
  sign_in({pilot(AVA, "Ava")});
  answer_full_pilot(AVA);
  // One failed read must cost only its own figure: the wallet shows a dash, and the error turns up
  // among the alerts checked at the end.
  fake_.on("GET", pilot_path(AVA, "/wallet"), testing::json_answer("down", 500));
  fake_.on("GET", pilot_path(AVA, "/location"), testing::json_answer(R"({"solar_system_id":30000142})"));
  // Leaves out the alliance, which must remove its separator as well, not leave two dots side by
  // side.
  fake_.on("GET", pilot_path(AVA), testing::json_answer(R"({"corporation_id":1000035})"));
  nlohmann::json queue = nlohmann::json::array();
  // The entries have no finish time, which is what makes the queue count as paused. Twelve are
  // sent so that the cut to eight rows can be seen.
  for (int i = 0; i < 12; ++i) queue.push_back({{"skill_id", 3300}, {"finished_level", i % 5 + 1}});
  fake_.on("GET", pilot_path(AVA, "/skillqueue"), testing::json_answer(queue.dump()));
  std::string html = page(AVA);
  EXPECT_TRUE(contains(html, R"(<h3>Wallet</h3><div class="big">-</div>)"));
  EXPECT_TRUE(contains(html, R"(<h3>Where</h3><div class="big">Jita</div>)")) << "in space: the system";
  EXPECT_TRUE(contains(html, "<p>Caldari Navy \u00b7 Main &amp; Co \u00b7 no role</p>")) << "no alliance, no gap";
  EXPECT_EQ(occurrences(html, R"(<td>paused</td></tr>)"), 8u);
  EXPECT_TRUE(contains(html, R"(<li class="bad">Skill queue is paused.</li>)"));
  fake_.on("GET", pilot_path(AVA, "/skillqueue"), testing::json_answer("[]"));
  // Needs the refresh, since the snapshot from the first view still holds the twelve entries.
  std::string empty = page(AVA, "overview", "1");
  EXPECT_TRUE(contains(empty, R"(<li class="bad">Skill queue is empty.</li>)")) << empty;
  EXPECT_FALSE(contains(empty, "<th>Finishes</th>")) << "no queue table of no rows";
  // Looks at the first page again, not at the refreshed one.
  EXPECT_TRUE(contains(html, R"(<li class="bad">ESI 500 on /characters/90000001/wallet: )"));
}

TEST_F(CharacterPage, TabsAreMatchedExactlyAndRefreshIsOnlyOne) {
  sign_in({pilot(AVA, "Ava")});
  answer_full_pilot(AVA);
  struct Case {
    const char* tab;
    const char* shows;
  };
  // "Skills" with a capital and an unknown name both fall back to the overview; only the exact
  // lower-case name opens the tab.
  const Case cases[] = {
      {"overview", R"(<div class="kpis">)"},
      {"Skills", R"(<div class="kpis">)"},
      {"anything", R"(<div class="kpis">)"},
      {"skills", R"(<h2>Skills</h2></header><div class="scroll"><table><thead><tr><th>Skill</th><th class="num">Level</th><th class="num">SP</th></tr></thead><tbody><tr><td>Gunnery</td><td class="num">4</td><td class="num">45,255</td></tr><tr><td>Small Projectile Turret</td>)"},
  };
  for (const Case& c : cases) EXPECT_TRUE(contains(page(AVA, c.tab), c.shows)) << c.tab;
  // Four views cost one read, because they share the snapshot. After that "yes" leaves the count
  // at 1 and only "1" raises it to 2.
  EXPECT_EQ(pilot_reads(AVA), 1u);
  page(AVA, "overview", "yes");
  EXPECT_EQ(pilot_reads(AVA), 1u);
  page(AVA, "skills", "1");
  EXPECT_EQ(pilot_reads(AVA), 2u);
}

TEST_F(CharacterPage, APilotNotStoredHereIsTheCharacterPanelOnEveryTab) {
  sign_in({pilot(AVA, "Ava")});
  // The check for a stored pilot comes before the tab is chosen, so the tabs that would read
  // assets or fittings give the same panel too.
  for (const char* tab : {"overview", "skills", "assets", "fittings"}) {
    EXPECT_EQ(page(BO, tab), R"(<section class="panel"><header><h2>Character</h2></header><div class="scroll">)"
                             R"(<p class="bad">That pilot is not logged in on this machine.</p></div></section>)")
        << tab;
  }
}

TEST_F(CharacterPage, TheRolePanelFollowsTheExactRole) {
  install_universe();
  // The pilot has Gunnery 4. That is enough for the Tengu alone, since the other hulls ask for 5,
  // hence "1 of 18".
  for (std::string_view hull : MISSION_HULLS) answer_hull_records({{hull, {{3300, hull == "Tengu" ? 4 : 5}}}});
  auto ava = pilot(AVA, "Ava");
  sign_in({ava});
  answer_full_pilot(AVA);
  // Skill 3443 shows up as Trade at 5 of 5, and 18580 meets its target with level 4, so two of
  // seven count. Gunnery isn't among the trade skills, and the ones not listed, such as Retail,
  // count as 0.
  fake_.on("GET", pilot_path(AVA, "/skills"), testing::json_answer(R"({"total_sp":1,"skills":[
      {"skill_id":3300,"trained_skill_level":4},{"skill_id":3443,"trained_skill_level":5},{"skill_id":18580,"trained_skill_level":4}]})"));
  struct Case {
    const char* role;
    const char* shows;
    const char* hides;
  };
  const Case cases[] = {
      {"missions", R"(<h2>Mission hulls</h2></header><div class="scroll"><p>1 of 18 can fly.</p><table><thead><tr><th>Hull</th><th>Skills</th></tr></thead><tbody><tr><td>Raven</td><td class="">Gunnery 5</td></tr>)",
       "Trade skills"},
      {"trader", R"(<h2>Trade skills</h2></header><div class="scroll"><p>2 of 7 at the trader target.</p><table><thead><tr><th>Skill</th><th class="num">Have</th><th class="num">Target</th></tr></thead><tbody><tr><td>Trade</td><td class="num good">5</td><td class="num">5</td></tr><tr><td>Retail</td><td class="num">0</td><td class="num">5</td></tr>)",
       "Mission hulls"},
      {"Trader", "<p>", "Trade skills"},
  };
  for (const Case& c : cases) {
    ava.role = c.role;
    // The role is part of the stored pilot, so it has to be signed in again after the change. The
    // refresh below keeps a snapshot from the previous role out of the result.
    sign_in({ava});
    std::string html = page(AVA, "overview", "1");
    EXPECT_TRUE(contains(html, c.shows)) << c.role << "\n" << html;
    EXPECT_FALSE(contains(html, c.hides)) << c.role;
  }
  EXPECT_EQ(fake_.count("POST", "/universe/ids"), 0u) << "the trade skills are in the universe";
}

TEST_F(CharacterPage, TradeSkillsThatCantBeLookedUpSaySoInsteadOfZeros) {
  auto bo = pilot(BO, "Bo");
  bo.role = "trader";
  sign_in({bo});
  answer_full_pilot(BO);
  // The universe isn't installed in this test, so the skills can only be looked up here, and that
  // fails. Without a message the table would claim that the pilot has trained none of them.
  fake_.on("POST", "/universe/ids", testing::json_answer("down", 503));
  std::string html = page(BO);
  EXPECT_TRUE(contains(html, R"(<h2>Trade skills</h2></header><div class="scroll"><p class="bad">Couldn&#39;t look up the trade skills right now.</p></div></section>)"));
  EXPECT_FALSE(contains(html, "at the trader target"));
}

// While ESI is down the views built on the snapshot say so where their content would be, and
// no 0 or empty list stands in for what wasn't read; a snapshot that found ESI down isn't kept,
// so the first view after the wait fills in.
TEST_F(CharacterPage, WhileEsiIsDownTheSnapshotViewsSaySoAndFillInAfter) {
  install_universe();
  auto ava = pilot(AVA, "Ava");
  ava.role = "missions";
  sign_in({ava});
  answer_full_pilot(AVA);
  fake_.on("GET", pilot_path(AVA),
           testing::json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503));
  const std::string down = R"(<p class="bad">ESI can&#39;t be reached right now and will be asked again in 30 s )"
                           R"((HTTP 503: The datasource tranquility is temporarily unavailable).</p>)";

  std::string overview = page(AVA);
  // The outage is one alert, not one for each figure that couldn't be read; the second mention
  // belongs to the hulls panel.
  EXPECT_EQ(occurrences(overview, "ESI can&#39;t be reached right now"), 2u) << "one alert and the hulls panel\n" << overview;
  for (const char* figure : {"Wallet", "SP", "Ship", "Where"}) {
    EXPECT_TRUE(contains(overview, fmt::format(R"(<h3>{}</h3><div class="big">-</div>)", figure))) << figure;
  }
  // An unread queue is not an empty one, and unread points are not zero, so neither the alert nor
  // the attribute table may be made up.
  EXPECT_FALSE(contains(overview, "Skill queue is empty."));
  EXPECT_FALSE(contains(overview, "unallocated SP"));
  EXPECT_FALSE(contains(overview, "<th>Attribute</th>"));
  EXPECT_TRUE(contains(overview, R"(<h2>Mission hulls</h2></header><div class="scroll">)" + down));
  EXPECT_EQ(page(AVA, "skills"), simple_panel("Skills", R"(<p class="bad">ESI can&#39;t be reached right now and will be asked again in 30 s (HTTP 503: The datasource tranquility is temporarily unavailable).</p>)"));
  EXPECT_EQ(pilot_reads(AVA), 0u) << "nothing more is sent while ESI is down";

  answer_full_pilot(AVA);
  // One second past the announced 30, so ESI may be asked again. The view after it passes no
  // refresh, which shows that the snapshot from the outage was dropped.
  clock_.advance(std::chrono::seconds(31));
  std::string skills = page(AVA, "skills");
  EXPECT_TRUE(contains(skills, R"(<tr><td>Gunnery</td><td class="num">4</td>)")) << skills;
}

TEST_F(CharacterPage, SavedFitsAreListedByShipAndNameWithAFormForKnownHulls) {
  install_universe();
  sign_in({pilot(AVA, "Ava")});
  answer_full_pilot(AVA);
  fake_.on("GET", pilot_path(AVA, "/fittings"), testing::json_answer("[]"));
  std::string none = page(AVA, "fittings");
  EXPECT_TRUE(contains(none, R"(<p class="muted small">0 fits saved in game. Open in Fittings)"));
  EXPECT_TRUE(contains(none, R"(<tbody><tr><td colspan="3" class="muted">No fits saved in game.</td></tr></tbody>)"));
  // No refresh is passed, yet the new answer is shown: the fits aren't part of the kept snapshot.
  // One fit also checks the singular.
  fake_.on("GET", pilot_path(AVA, "/fittings"), testing::json_answer(R"([{"fitting_id":9,"name":"One","ship_type_id":587}])"));
  EXPECT_TRUE(contains(page(AVA, "fittings"), R"(<p class="muted small">1 fit saved in game. Open in Fittings)"));

  // The fits arrive in the reverse of the wanted order. Type 999999 has no known hull name, so its
  // ship cell is empty and it gets no form, as the fit text starts with that name.
  fake_.on("GET", pilot_path(AVA, "/fittings"), testing::json_answer(R"([
      {"fitting_id":1,"name":"Tackle","ship_type_id":587,"items":[{"flag":"HiSlot0","type_id":2873,"quantity":1}]},
      {"fitting_id":2,"name":"Arty & co","ship_type_id":587,"items":[]},
      {"fitting_id":3,"name":"Lost","ship_type_id":999999,"items":[]}])"));
  std::string html = page(AVA, "fittings");
  EXPECT_TRUE(contains(html, "<p class=\"muted small\">3 fits saved in game."));
  size_t unknown = html.find("<td>Lost</td>");
  size_t arty = html.find("<td>Arty &amp; co</td>");
  size_t tackle = html.find("<td>Tackle</td>");
  // Checking the last position is enough. A missing text gives npos, the largest value there is,
  // so the two comparisons below would fail if either of the others were absent.
  ASSERT_NE(tackle, std::string::npos);
  EXPECT_LT(unknown, arty) << "an unnamed ship sorts first";
  EXPECT_LT(arty, tackle) << "one hull: by fit name";
  EXPECT_TRUE(contains(html, R"(<tr><td></td><td>Lost</td><td class="acts"></td></tr>)"));
  // Stops after the first line of the fit text, so the test doesn't depend on how the modules are
  // written out.
  EXPECT_TRUE(contains(html, R"(<tr><td>Rifter</td><td>Tackle</td><td class="acts"><form class="inline" method="post" action="/fittings/calc"><input type="hidden" name="eft" value="[Rifter, Tackle])"));
  EXPECT_TRUE(contains(html, R"(<input type="hidden" name="pilot" value="90000001"><button class="btn sm" type="submit">Open in Fittings</button></form></td></tr>)"));
}

TEST_F(CharacterPage, AFailedFittingsReadIsItsTextInThePanel) {
  sign_in({pilot(AVA, "Ava")});
  answer_full_pilot(AVA);
  // Only the fittings are refused. The pilot is still known, so the panel keeps its own title and
  // gives the error in place of the table, not "0 fits".
  fake_.on("GET", pilot_path(AVA, "/fittings"), testing::json_answer(R"({"error":"token is missing scope"})", 403));
  EXPECT_TRUE(contains(page(AVA, "fittings"),
                       R"(<h2>Fittings</h2></header><div class="scroll"><p class="bad">ESI 403 on /characters/90000001/fittings: )"));
}

}  // namespace
}  // namespace brelvix::app
