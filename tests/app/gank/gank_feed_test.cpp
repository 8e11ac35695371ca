// The live feed job against a fake feed: when it runs, where it reads from, what it keeps and
// the toasts of fresh ganking.
#include "app/gank/gank_feed.hpp"

#include <set>

#include "app/gank/gank_area.hpp"
#include "gank_fixture.hpp"

namespace brelvix::app::testing {
namespace {

// The attacker in each gank these tests make.
constexpr int64_t GANKER = 2112009999;

// The feed job remembers its progress outside State, so a new fixture would not clear it. It is
// forgotten before and after each test, or one test's progress could decide whether another counts
// as a first run.
class GankFeedTest : public GankTest {
 protected:
  GankFeedTest() {
    gank_feed_forget_progress();
    install_universe();
    add_pilots({brelvix::testing::signed_in_pilot(2112000001, "Ava", {})});
    domain::Cfg cfg;
    cfg.center = "Jita";
    cfg.jumps = 2;
    cfg.alert_jumps = 1;
    store_cfg(cfg);
  }
  ~GankFeedTest() override { gank_feed_forget_progress(); }

  void sequence(int64_t n) { fake_.on("GET", "/feed/sequence.json", json_answer(fmt::format(R"({{"sequence":{}}})", n))); }
  void package(int64_t n, json body) { fake_.on("GET", fmt::format("/feed/{}.json", n), json_answer(body.dump())); }
  // An empty object is a package without a kill: it is read, moves the place on by one and stores
  // nothing.
  void empty_packages(int64_t from, int64_t count) {
    for (int64_t n = from; n < from + count; ++n) package(n, json::object());
  }
  // Counts the requests for packages, including those that got no answer, but not the one for the
  // feed's number.
  size_t packages_asked() {
    size_t count = 0;
    for (const auto& request : fake_.requests()) {
      count += request.path.starts_with("/feed/") && request.path != "/feed/sequence.json" ? 1 : 0;
    }
    return count;
  }
  // A gank in Jita by a -6.0 pilot, `seconds` ago, or at the given time text.
  json gank(int64_t id, std::string time, int64_t system = fx::JITA) {
    // The extra braces around the attacker make a list with one object in it; the victim, with one
    // pair fewer, is an object.
    return {{"killmail_id", id},
            {"killmail_time", time},
            {"solar_system_id", system},
            {"attackers", {{{"character_id", GANKER}, {"corporation_id", 98000001}, {"security_status", -6.0}}}},
            {"victim", {{"character_id", 2112000777}, {"corporation_id", 98000002}, {"ship_type_id", 587}}},
            {"zkb", {{"labels", {"ganked", "loc:highsec"}}, {"totalValue", 2.5e7}}}};
  }
  // Starts from an empty State, so a call in the middle of a test also drops the feed time and
  // whatever else was stored.
  void seq(int64_t n) {
    domain::State state;
    state.seq = n;
    store_state(state);
  }
};

TEST_F(GankFeedTest, NothingIsAskedWhileTheWatchAndTheAlertAreOffOrThereIsNoPilot) {
  domain::Cfg off;
  off.center = "Jita";
  off.alert_jumps = 0;
  store_cfg(off);
  gank_feed_step();
  EXPECT_TRUE(fake_.requests().empty());
  // alert_jumps keeps its default here, where the first half set it to 0, and the pilots are then
  // taken away.
  domain::Cfg on;
  on.center = "Jita";
  store_cfg(on);
  add_pilots({});
  gank_feed_step();
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(GankFeedTest, AFirstRunTakesTheFeedsNumberAndTheEndOfTheFeedSetsItsTime) {
  // Package 7000 has no answer set up, which the job takes as the end of the feed. The place stays
  // at 7000, so seq is the next package to read and not the last one read.
  sequence(7000);
  gank_feed_step();
  domain::State state = stored_state();
  EXPECT_EQ(state.seq, 7000);
  EXPECT_EQ(state.feed_at, time_ago(0));
  EXPECT_EQ(fake_.count("GET", "/feed/7000.json"), 1u);
}

TEST_F(GankFeedTest, AStoredPlaceBeyondTheFeedFollowsTheFeedBack) {
  seq(5000);
  sequence(1000);
  // The stored 5000 is ahead of the feed's 1000, so reading starts again at 1000. Three packages
  // are read and 1003 is asked for without an answer: four requests.
  empty_packages(1000, 3);
  gank_feed_step();
  EXPECT_EQ(stored_state().seq, 1003);
  EXPECT_EQ(packages_asked(), 4u);
}

TEST_F(GankFeedTest, AFirstRunFarBehindReadsOnWithoutJumpingThenALaterStalledRunJumps) {
  seq(1000);
  sequence(4000);
  empty_packages(1000, 300);
  gank_feed_step();
  EXPECT_EQ(stored_state().seq, 1300) << "3000 behind on a first run: no jump, 300 packages";
  // Package 1300 has no answer set up, so going on would have made 301 requests. Exactly 300 shows
  // that the run stopped at its limit and not at the end of the feed.
  EXPECT_EQ(packages_asked(), 300u);

  fake_.clear_requests();
  advance(901);
  sequence(1361);
  gank_feed_step();
  EXPECT_EQ(stored_state().seq, 1361) << "61 behind after 901 s without progress: jump";
  fake_.clear_requests();
  // Puts the place back to 1300, so that the feed's 1360 is exactly 60 ahead, the largest gap that
  // doesn't jump.
  seq(1300);
  advance(901);
  sequence(1360);
  gank_feed_step();
  EXPECT_EQ(fake_.count("GET", "/feed/1300.json"), 1u) << "60 behind: no jump";
}

TEST_F(GankFeedTest, AnErrorOnTheFifthPackageKeepsTheFourRead) {
  seq(100);
  sequence(100);
  empty_packages(100, 4);
  fake_.on("GET", "/feed/104.json", json_answer("down", 500));
  gank_feed_step();
  domain::State state = stored_state();
  // The place stays on the package that failed, so the next run asks for 104 again and loses none.
  EXPECT_EQ(state.seq, 104);
  EXPECT_FALSE(state.feed_at.empty());
}

TEST_F(GankFeedTest, GanksAreStoredWithTheirTimeMadeOneFormAndToasted) {
  seq(10);
  sequence(10);
  std::string now_text = time_ago(60);
  // Rebuilds the time with a blank for the "T" and no "Z" at the end.
  std::string spaced = now_text.substr(0, 10) + " " + now_text.substr(11, 8);
  package(10, gank(501, spaced));
  package(11, gank(502, "soon"));
  gank_feed_step();
  std::vector<domain::GankKill> stored = gank_kills_since("", {fx::JITA});
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].time, now_text) << "a time with a blank is stored in the one form";
  EXPECT_EQ(stored_state().seq, 12) << "a kill whose time doesn't read is passed over";
  std::vector<Toast> shown = toasts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "Ganking in Jita, 0 jumps from Jita");
  // The value 2.5e7 is written as 25.00M, and the time is cut to its hours and minutes.
  EXPECT_EQ(shown[0].second, "1 gank, 25.00M lost · last " + now_text.substr(11, 5));
  EXPECT_EQ(stored_state().toasted, now_text);
  // State already holds this gank's time as toasted, so a second run over the same stored gank
  // stays silent.
  gank_feed_step();
  EXPECT_TRUE(toasts().empty()) << "the same alert is toasted once";
}

