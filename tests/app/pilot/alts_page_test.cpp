/*
 * Checks the page that tells a player which supporting jobs a pilot can do, along with the
 * functions that judge those jobs. The page tests store pilots, script ESI's answers on a fake and
 * compare the HTML that comes back, while the AltRoles tests call the summary and the hull choice
 * directly with hand-made data. The fixture first installs the universe and the skill needs of the
 * candidate hulls. A test then signs its pilots in, gives them a full set of answers, and only
 * after that puts its own skill list over the general one.
 */
#include "app/pilot/alts_page.hpp"

#include <SQLiteCpp/Database.h>

#include "app/pilot/alt_roles.hpp"
#include "app/pilot/mission_hulls.hpp"
#include "pilot_fixture.hpp"

namespace brelvix::app {
namespace {

using namespace testing::fixture;

// What each candidate needs: the salvager Industry 3, the transports Advanced Industry 5, the
// Crane only Mechanical Engineering 2, the covert ops Afterburner 4, the mission hulls Gunnery
// 5 and more (the Dominix, Golem, Kronos, Raven and Tengu only Gunnery 1).
std::vector<core::RequiredSkill> needs_of(std::string_view hull, std::string_view group) {
  // The single hulls are tested before the groups. The Crane is a Blockade Runner, so below the
  // group test it would need Advanced Industry 5 and no pilot here could haul.
  if (hull == "Noctis") return {{INDUSTRY, 3}};
  if (hull == "Crane") return {{MECHANICAL_ENGINEERING, 2}};
  if (group == "Deep Space Transport" || group == "Blockade Runner") return {{ADVANCED_INDUSTRY, 5}};
  if (group == "Covert Ops") return {{AFTERBURNER_SKILL, 4}};
  for (std::string_view easy : {"Dominix", "Golem", "Kronos", "Raven", "Tengu"}) {
    if (hull == easy) return {{GUNNERY, 1}};
  }
  return {{GUNNERY, 5}, {SMALL_PROJECTILE_TURRET, 5}, {MINMATAR_FRIGATE, 5}, {INDUSTRY, 5}};
}

// Answers the skill needs for the whole candidate table up front, so a test only has to choose a
// pilot's skills to decide which jobs come out ready.
class AltsPage : public PilotTest {
 protected:
  AltsPage() {
    install_universe();
    for (const AltHullRow& row : ALT_HULL_TABLE) answer_hull_records({{row.hull, needs_of(row.hull, row.group)}});
  }

