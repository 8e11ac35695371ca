// The settings form and the never-list toggle: how the form reads, what is stored, the answers.
#include "app/gank/gank_settings_actions.hpp"

#include "app/gank/background_start.hpp"
#include "gank_fixture.hpp"

namespace brelvix::app::testing {
namespace {

// Two outcomes are told apart: a number that can be read but lies outside its bounds moves to the
// nearest bound, while one that can't be read leaves the stored value.
TEST(ApplyGankSettingsForm, ReadsTrimsAndHoldsEachNumberWithinItsBounds) {
  struct Case {
    const char* name;
    FormPairs form;
    void (*check)(const domain::Cfg&);
  };
  // -3 jumps are readable and become 0, but -2 for the unsigned group size is unreadable and keeps
  // the 4. 4294967296 is 2^32, which cut down to 32 bits would turn into 0, so the expected 12
  // shows that it is rejected whole.
  const Case cases[] = {
      {"the settings example",
       {{"enabled", "1"}, {"center", " Jita "}, {"jumps", "45"}, {"days", "0"}, {"min_group", "0"},
        {"alert_jumps", "3"}, {"alert_hours", "99"}},
       [](const domain::Cfg& c) {
         EXPECT_TRUE(c.enabled);
         EXPECT_EQ(c.center, "Jita");
         EXPECT_EQ(c.jumps, 30);
         EXPECT_EQ(c.days, 1);
         EXPECT_EQ(c.min_group, 1u);
         EXPECT_EQ(c.alert_jumps, 3);
         EXPECT_EQ(c.alert_hours, 24);
       }},
      {"negative jumps", {{"jumps", "-3"}}, [](const domain::Cfg& c) { EXPECT_EQ(c.jumps, 0); }},
      {"unreadable jumps", {{"jumps", "abc"}}, [](const domain::Cfg& c) { EXPECT_EQ(c.jumps, 12); }},
      {"jumps beyond 32 bits", {{"jumps", "4294967296"}}, [](const domain::Cfg& c) { EXPECT_EQ(c.jumps, 12); }},
      {"blanks around", {{"jumps", " 7 "}}, [](const domain::Cfg& c) { EXPECT_EQ(c.jumps, 7); }},
      {"negative group", {{"min_group", "-2"}}, [](const domain::Cfg& c) { EXPECT_EQ(c.min_group, 4u); }},
      {"enabled on", {{"enabled", "on"}}, [](const domain::Cfg& c) { EXPECT_FALSE(c.enabled); }},
      {"no center keeps the stored one", {}, [](const domain::Cfg& c) { EXPECT_EQ(c.center, "Amarr"); }},
      {"an emptied center", {{"center", " "}}, [](const domain::Cfg& c) { EXPECT_EQ(c.center, ""); }},
      {"first of a repeat", {{"jumps", "5"}, {"jumps", "9"}}, [](const domain::Cfg& c) { EXPECT_EQ(c.jumps, 5); }},
  };
  for (const Case& c : cases) {
    // A new Cfg for each case. Its values differ from the bounds, so a kept value can't be
    // mistaken for a limited one.
    domain::Cfg cfg;
    cfg.enabled = true;
    cfg.center = "Amarr";
    cfg.jumps = 12;
    cfg.min_group = 4;
    apply_gank_settings_form(cfg, c.form, std::vector<int64_t>{1, 2, 3});
    // The checks run inside the case's lambda, so a failure there needs this name to show which
    // case it was.
    SCOPED_TRACE(c.name);
    c.check(cfg);
  }
}

// An empty list stands for every pilot.
TEST(ApplyGankSettingsForm, EveryPilotOnlyWhenTheDistinctTickedOnesCoverTheStore) {
  struct Case {
    FormPairs ticked;
    std::optional<std::vector<int64_t>> stored;
    std::vector<int64_t> want;
  };
  const std::vector<int64_t> store{1, 2, 3};
  // Three ticks of which two are the same pilot don't cover a store of three, and give {1, 2}.
  // Three different ones don't either when 99 stands in for the stored 3. Without a known store
  // there is nothing to compare with, so the ticked ids stay, in the order of the form.
  const Case cases[] = {
      {{{"char", "1"}, {"char", "2"}, {"char", "3"}}, store, {}},
      {{{"char", "1"}, {"char", "1"}, {"char", "2"}}, store, {1, 2}},
      {{{"char", "1"}, {"char", "2"}, {"char", "99"}}, store, {1, 2, 99}},
      {{{"char", "2"}, {"char", "1"}}, std::nullopt, {2, 1}},
  };
  for (const Case& c : cases) {
    domain::Cfg cfg;
    apply_gank_settings_form(cfg, c.ticked, c.stored);
    EXPECT_EQ(cfg.characters, c.want);
  }
}

// The sweep and the contact apply the actions start run in place, before the answer.
class GankSettingsTest : public GankTest {
 protected:
  GankSettingsTest() {
    install_universe();
    // The work is done before this returns, so a test can check its requests and stored results
    // without waiting. Returning true reports it as started.
    install_background_start([this](std::function<void()> work) {
      ++started_;
      work();
      return true;
    });
  }
  // The function holds `this`, so it is taken out before the fixture goes away.
  ~GankSettingsTest() override { install_background_start(nullptr); }

