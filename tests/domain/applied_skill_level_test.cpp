#include "domain/applied_skill_level.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brelvix::domain {
namespace {

struct LevelCase {
  const char* skill;
  std::string_view member;
};

constexpr LevelCase kLevelCases[] = {
    {R"({"skill_id":3300,"trained_skill_level":5,"active_skill_level":4})", "active_skill_level"},  // Alpha
    {R"({"skill_id":3300,"trained_skill_level":5,"active_skill_level":5})", "active_skill_level"},  // Omega
    {R"({"skill_id":3300,"trained_skill_level":5})", "trained_skill_level"},
    {R"({"skill_id":3300,"trained_skill_level":5,"active_skill_level":4.0})", "trained_skill_level"},
    {R"({"skill_id":3300,"trained_skill_level":5,"active_skill_level":"4"})", "trained_skill_level"},
    {R"({"skill_id":3300,"trained_skill_level":5,"active_skill_level":null})", "trained_skill_level"},
    {R"([4])", "trained_skill_level"},
};

TEST(AppliedSkillLevel, TheActiveLevelWhereTheAnswerHasItElseTheTrainedOne) {
  for (const LevelCase& c : kLevelCases) {
    EXPECT_EQ(applied_skill_level_member(nlohmann::json::parse(c.skill)), c.member) << c.skill;
  }
}

}  // namespace
}  // namespace brelvix::domain