TEST_F(GankFeedTest, FiveFreshSystemsMakeThreeToasts) {
  domain::Cfg cfg = *load_gank_cfg();
  // One jump may not give five systems, so the alert is widened to its limit.
  cfg.alert_jumps = 10;
  store_cfg(cfg);
  auto area = gank_compute_area(cfg);
  ASSERT_TRUE(area);
  ASSERT_GE(area->alert.size(), 5u);
  seq(10);
  sequence(10);
  std::set<int64_t> systems;
  auto system = area->alert.begin();
  // The ganks are 120, 119, 118, 117 and 116 seconds old, one system each, so the last is the
  // newest. The time stored as toasted must be that one, although only three systems get a toast.
  for (int64_t n = 0; n < 5; ++n, ++system) {
    package(10 + n, gank(600 + n, time_ago(120 - n), system->first));
    systems.insert(system->first);
  }
  gank_feed_step();
  EXPECT_EQ(gank_kills_since("", systems).size(), 5u);
  EXPECT_EQ(toasts().size(), 3u);
  EXPECT_EQ(stored_state().toasted, time_ago(116)) << "the newest of all five";
}

TEST_F(GankFeedTest, ADayOfConcordKillsIsKeptOnceEachAndAGankBeyondTheDaysIsNotStored) {
  auto concorded = [this](int64_t id, double seconds_ago) {
    return domain::Concorded{id, time_ago(seconds_ago), fx::JITA, 2112000777, 98000002, 0};
  };
  domain::State state;
  state.seq = 10;
  // Kill 1 is a minute more than a day old and must go. Kill 2 is recent and comes again in
  // package 10, so it tests that a repeat is kept once.
  state.concord = {concorded(1, 86400 + 60), concorded(2, 600)};
  store_state(state);
  sequence(10);
  auto concord_kill = [this](int64_t id, double seconds_ago) {
    return json{{"killmail_id", id},
                {"killmail_time", time_ago(seconds_ago)},
                {"solar_system_id", fx::JITA},
                {"attackers", {{{"corporation_id", 1000125}}}},
                {"victim", {{"character_id", 2112000777}, {"corporation_id", 98000002}}},
                {"zkb", {{"labels", {"loc:highsec"}}}}};
  };
  package(10, concord_kill(2, 600));
  package(11, concord_kill(3, 300));
  package(12, gank(701, time_ago(91 * 86400.0)));
  gank_feed_step();
  std::vector<int64_t> kept;
  for (const domain::Concorded& kill : stored_state().concord) kept.push_back(kill.killmail_id);
  EXPECT_EQ(kept, (std::vector<int64_t>{2, 3}));
  EXPECT_TRUE(gank_kills_since("", {fx::JITA}).empty()) << "90 days are kept, not 91";
  // Package 12 counts as read although its gank was too old to store; otherwise each run would ask
  // for it again.
  EXPECT_EQ(stored_state().seq, 13);
}

}  // namespace
}  // namespace brelvix::app::testing
