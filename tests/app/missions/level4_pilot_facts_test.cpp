#include "app/missions/level4_agents.hpp"

#include "app/pilot/mission_hulls.hpp"
#include "app/pilot/pilot_fixture.hpp"

namespace brelvix::app {
namespace {

using Level4PilotFactsTest = PilotTest;

TEST_F(Level4PilotFactsTest, ComeFromThePilotsSnapshotAndItsMissionHulls) {
  install_universe();
  for (std::string_view hull : MISSION_HULLS) {
    answer_hull_records({{hull, {{3359, hull == "Golem" || hull == "Vargur" ? 4 : 5}}}});
  }
  sign_in({pilot(AVA, "Ava")});
  answer_full_pilot(AVA);
  // Connections trained to V applies at IV, an Alpha clone's cap: it counts IV.
  fake_.on("GET", pilot_path(AVA, "/skills"), testing::json_answer(R"({"total_sp":1,"skills":[
      {"skill_id":3359,"trained_skill_level":5,"active_skill_level":4},{"skill_id":3357,"trained_skill_level":2}]})"));
  answer_names({{3359, "Connections"}, {3357, "Diplomacy"}, {3361, "Criminal Connections"}});

  auto facts = level4_pilot_facts(AVA);
  ASSERT_TRUE(facts) << facts.error();
  EXPECT_TRUE(facts->online);
  EXPECT_EQ(facts->system_id, 30000142);
  EXPECT_EQ(facts->home_location_id, 60003760);
  EXPECT_EQ(facts->skills.connections, 4);
  EXPECT_EQ(facts->skills.diplomacy, 2);
  EXPECT_EQ(facts->skills.criminal_connections, 0);
  EXPECT_EQ(facts->can_fly, 2u);
  EXPECT_EQ(facts->hulls, 18u);

  EXPECT_EQ(level4_pilot_facts(BO), std::unexpected(std::string(PILOT_NOT_HERE)));
}

// With the skills unread while ESI is down there is no standing or hull to judge: the pilot's
// row says why rather than counting every skill as untrained.
TEST_F(Level4PilotFactsTest, SkillsUnreadWhileEsiIsDownAreThePilotsFailure) {
  sign_in({pilot(AVA, "Ava")});
  answer_full_pilot(AVA);
  fake_.on("GET", pilot_path(AVA, "/skills"),
           testing::json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503));
  auto facts = level4_pilot_facts(AVA);
  ASSERT_FALSE(facts);
  EXPECT_TRUE(facts.error().starts_with("ESI can't be reached right now and will be asked again in 30 s (HTTP 503:"))
      << facts.error();
}

}  // namespace
}  // namespace brelvix::app
