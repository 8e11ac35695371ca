#include "app/access/get_started.hpp"

#include "access_fixture.hpp"

namespace brelvix::app {
namespace {

using GetStartedTest = AccessTest;

std::vector<std::pair<std::string, bool>> titles_and_done(const std::vector<GetStartedStep>& steps) {
  std::vector<std::pair<std::string, bool>> out;
  for (const GetStartedStep& step : steps) out.emplace_back(step.title, step.done);
  return out;
}

TEST_F(GetStartedTest, AFreshHomeHasEveryStepOpen) {
  using Steps = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(titles_and_done(render_get_started("")),
            (Steps{{"Register an EVE application", false}, {"Save a contact email or URL", false}, {"Star map", false},
                   {"Add your characters", false}}));
  EXPECT_EQ(titles_and_done(render_get_started(TEST_SHARED_ID)),
            (Steps{{"Save a contact email or URL", false}, {"Star map", false}, {"Add your characters", false}}));
  EXPECT_TRUE(contains(render_get_started_panel(render_get_started("")), "<span class=\"sub\">0 of 4 done</span>"));
  EXPECT_TRUE(contains(render_get_started_panel(render_get_started(TEST_SHARED_ID)), "0 of 3 done"));
}

TEST_F(GetStartedTest, StepsTurnDoneAsTheirConditionHolds) {
  write_env("EVE_CLIENT_ID= \nEVE_CONTACT= \t \n");
  EXPECT_FALSE(render_get_started("")[0].done) << "a blank client id";
  EXPECT_FALSE(render_get_started("")[1].done) << "a blank contact";

  write_env("EVE_CLIENT_ID=abc\nEVE_CONTACT=me@example.com\n");
  install_star_map();
  store_pilots({test_pilot(1, "Ana", "Main")});
  auto steps = render_get_started("");
  EXPECT_TRUE(every_step_done(steps));
  EXPECT_EQ(render_get_started_panel(steps), "");

  std::ofstream(home_.data() / "characters.json") << "{not json";
  EXPECT_FALSE(render_get_started("")[3].done) << "an unreadable character file";
}

TEST_F(GetStartedTest, StepItemsAreEscapedAndMarked) {
  auto steps = render_get_started("");
  steps[1].done = true;
  std::string items = render_step_items(steps);
  EXPECT_TRUE(contains(items, "<li class=\"todo\"><b>Register an EVE application</b> <span class=\"muted small\">At "
                              "developers.eveonline.com: Authentication &amp; API Access,"));
  EXPECT_TRUE(contains(items, "<li class=\"done\"><b>Save a contact email or URL</b>"));
  EXPECT_TRUE(contains(items, "It goes with each request to EVE&#39;s servers"));
  EXPECT_EQ(render_step_items({}), "");
  std::string panel = render_get_started_panel(steps);
  EXPECT_TRUE(contains(panel, "1 of 4 done"));
  EXPECT_TRUE(contains(panel, "<ol class=\"steps\">" + items + "</ol><a class=\"btn sm primary\" href=\"/access\">"
                              "Open EVE access</a>"));
}

}  // namespace
}  // namespace brelvix::app