  int started_ = 0;
};

TEST_F(GankSettingsTest, SavingAnswersWithTheAreaAndAnUnknownCenterIsRefusedUnsaved) {
  auto saved = handle_gank_settings_form({{"enabled", "1"}, {"center", " Jita "}, {"jumps", "1"}, {"alert_jumps", "0"}});
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_TRUE(saved->starts_with("Saved. Watching ")) << *saved;
  // One jump is written in the singular.
  EXPECT_TRUE(saved->ends_with(" high-sec systems within 1 jump of Jita.")) << *saved;
  EXPECT_EQ(started_, 1);
  // The sweep has finished by now, so this count is final. The same number after the refused form
  // shows that the refusal sent no request.
  size_t asked = fake_.requests().size();
  EXPECT_GT(asked, 0u) << "the sweep of the new area asked zKillboard";
  // The form also carries a valid number of jumps. The stored 1 must not become 4, because a form
  // is refused as a whole.
  auto nowhere = handle_gank_settings_form({{"center", "Nowhere"}, {"jumps", "4"}});
  ASSERT_FALSE(nowhere);
  EXPECT_EQ(nowhere.error(), "No system called Nowhere.");
  EXPECT_EQ(load_gank_cfg()->center, "Jita") << "a failure answer has stored nothing";
  EXPECT_EQ(load_gank_cfg()->jumps, 1);
  EXPECT_EQ(started_, 1) << "no sweep for an area that can't be worked out";
  EXPECT_EQ(fake_.requests().size(), asked);
}

TEST_F(GankSettingsTest, TheNeverListHoldsAnIdOnceAtTheEnd) {
  domain::Cfg cfg;
  // 123 starts at the front. Keeping it off again moves it to the end, {5, 123}, the second call
  // changes nothing, and the last one leaves {5}.
  cfg.never = {123, 5};
  store_cfg(cfg);
  EXPECT_EQ(handle_gank_never_toggle(123, true), "Kept off the list. Its contact is being removed.");
  EXPECT_EQ(handle_gank_never_toggle(123, true), "Kept off the list. Its contact is being removed.");
  EXPECT_EQ(load_gank_cfg()->never, (std::vector<int64_t>{5, 123}));
  EXPECT_EQ(handle_gank_never_toggle(123, false), "Back on the list.");
  EXPECT_EQ(load_gank_cfg()->never, (std::vector<int64_t>{5}));
}

}  // namespace
}  // namespace brelvix::app::testing
