// Which skills a set of types asks for beyond what a pilot has, through prerequisites; the
// types of a fit that are checked; and the skills of ESI's answer.
#include "domain/fitting/required_skills.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "domain/fitting/fixture_tables.hpp"

namespace brelvix::domain {
namespace {

using testing::TablesBuilder;

constexpr int64_t HULL = 10, MODULE = 11, SKILL_A = 100, SKILL_B = 101, SKILL_C = 102, NOT_A_SKILL = 103;

// The hull needs A at 5 (row 1) and C at 0; the module needs A at 3 (row 5, a crossed pair); A
// needs B at 2 (row 4); B names NOT_A_SKILL at 6.
DogmaTables skill_tables() {
  TablesBuilder b;
  b.type(HULL, "Hull", 25, 6, {{182, SKILL_A}, {277, 5}, {183, SKILL_C}, {278, 0}});
  // Attribute 184 names B without a level beside it, so the B 2 expected below can come only from
  // A's own prerequisite.
  b.type(MODULE, "Module", 59, 7, {{1289, SKILL_A}, {1287, 3}, {184, SKILL_B}});
  b.type(SKILL_A, "Skill A", 255, SKILL_CATEGORY, {{1285, SKILL_B}, {1286, 2}});
  // This pair is crossed like the module's: the skill in 1290 goes with the level in 1288. Level 6
  // is above what any pilot can train, so it stays missing in each case that reaches B.
  b.type(SKILL_B, "Skill B", 255, SKILL_CATEGORY, {{1290, NOT_A_SKILL}, {1288, 6}});
  b.type(SKILL_C, "Skill C", 255, SKILL_CATEGORY);
  b.type(NOT_A_SKILL, "Thing", 59, 7);
  return b.build();
}

struct MissingCase {
  const char* what;
  std::vector<int64_t> types;
  PilotSkills skills;
  std::map<int64_t, int32_t> missing;
};

TEST(CollectRequiredSkills, TheHighestLevelAnyTypeNeedsThroughPrerequisites) {
  DogmaTables tables = skill_tables();
  // Only types of the skill category get a level, so NOT_A_SKILL is absent from the map and stays
  // missing even for this pilot.
  PilotSkills five = skills_at_level_five(tables);
  EXPECT_EQ(five, (PilotSkills{{SKILL_A, 5}, {SKILL_B, 5}, {SKILL_C, 5}}));
  // In the first case the hull asks for A 5 and the module for A 3; the higher wins and exceeds
  // the pilot's 4. C at level 0 is never missing. The second case shows that prerequisites are
  // followed through a skill already trained: A is at 5, yet B 2 is still reported.
  const MissingCase cases[] = {
      {"a pilot at A 4", {HULL, MODULE}, {{SKILL_A, 4}, {SKILL_B, 5}}, {{SKILL_A, 5}, {NOT_A_SKILL, 6}}},
      {"a pilot at A 5 lacks only the prerequisite", {MODULE, HULL}, {{SKILL_A, 5}}, {{SKILL_B, 2}, {NOT_A_SKILL, 6}}},
      {"an untrained pilot", {MODULE}, {}, {{SKILL_A, 3}, {SKILL_B, 2}, {NOT_A_SKILL, 6}}},
      {"level V of everything leaves what is above V or no skill", {HULL, HULL, MODULE}, five, {{NOT_A_SKILL, 6}}},
      {"no types", {}, {}, {}},
      {"a type without attributes", {424242}, {}, {}},
  };
  for (const MissingCase& c : cases) EXPECT_EQ(collect_required_skills(tables, c.types, c.skills), c.missing) << c.what;
}

TEST(FitTypeIds, HullModulesChargesThenDronesWithRepeats) {
  // Both hulls and modules precede the single charge, so the ids are grouped by part of the fit,
  // not module by module. The 33 and 34 do not appear in the result, and the drone marked false is
  // still counted.
  Fit fit{587, {{2881, STATE_ACTIVE, 21894}, {2881, STATE_ACTIVE, std::nullopt}}, {33, 34}, {{2488}, {2488}, {2488, false}}, {}};
  EXPECT_EQ(fit_type_ids(fit), (std::vector<int64_t>{587, 2881, 2881, 21894, 2488, 2488, 2488}));
}

TEST(ReadPilotSkillsAnswer, IntegerSkillsAndLevelsTheLaterRepeatWinning) {
  struct Case {
    const char* answer;
    PilotSkills skills;
  };
  // Entries with a fractional level, a text id, no level or no object at all are dropped one by
  // one without spoiling the rest. A level beyond 32 bits is cut to 2147483647. Where an active
  // level is given it beats the trained one, so 5 trained and 4 active reads as 4. An answer of
  // the wrong shape gives no skills.
  const Case cases[] = {
      {R"({"skills":[{"skill_id":3300,"trained_skill_level":4},{"skill_id":3300,"trained_skill_level":5}]})",
       {{3300, 5}}},
      {R"({"skills":[{"skill_id":3300,"trained_skill_level":4.0},{"skill_id":"3301","trained_skill_level":1},
          {"skill_id":3302},{"skill_id":3303,"trained_skill_level":9999999999},7]})",
       {{3303, 2147483647}}},
      {R"({"skills":[{"skill_id":3300,"trained_skill_level":5,"active_skill_level":4},
          {"skill_id":3301,"trained_skill_level":5,"active_skill_level":5}]})",
       {{3300, 4}, {3301, 5}}},
      {R"({"total_sp":5})", {}},
      {R"({"skills":{}})", {}},
      {R"([1,2])", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_pilot_skills_answer(nlohmann::json::parse(c.answer)), c.skills) << c.answer;
}

}  // namespace
}  // namespace brelvix::domain