  // Call it after answer_full_pilot, whose general answers it overrides for /skills. The total of
  // 1 SP is a filler; the jobs are judged on levels.
  void answer_skills(int64_t id, const SkillLevelMap& levels) {
    nlohmann::json skills = nlohmann::json::array();
    for (const auto& [skill, level] : levels) skills.push_back({{"skill_id", skill}, {"trained_skill_level", level}});
    fake_.on("GET", pilot_path(id, "/skills"), testing::json_answer(nlohmann::json{{"total_sp", 1}, {"skills", skills}}.dump()));
  }
};

TEST_F(AltsPage, SaysWhatEachPilotIsForOrWhatItLacks) {
  auto ava = pilot(AVA, "Ava");
  ava.main = true;
  auto cy = pilot(CY, "Cy <3>");
  cy.needs_relogin = true;
  sign_in({ava, pilot(BO, "Bo"), cy});
  for (int64_t id : {AVA, BO}) answer_full_pilot(id);
  // These levels meet the needs of the Noctis, the Crane and the covert ops exactly, so a
  // comparison that wanted more than the need would fail. Without any Gunnery the mission job
  // stays open, one level short on the Raven.
  const SkillLevelMap support = {{INDUSTRY, 3}, {MECHANICAL_ENGINEERING, 2}, {AFTERBURNER_SKILL, 4}};
  answer_skills(AVA, support);
  answer_skills(BO, support);

  std::string html = render_alts_page();
  EXPECT_TRUE(html.starts_with(R"(<section class="panel"><header><h2>What each alt is for</h2></header><div class="scroll"><h3>Ava</h3><p>Your main.</p><ul><li class="good"><b>Salvager</b> — Can fly Noctis.</li>)"))
      << html;
  EXPECT_TRUE(contains(html, "<h3>Bo</h3><p>Useful now as a salvager, safe hauler, scout.</p><ul>"
                             R"(<li class="good"><b>Salvager</b> — Can fly Noctis.</li>)"
                             R"(<li class="good"><b>Safe hauler</b> — Can fly Crane.</li>)"
                             R"(<li class=""><b>Second mission runner</b> — Raven needs Gunnery 1.</li>)"
                             R"(<li class="good"><b>Scout</b> — Can fly Anathema, Buzzard, Cheetah, Helios.</li>)"
                             R"(<li class=""><b>Second trader</b> — 5 order slots, broker 3.00% (before standings), sales tax 7.50%.</li></ul>)"))
      << html;
  // An expired login leaves the skills unread: no job is judged on them.
  EXPECT_TRUE(contains(html, R"(<h3>Cy &lt;3&gt;</h3><p class="bad">Cy &lt;3&gt;&#39;s login has expired or was )"
                             R"(revoked. Run `brelvix login`.</p>)"))
      << html;
  // Cuts from Cy's heading to the end of the page, which works because Cy was signed in last and
  // no later pilot's list can follow.
  EXPECT_FALSE(contains(html.substr(html.find("<h3>Cy")), "<li")) << html;
}

TEST_F(AltsPage, FiveFlyableHullsNameFourAndAFailingPilotIsOneLine) {
  auto bo = pilot(BO, "Bo");
  // An expiry of 0 lies in the past, so the token has to be refreshed, and that fails. Unlike Cy's
  // known expired login above, this failure gives a plain line without a heading.
  bo.expires_at = 0;  // no SSO answers the refresh
  sign_in({pilot(AVA, "Ava"), bo});
  answer_full_pilot(AVA);
  // Gunnery 1 opens exactly the five easy hulls. Four are named and the fifth is counted, giving
  // "+1".
  answer_skills(AVA, {{GUNNERY, 1}});
  std::string html = render_alts_page();
  EXPECT_TRUE(contains(html, R"(<li class="good"><b>Second mission runner</b> — Can fly Dominix, Golem, Kronos, Raven +1.</li>)"))
      << html;
  EXPECT_TRUE(contains(html, "<p>Bo: ")) << html;
  EXPECT_FALSE(contains(html, "<h3>Bo</h3>"));
}

TEST_F(AltsPage, TheTraderWaitsForItsSkillsWhenTheyCantBeLookedUp) {
  sign_in({pilot(AVA, "Ava")});
  answer_full_pilot(AVA);
  {
    // The inner block closes the connection before the page opens the database itself. With these
    // rows gone, the skills have to be asked for at /universe/ids, which answers 503.
    SQLite::Database db(core::universe_db_path().string(), SQLite::OPEN_READWRITE);
    db.exec("DELETE FROM market_types WHERE group_id = 274");
  }
  fake_.on("POST", "/universe/ids", testing::json_answer("down", 503));
  EXPECT_TRUE(contains(render_alts_page(),
                       R"(<li class=""><b>Second trader</b> — Couldn&#39;t look up the trade skills right now.</li>)"));
}

TEST_F(AltsPage, NoPilotsOrNoUniverse) {
  sign_in({});
  EXPECT_EQ(render_alts_page(), R"(<section class="panel"><header><h2>Alts</h2></header><div class="scroll"><p>No characters yet. <a href="/access">Add one on EVE access</a>.</p></div></section>)");
  testing::ScopedEnv no_contact{"EVE_CONTACT", ""};
  core::config_reload();
  // A pilot is stored again so that the page gets past its "No characters yet" answer and reaches
  // the missing contact setting.
  sign_in({pilot(AVA, "Ava")});
  std::string no_client = render_alts_page();
  EXPECT_TRUE(contains(no_client, R"(<h2>Alts</h2></header><div class="scroll"><p class="bad">)")) << no_client;
  EXPECT_TRUE(contains(no_client, "EVE_CONTACT is unset.")) << no_client;
}

// One row for describe_alt_roles: the judged jobs, whether the pilot is the main, and the exact
// sentence wanted. The name only labels a failure.
struct RoleCase {
  const char* name;
  std::vector<AltRole> roles;
  bool main;
  const char* want;
};

TEST(AltRoles, TheSummaryNamesReadyJobsElseTheClosest) {
  auto role = [](const char* title, bool ready, double nearness) { return AltRole{"x", title, "", ready, nearness}; };
  // Being the main wins over a ready job. Otherwise the ready titles are joined in their given
  // order, in lower case. With none ready, the smallest nearness above 0 decides: of 3, 1 and 1
  // the first 1 wins, so scout beats safe hauler. A nearness of 0 on an unready job means no
  // candidate was found, so it must not count as closest.
  const RoleCase cases[] = {
      {"main", {role("Scout", true, 0)}, true, "Your main."},
      {"ready", {role("Salvager", true, 0), role("Scout", false, 2), role("Second trader", true, 0)}, false,
       "Useful now as a salvager, second trader."},
      {"closest", {role("Salvager", false, 3), role("Scout", false, 1), role("Safe hauler", false, 1)}, false,
       "Not useful yet; closest role: scout."},
      {"none", {role("Salvager", false, 0), role("Scout", false, 0)}, false, "No supporting role yet."},
  };
  for (const RoleCase& c : cases) EXPECT_EQ(describe_alt_roles(c.roles, c.main), c.want) << c.name;
}

TEST(AltRoles, AJobWithoutCandidatesFindsNoHull) {
  AltHullGroups hulls = {{"Covert Ops", {{"Helios", "Covert Ops", 11172, {}}}}};
  constexpr std::string_view HAULERS[] = {"Deep Space Transport", "Blockade Runner"};
  constexpr std::string_view NAMES[] = {"Noctis"};
  // A nullopt leaves that filter out: here hulls are chosen by group alone, in the next call by
  // name alone. An empty match gives nearness 0, which the summary relies on to pass the job over.
  EXPECT_EQ(suggest_alt_hulls("hauler", "Safe hauler", hulls, HAULERS, std::nullopt),
            (AltRole{"hauler", "Safe hauler", "No suitable hull found.", false, 0}));
  EXPECT_EQ(suggest_alt_hulls("salvager", "Salvager", hulls, std::nullopt, NAMES).role_detail, "No suitable hull found.");
  constexpr std::string_view SCOUTS[] = {"Covert Ops"};
  EXPECT_TRUE(suggest_alt_hulls("scout", "Scout", hulls, SCOUTS, std::nullopt).ready);
}

}  // namespace
}  // namespace brelvix::app
