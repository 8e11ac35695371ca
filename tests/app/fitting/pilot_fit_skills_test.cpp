// Whose skills a fit is flown with: every skill at V, or a pilot's from ESI.
#include "app/fitting/pilot_fit_skills.hpp"

#include "fitting_fixture.hpp"

namespace brelvix::app::testing {
namespace {

class PilotFitSkillsTest : public FittingTest {};

TEST_F(PilotFitSkillsTest, AllSkillsVNeedsNoPilotAndABadSelectorPicksNone) {
  // An empty selector, as on a page opened without a choice, means the same as all5.
  for (std::string_view selector : {"", "all5"}) {
    auto loaded = load_pilot_fit_skills(selector);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->label, "All skills V");
    EXPECT_EQ(loaded->skills.at(fx::AFTERBURNER_SKILL), 5);
    EXPECT_EQ(loaded->skills.at(fx::GUNNERY), 5);
    EXPECT_FALSE(loaded->skills.contains(fx::RIFTER)) << "only Skill-category types";
  }
  // The word is matched with its case, and a number must be digits from start to end with at most
  // a plus in front. The last one is 2^63, one more than an int64_t can hold.
  for (std::string_view selector : {"ALL5", " 123", "12a", "+", "9223372036854775808"}) {
    EXPECT_EQ(load_pilot_fit_skills(selector), std::unexpected(std::string(PICK_A_PILOT))) << selector;
  }
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(PilotFitSkillsTest, APilotsSkillsComeFromEsiUnderTheirName) {
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes())});
  // Gunnery has the whole number 4, the afterburner skill 4.0. A level written as a fraction isn't
  // taken, so the second skill is missing from the result.
  skills_of(AVA, {{{"skill_id", fx::GUNNERY}, {"trained_skill_level", 4}},
                  {{"skill_id", fx::AFTERBURNER_SKILL}, {"trained_skill_level", 4.0}}});
  // A leading plus is accepted before the digits.
  auto loaded = load_pilot_fit_skills("+" + std::to_string(AVA));
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->label, "Ava");
  EXPECT_EQ(loaded->skills, (domain::PilotSkills{{fx::GUNNERY, 4}}));

  // Skills are asked for anew on this second load, so the failure shows and Ava's earlier skills
  // don't stand in for it.
  fake_.on("GET", "/characters/90000001/skills", FakeResponse{.status = 500, .body = "down"});
  auto failed = load_pilot_fit_skills(std::to_string(AVA));
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().starts_with("Couldn't read Ava's skills: ESI 500")) << failed.error();
  EXPECT_FALSE(load_pilot_fit_skills("123")) << "a pilot that isn't stored has no login";
}

}  // namespace
}  // namespace brelvix::app::testing
