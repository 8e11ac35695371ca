/*
 * Checks whether a pilot's standings open an agent or a level 4 mission, and how such standings
 * are read from JSON. Both assessments raise a raw standing by a social skill and compare the
 * result with the required 5.0 passed in. One picks among agent, corporation and faction, the
 * other among a list of named sources and adds a note on the skill level needed. The reader sorts
 * JSON entries into the agent, corporation and faction maps of a PilotStandings.
 */
#include "domain/missions/agent_standing.hpp"

#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "domain/missions/pilot_standings.hpp"

namespace brelvix::domain {
namespace {

using Opt = std::optional<double>;

TEST(AssessAgentAccess, TakesTheBestKnownStandingUnlessOneBlocks) {
  struct Case {
    const char* what;
    Opt agent, corporation, faction;
    bool pirate;
    SocialSkills skills;
    bool present, can_take, blocked;
    double effective;
    std::string_view kind;
  };
  // A skill closes 4% of the gap to 10 per level: 4.0 with level 5 becomes 4.0 + 6.0 * 0.2 = 5.2,
  // and -1.0 becomes -1.0 + 11.0 * 0.2 = 1.2. The first case shows that a block overrides can_take
  // but leaves the best effective standing and its kind in the result.
  const Case kCases[] = {
      {"agent at -2.0 blocks a 9.0 corporation", -2.0, 9.0, {}, false, {}, true, false, true, 9.0, "corporation"},
      {"agent at -1.99 does not", -1.99, 9.0, {}, false, {}, true, true, false, 9.0, "corporation"},
      {"corporation alone", {}, 5.2, {}, false, {}, true, true, false, 5.2, "corporation"},
      {"equal effective: the agent, earlier, wins", 4.0, 4.0, {}, false, {5, 0, 0}, true, true, false, 5.2, "agent"},
      {"Diplomacy lifts a negative standing", -1.0, {}, {}, false, {5, 5, 0}, true, false, false, 1.2, "agent"},
      {"pirates need Criminal Connections", {}, 4.0, {}, true, {5, 0, 0}, true, false, false, 4.0, "corporation"},
      {"pirate with Criminal Connections", {}, 4.0, {}, true, {0, 0, 5}, true, true, false, 5.2, "corporation"},
      {"levels above 5 act as 5", {}, {}, 4.0, false, {7, 0, 0}, true, true, false, 5.2, "faction"},
      {"negative levels act as 0", {}, {}, 4.0, false, {-3, 0, 0}, true, false, false, 4.0, "faction"},
      {"no standing at all", {}, {}, {}, false, {5, 5, 5}, false, false, false, 0.0, ""},
  };
  for (const Case& c : kCases) {
    AgentAccess access = assess_agent_access(c.agent, c.corporation, c.faction, c.pirate, c.skills, 5.0);
    EXPECT_EQ(access.present, c.present) << c.what;
    EXPECT_EQ(access.can_take, c.can_take) << c.what;
    EXPECT_EQ(access.blocked, c.blocked) << c.what;
    // The effective standing comes out of floating-point arithmetic, so it is compared with a
    // tolerance, while the flags and the kind must match exactly.
    EXPECT_NEAR(access.effective, c.effective, 1e-9) << c.what;
    EXPECT_EQ(access.kind, c.kind) << c.what;
  }
}

TEST(AssessLevel4Standing, SaysHowCloseThePilotIs) {
  struct Case {
    const char* what;
    std::vector<StandingSource> sources;
    SocialSkills skills;
    bool can_get;
    const char* source;
    const char* note;
    double effective;
  };
  // The note names the lowest level that reaches 5.0, not the trained one: from 4.5, level 2 gives
  // 4.94 and level 3 gives 5.16, hence "Criminal Connections 3". In that case A would need level
  // 5, as 3.8 gives only 4.79 at level 4, so B and C come before it, and B wins the tie by
  // standing first. When even level 5 falls short, as with 3.0 reaching 4.4, the source with the
  // best present standing is still named. The effective value always uses the trained level.
  const Case kCases[] = {
      {"none", {}, {}, false, "", "no corporation or faction standing yet", 0.0},
      {"only a blocking one", {{"Serpentis", -2.5, true}}, {}, false, "", "standing at or below -2.0 blocks level 4", 0.0},
      {"a blocking one is left out beside a usable one", {{"Serpentis", -2.5, true}, {"Caldari Navy", 6.0, false}}, {},
       true, "Caldari Navy", "Connections 0 reaches 5.0 with Caldari Navy", 6.0},
      {"already there without skills", {{"Caldari Navy", 5.0, false}}, {}, true, "Caldari Navy",
       "Connections 0 reaches 5.0 with Caldari Navy", 5.0},
      {"needs fewer levels than trained", {{"Caldari Navy", 4.0, false}}, {5, 0, 0}, true, "Caldari Navy",
       "Connections 5 reaches 5.0 with Caldari Navy", 5.2},
      {"the highest qualifying wins", {{"A", 5.5, false}, {"B", 7.0, false}, {"C", 7.0, false}}, {}, true, "B",
       "Connections 0 reaches 5.0 with B", 7.0},
      {"not yet: Connections 5 would do", {{"Caldari Navy", 4.0, false}}, {3, 0, 0}, false, "Caldari Navy",
       "Connections 5 reaches 5.0 with Caldari Navy", 4.72},
      {"not yet: the fewest levels, then the best now", {{"A", 3.8, false}, {"B", 4.5, true}, {"C", 4.5, false}},
       {0, 0, 0}, false, "B", "Criminal Connections 3 reaches 5.0 with B", 4.5},
      {"level 5 still short", {{"Low", 3.0, false}, {"Lower", 1.0, false}}, {2, 0, 0}, false, "Low",
       "level 5 still short", 3.56},
      {"negative but usable: Diplomacy", {{"Amarr Navy", -1.5, false}}, {0, 4, 0}, false, "Amarr Navy",
       "level 5 still short", -1.5 + 0.46 * 4},
  };
  for (const Case& c : kCases) {
    Level4Standing result = assess_level4_standing(c.sources, c.skills, 5.0);
    EXPECT_EQ(result.can_get, c.can_get) << c.what;
    EXPECT_EQ(result.source, c.source) << c.what;
    EXPECT_EQ(result.note, c.note) << c.what;
    EXPECT_NEAR(result.effective, c.effective, 1e-9) << c.what;
  }
}

TEST(ReadPilotStandings, SortsEachStandingByWhomItIsTowards) {
  // The entries cover both names for a corporation, a repeated faction whose later value wins, and
  // types that are unknown or not strings, which are skipped. An id that is fractional or too
  // large is read as 0, and a standing that is missing or not a number as 0.0, so such entries
  // stay in their map under key 0.
  auto body = nlohmann::json::parse(R"([
    {"from_id": 3008416, "from_type": "agent", "standing": 2.5},
    {"from_id": 1000035, "from_type": "npc_corp", "standing": 6},
    {"from_id": 1000125, "from_type": "corporation", "standing": -1.5},
    {"from_id": 500001, "from_type": "faction", "standing": 3.25},
    {"from_id": 500001, "from_type": "faction", "standing": 4.0},
    {"from_id": 99, "from_type": "alliance", "standing": 9},
    {"from_id": 98, "from_type": 7, "standing": 9},
    {"from_id": 1.5, "from_type": "agent", "standing": "high"},
    {"from_id": 18446744073709551615, "from_type": "faction"}
  ])");
  PilotStandings want;
  want.agents = {{3008416, 2.5}, {0, 0.0}};
  want.corporations = {{1000035, 6.0}, {1000125, -1.5}};
  want.factions = {{500001, 4.0}, {0, 0.0}};
  EXPECT_EQ(read_pilot_standings(body), want);
  // A body that is not an array, or an array whose elements are not usable objects, gives empty
  // standings instead of an exception.
  EXPECT_EQ(read_pilot_standings(nlohmann::json::object()), PilotStandings{});
  EXPECT_EQ(read_pilot_standings(nlohmann::json::parse(R"([1, "x", null, {}])")), PilotStandings{});
}

}  // namespace
}  // namespace brelvix::domain
