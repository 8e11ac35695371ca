// The live alert box: its verdicts, rows, the game's own count and the feed's status.
#include "app/gank/gank_alert_box.hpp"

#include "gank_fixture.hpp"

namespace brelvix::app::testing {
namespace {

// Jita is the center with an alert radius of 1 jump, and the pilot has no scopes, so the box needs
// none. Tests put ganks in the database or fights in State, render the page and look for exact
// pieces of its HTML; a change of wording or markup in the page therefore shows up here.
class GankAlertBoxTest : public GankTest {
 protected:
  GankAlertBoxTest() {
    install_universe();
    add_pilots({brelvix::testing::signed_in_pilot(2112000001, "Ava", {})});
    cfg_.center = "Jita";
    cfg_.jumps = 2;
    cfg_.alert_jumps = 1;
    store_cfg(cfg_);
    fake_.on("GET", "/universe/system_kills", json_answer(R"([{"system_id":30000142,"ship_kills":4}])"));
  }
  std::string box() { return render_gank_watch_page(); }
  // Ids are numbered from the fights already stored, so a second call adds new kills and not
  // repeats: the first gets 9000 and 2112005000, the next 9001 and 2112005001.
  void fights(size_t count, double seconds_ago, int64_t system = fx::JITA) {
    domain::State state = stored_state();
    for (size_t i = 0; i < count; ++i) {
      state.fights.push_back({static_cast<int64_t>(9000 + state.fights.size()), time_ago(seconds_ago), system,
                              {static_cast<int64_t>(2112005000 + state.fights.size())}});
    }
    store_state(state);
  }
  // Changes the feed's time alone and keeps the fights already in State.
  void feed_at(double seconds_ago) {
    domain::State state = stored_state();
    state.feed_at = time_ago(seconds_ago);
    store_state(state);
  }

  domain::Cfg cfg_;
};

TEST_F(GankAlertBoxTest, OffNoPilotAndQuiet) {
  add_pilots({});
  EXPECT_EQ(box(), "<p class=\"muted body\">Add a character on EVE access to use the live alert.</p>");
  // There is still no pilot here, so the message shows that a switched-off alert is reported ahead
  // of a missing character.
  cfg_.alert_jumps = 0;
  store_cfg(cfg_);
  EXPECT_EQ(box(), "<p class=\"muted body\">The live alert is off. Set \"live alert within\" above 0 jumps in the "
                   "settings below.</p>");
  cfg_.alert_jumps = 1;
  store_cfg(cfg_);
  add_pilots({brelvix::testing::signed_in_pilot(2112000001, "Ava", {})});
  std::string quiet = box();
  EXPECT_NE(quiet.find("<div class=\"gw-alert\" data-latest=\"\" data-where=\"\"><div class=\"alert good\">Quiet: no "
                       "ganks within 1 jump of Jita in the last 2 h.</div>"),
            std::string::npos)
      << quiet;
  EXPECT_EQ(quiet.find("<table>"), std::string::npos);
  EXPECT_NE(quiet.find("<span class=\"warnc\">The live feed hasn't run yet.</span>"), std::string::npos);
  EXPECT_NE(quiet.find("<b>Jita</b> 4 <span class=\"muted\">(0j)</span>"), std::string::npos);
  // Renders the box a second time within the 600 seconds; the count below must stay at one
  // request.
  box();
  EXPECT_EQ(fake_.count("GET", "/universe/system_kills"), 1u) << "the game's count is kept 600 s";
}

TEST_F(GankAlertBoxTest, AGankAtTheFifteenMinuteMarkIsGankingNow) {
  // 900 seconds is exactly 15 minutes, and that still counts as now. Five attackers are one way
  // past the three a row shows by name.
  insert_gank(501, 900, {{2112009001, 98000001, 0}, {2112009002, 98000002, 0}, {2112009003, 98000003, 0},
                         {2112009004, 98000004, 0}, {2112009005, 98000005, 0}});
  std::string html = box();
  EXPECT_NE(html.find("<div class=\"alert bad\"><b>Ganking now</b> in Jita (0 jumps out), 15m ago.</div>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<i class=\"dot bad\"></i>"), std::string::npos);
  EXPECT_NE(html.find("</a> <span class=\"muted\">+2</span></td></tr>"), std::string::npos) << "5 attackers: 3 and +2";
  // The page carries the newest gank's time and system here; both are empty when the box is quiet.
  EXPECT_NE(html.find("data-latest=\"" + time_ago(900) + "\" data-where=\"Jita\""), std::string::npos);
}

TEST_F(GankAlertBoxTest, TheSystemsSecurityIsRoundedAsTheGameRoundsIt) {
  // Only high-sec systems are watched; at 0.95 a plain one-decimal format would write 0.9.
  brelvix::testing::set_fixture_system_security(core::universe_db_path(), fx::JITA, 0.95);
  insert_gank(501, 900, {{2112009001, 98000001, 0}});
  std::string html = box();
  EXPECT_NE(html.find(">Jita</a> <span class=\"sec\">1.0</span>"), std::string::npos) << html;
}

TEST_F(GankAlertBoxTest, OnlyFightsAreMutedAndCounted) {
  fights(1, 60);
  std::string html = box();
  EXPECT_NE(html.find("<div class=\"alert good\">No ganks within 1 jump of Jita in the last 2 h. 1 other player kill "
                      "(wars, suspects), no camp.</div>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<i class=\"dot muted\"></i>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"mutedc\">1m ago</td>"), std::string::npos);
  // Fights alone leave this empty, so they don't count as an alert.
  EXPECT_NE(html.find("data-latest=\"\""), std::string::npos);
  // These join the one fight stored above, which makes 11.
  fights(10, 120);
  EXPECT_NE(box().find(" <span class=\"muted\">+3</span> · <a href="), std::string::npos) << "11 kills: 8 and +3";
}

TEST_F(GankAlertBoxTest, TheFeedIsOutOfDateAfterFiveMinutes) {
  feed_at(300);
  EXPECT_NE(box().find("Live feed checked 5m ago."), std::string::npos);
  // 301 seconds is still 5 whole minutes, so both texts say 5m; one second past the limit changes
  // the wording to a warning.
  feed_at(301);
  EXPECT_NE(box().find("<span class=\"warnc\">The live feed last answered 5m ago: this may be out of date.</span>"),
            std::string::npos);
}

TEST_F(GankAlertBoxTest, ACampWithoutGanksIsAPossibleCampAndTheLatestAlert) {
  domain::State state = stored_state();
  // The fights are 60, 360 and 660 seconds old and share the id 2112005555, where fights() gives
  // each kill its own. The newest, 60 seconds ago, is the time expected in data-latest.
  for (int64_t i = 0; i < 3; ++i) state.fights.push_back({9100 + i, time_ago(60 + 300.0 * i), fx::JITA, {2112005555}});
  store_state(state);
  std::string html = box();
  EXPECT_NE(html.find("<div class=\"alert bad\"><b>Possible camp</b> in Jita (0 jumps out): 3 fights"), std::string::npos)
      << html;
  EXPECT_NE(html.find("data-latest=\"" + time_ago(60) + "\" data-where=\"Jita\""), std::string::npos);
  EXPECT_NE(html.find(">camp</span>"), std::string::npos);
}

}  // namespace
}  // namespace brelvix::app::testing
