// The tracker against a fake ESI: what a tick asks for each pilot and when, the back-off of a
// failing pilot, the jumps it records and the links it makes from them, with time stepped by
// a manual clock.
#include "app/live/tracker.hpp"

#include <chrono>
#include <thread>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/live/signature_store.hpp"
#include "app/live/wh_link_store.hpp"
#include "base/clock.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/esi/esi_outage.hpp"
#include "domain/chain/map_fixture.hpp"
#include "support/fake_service.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

using brelvix::testing::FakeResponse;
using brelvix::testing::json_answer;
using std::chrono::seconds;

// The constructor joins these systems, up to HIGH_1 + 3, by a line of gates, while C3 has no gate.
// A move between neighbours on the line is therefore a gate jump, and a move to or from C3 a
// wormhole jump.
constexpr int64_t HIGH_1 = 30000001;
constexpr int64_t HIGH_2 = 30000002;
constexpr int64_t C3 = 31000005;
const std::vector<std::string> TRACKING_SCOPES = {"esi-location.read_location.v1", "esi-location.read_online.v1"};

// fmt needs doubled braces for the literal ones of the JSON; the single pair takes the system id.
FakeResponse in_space(int64_t system) { return json_answer(fmt::format("{{\"solar_system_id\":{}}}", system)); }
FakeResponse docked_in(int64_t system) {
  return json_answer(fmt::format("{{\"solar_system_id\":{},\"station_id\":60003760}}", system));
}
FakeResponse online(bool on) { return json_answer(on ? "{\"online\":true}" : "{\"online\":false}"); }
FakeResponse ship(int64_t type) { return json_answer(fmt::format("{{\"ship_type_id\":{}}}", type)); }

// One row of the jumps table, comparable so that a test can check the whole table in one
// assertion, order included.
struct JumpRow {
  double ts;
  int64_t character_id, from_id, to_id;
  std::string kind;
  int64_t ship_type_id;
  friend bool operator==(const JumpRow&, const JumpRow&) = default;
};

// Runs the real tracker over a temporary home, a fake ESI and a manual clock. A test saves pilots,
// queues answers per path, then alternates advance() and tick() and reads the result from live_ or
// the database.
class TrackerTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs, so the reload picks up the contact and the
  // fake's address from the environment. It has to come before the first tick, since the
  // configuration is kept between reloads.
  TrackerTest() {
    core::config_reload();
    // The lambda reads map_ when it is called, not here, so it is fine that map_ is assigned only
    // at the end of the constructor.
    sources_ = {core::app_db_path(), [this] { return map_; }, &live_};
    auto map = std::make_shared<domain::StarMap>();
    for (int64_t id = HIGH_1; id <= HIGH_1 + 3; ++id) domain::testing::add_system(*map, id, 0.9);
    domain::testing::add_gate_line(*map, HIGH_1, HIGH_1 + 3);
    domain::testing::add_system(*map, C3, -1, 3);
    // The lifetime of 1440 is in minutes, while a link's life is in seconds: the wormhole test
    // expects 1440 * 60 = 86400.
    map->wh_types["D845"] = {"D845", 1, 7, 1440, 5e9, 3e8};
    map_ = map;
  }
  ~TrackerTest() override { core::config_reload(); }

  void add_pilot(int64_t id, std::vector<std::string> scopes = TRACKING_SCOPES, bool needs_relogin = false) {
    core::Character pilot = brelvix::testing::signed_in_pilot(id, "Pilot " + std::to_string(id), std::move(scopes));
    pilot.needs_relogin = needs_relogin;
    brelvix::testing::save_pilots({pilot});
  }
  std::string path(int64_t id, std::string_view what) { return fmt::format("/characters/{}/{}", id, what); }
  // Answers are given out in order and the last one repeats, so a single entry serves any number
  // of polls. Calling this again for the same path replaces what was queued, as the outage test
  // does.
  void answer(int64_t id, std::string_view what, std::vector<FakeResponse> answers) {
    fake_.on("GET", path(id, what), std::move(answers));
  }
  size_t asked(int64_t id, std::string_view what) { return fake_.count("GET", path(id, what)); }
  void tick() { run_tracker_tick(sources_); }
  void advance(int s) { clock_.advance(seconds(s)); }
  double now() { return base::unix_now(); }

  // Throws if the tracker has stored no presence for the pilot, which fails the test. The lock
  // lasts until the return value has been copied out.
  PilotPresence presence(int64_t id) { return live_.lock().state->presence.at(id); }
  // Reads the stored rows in the order they were inserted. Columns are taken by position, so the
  // table's column order has to match JumpRow's fields.
  std::vector<JumpRow> jumps() {
    auto db = core::open_app_db(core::app_db_path());
    EXPECT_TRUE(db);
    std::vector<JumpRow> rows;
    SQLite::Statement query(*db, "SELECT * FROM jumps ORDER BY rowid");
    while (query.executeStep()) {
      rows.push_back({query.getColumn(0).getDouble(), query.getColumn(1).getInt64(), query.getColumn(2).getInt64(),
                      query.getColumn(3).getInt64(), query.getColumn(4).getString(), query.getColumn(5).getInt64()});
    }
    return rows;
  }

  // The order of these members matters: esi_url_ needs the address of a running fake_, and
  // installed_clock_ refers to clock_. Destruction goes the other way, so the variable and the
  // clock are put back before what they refer to is gone.
  brelvix::testing::TempHome home_;
  brelvix::testing::ScopedEnv contact_{"EVE_CONTACT", "pilot@example.com"};
  brelvix::testing::FakeService fake_;
  brelvix::testing::ScopedEnv esi_url_{"BRELVIX_ESI_URL", fake_.base_url().c_str()};
  base::ManualClock clock_{std::chrono::system_clock::time_point(seconds(1'781'000'000))};
  base::ScopedClock installed_clock_{clock_};
  LiveStateHolder live_;
  std::shared_ptr<const domain::StarMap> map_;
  ChainSources sources_;
};

// A jump needs an earlier location to start from, and the first tick has none. It sends exactly
// three requests, for online, location and ship, the first with the pilot's own token.
TEST_F(TrackerTest, TheFirstTickLocatesThePilotAndRecordsNoJump) {
  add_pilot(1);
  answer(1, "online", {online(true)});
  answer(1, "location", {in_space(C3)});
  answer(1, "ship", {ship(587)});
  tick();
  PilotPresence seen = presence(1);
  EXPECT_EQ(seen.name, "Pilot 1");
  EXPECT_TRUE(seen.online);
  EXPECT_EQ(seen.error, "");
  ASSERT_TRUE(seen.location);
  EXPECT_EQ(*seen.location, (PilotLocation{now(), C3, 587, false}));
  EXPECT_TRUE(jumps().empty());
  auto sent = fake_.requests();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer access-1");
}

// The clock reads 10:13:20 UTC, so the latest downtime began at 11:00 the day before.
TEST_F(TrackerTest, APilotOnlineSinceBeforeTheDailyDowntimeIsOfflineAndNotLocated) {
  add_pilot(1);
  add_pilot(2);
  // One second separates the two logins: 10:59:59 lies before the downtime and makes the online
  // answer stale, while 11:00:00 itself already counts as a login after it.
  answer(1, "online", {json_answer(R"({"online":true,"last_login":"2026-06-08T10:59:59Z"})")});
  answer(2, "online", {json_answer(R"({"online":true,"last_login":"2026-06-08T11:00:00Z"})")});
  answer(2, "location", {in_space(C3)});
  tick();
  EXPECT_FALSE(presence(1).online);
  EXPECT_EQ(asked(1, "location"), 0u);
  EXPECT_TRUE(presence(2).online);
  EXPECT_EQ(asked(2, "location"), 1u);
}

// Such pilots get no request and no presence entry either, not even one with an error.
TEST_F(TrackerTest, PilotsWithoutBothLocationScopesOrNeedingALoginAreLeftAlone) {
  add_pilot(1, {"esi-location.read_location.v1"});
  add_pilot(2, {"esi-location.read_online.v1"});
  add_pilot(3, TRACKING_SCOPES, true);
  tick();
  EXPECT_TRUE(fake_.requests().empty());
  EXPECT_TRUE(live_.lock().state->presence.empty());
}

// The pilot goes from C3 to HIGH_1, which no gate joins. The ship is read again in the tick that
// sees the move, so the jump carries the new type 588 and not 587.
TEST_F(TrackerTest, AWormholeJumpIsRecordedAndLinkedWithTheSignatureLeftBehind) {
  add_pilot(1);
  domain::Signature hole{"ABC-123", "Wormhole", "Unstable Wormhole", 100, "D845", "", false};
  ASSERT_TRUE(store_pasted_signatures(core::app_db_path(), C3, std::vector{hole}, now()));
  answer(1, "online", {online(true)});
  answer(1, "location", {in_space(C3), in_space(HIGH_1)});
  answer(1, "ship", {ship(587), ship(588)});
  tick();
  advance(8);
  tick();
  EXPECT_EQ(jumps(), (std::vector<JumpRow>{{now(), 1, C3, HIGH_1, "wormhole", 588}}));
  // A link's key has the smaller id first whatever the direction of the jump. Leaving C3 for
  // HIGH_1 thus gives {HIGH_1, C3}, and the signature in C3 lands on side b.
  domain::WhLink link = live_.lock().state->links.at({HIGH_1, C3});
  EXPECT_EQ(link.kind, "wormhole");
  EXPECT_EQ(link.first_seen, now());
  EXPECT_EQ(link.character_id, 1);
  EXPECT_EQ(link.sig_b, "ABC-123") << "the hole in C3";
  EXPECT_EQ(link.code, "D845");
  EXPECT_EQ(link.life, 1440 * 60);
  // The link in memory and the stored one must agree in each field, or a restart would change it.
  EXPECT_EQ(load_wh_links(core::app_db_path(), now()).at({HIGH_1, C3}), link);
}

// The ticks fall at 0, 40 and 45 s, all within the ship's one-minute interval. The second and
// third ship reads can therefore only come from the changes of system.
TEST_F(TrackerTest, GateJumpsAreRecordedWithoutALinkAndTheShipIsReadOnAChange) {
  add_pilot(1);
  answer(1, "online", {online(true)});
  answer(1, "location", {in_space(HIGH_1), in_space(HIGH_2), in_space(HIGH_1 + 3)});
  answer(1, "ship", {ship(587)});
  tick();
  advance(40);
  tick();
  advance(5);
  tick();
  EXPECT_EQ(jumps(), (std::vector<JumpRow>{{now() - 5, 1, HIGH_1, HIGH_2, "gate", 587},
                                           {now(), 1, HIGH_2, HIGH_1 + 3, "gate", 587}}));
  EXPECT_EQ(asked(1, "ship"), 3u) << "each change of system";
  EXPECT_TRUE(live_.lock().state->links.empty());
}

TEST_F(TrackerTest, TheShipIsReadEveryMinuteInSpaceAndAtOnceOnDocking) {
  add_pilot(1);
  answer(1, "online", {online(true)});
  answer(1, "location", {in_space(HIGH_1), in_space(HIGH_1), in_space(HIGH_1), docked_in(HIGH_1), docked_in(HIGH_1),
                         docked_in(HIGH_1)});
  answer(1, "ship", {ship(587)});
  // Seconds to advance before the tick, then the total ship and online requests expected after it.
  struct Step {
    int after;
    size_t ships, onlines;
  };
  // The ticks fall at 0, 59, 60, 65, 79 and 80 s. At 60 both intervals of a minute are over; at 65
  // the pilot docks and the ship is read at once. Docked, it is read again after 15 s, so not at
  // 79 but at 80, while online is not due before 120.
  const Step steps[] = {{0, 1, 1}, {59, 1, 1}, {1, 2, 2}, {5, 3, 2}, {14, 3, 2}, {1, 4, 2}};
  int at = 0;
  for (const Step& step : steps) {
    advance(step.after);
    at += step.after;
    tick();
    EXPECT_EQ(asked(1, "ship"), step.ships) << "at " << at;
    EXPECT_EQ(asked(1, "online"), step.onlines) << "at " << at;
  }
  EXPECT_TRUE(presence(1).location->docked);
}

TEST_F(TrackerTest, FailuresWaitLongerEachTimeAndOneGoodTickClearsThem) {
  add_pilot(1);
  // Eight failures, one for the first tick and one for each of the seven waits below, then a good
  // answer for the last tick.
  std::vector<FakeResponse> answers(8, FakeResponse{500, {}, "{\"error\":\"boom\"}"});
  answers.push_back(online(false));
  answer(1, "online", answers);
  tick();
  EXPECT_EQ(presence(1).error, "ESI 500 on /characters/1/online: boom");
  EXPECT_FALSE(presence(1).location);
  size_t polls = 1;
  // The wait doubles from 10 s and stops at 300, where doubling 160 would give 320. Each round
  // ticks one second early, which must send nothing, and then exactly on time, which must send one
  // request.
  for (int wait : {10, 20, 40, 80, 160, 300, 300}) {
    advance(wait - 1);
    tick();
    EXPECT_EQ(asked(1, "online"), polls) << "within " << wait;
    advance(1);
    tick();
    EXPECT_EQ(asked(1, "online"), ++polls) << "after " << wait;
  }
  EXPECT_EQ(live_.lock().state->backoff.at(1).failures, 8u);
  advance(300);
  tick();
  // A good answer removes the pilot's entry altogether, so a later failure starts again at 10 s.
  EXPECT_TRUE(live_.lock().state->backoff.empty());
  EXPECT_FALSE(presence(1).online);
  EXPECT_EQ(presence(1).error, "ESI 500 on /characters/1/online: boom") << "kept until a location is stored";
}

// While ESI is down its calls fail at once and send nothing, so the pilot isn't backed off: the
// first tick after the pause's wait asks again, and ESI's answer locates the pilot at once.
TEST_F(TrackerTest, WhileEsiIsDownThePilotIsPolledOnAndTheFirstTickAfterTheWaitAsksAgain) {
  // The outage is remembered for the whole process, so one noted by an earlier test would keep
  // this one from sending anything.
  core::esi_outage_forget();
  add_pilot(1);
  answer(1, "online", {json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503)});
  tick();
  // A 503 is retried within the call: one tick sends the same request four times before giving up.
  // The 500 of the test above is sent once per tick.
  EXPECT_EQ(asked(1, "online"), 4u);
  EXPECT_TRUE(presence(1).error.starts_with("ESI can't be reached right now")) << presence(1).error;
  EXPECT_TRUE(live_.lock().state->backoff.empty());
  // Five ticks bring the clock to 25 s after the failure, still inside the pause. The 6 s further
  // down make it 31 s, past its end.
  for (int i = 0; i < 5; ++i) {
    advance(5);
    tick();
  }
  EXPECT_EQ(asked(1, "online"), 4u) << "inside the wait nothing is sent";
  answer(1, "online", {online(true)});
  answer(1, "location", {in_space(HIGH_1)});
  answer(1, "ship", {ship(587)});
  advance(6);
  tick();
  EXPECT_EQ(asked(1, "online"), 5u);
  ASSERT_TRUE(presence(1).location);
  EXPECT_EQ(presence(1).location->system_id, HIGH_1);
}

TEST_F(TrackerTest, WithoutAClientThePilotWaitsWithTheLoginError) {
  add_pilot(1);
  {
    // A null value unsets the variable for this block, and without a contact no ESI client can be
    // made. The configuration is cached, so it is reloaded after the change and again once the
    // block has put the variable back.
    brelvix::testing::ScopedEnv no_contact("EVE_CONTACT", nullptr);
    core::config_reload();
    tick();
  }
  core::config_reload();
  EXPECT_EQ(presence(1).error, "Couldn't use this login.");
  // This counts as an ordinary failure and gets the first back-off step of 10 s.
  EXPECT_EQ(live_.lock().state->backoff.at(1).next, now() + 10);
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(TrackerTest, AJumpThroughAnExpiredLinkMakesAFreshOne) {
  add_pilot(1);
  domain::WhLink old;
  old.a = HIGH_1;
  old.b = C3;
  old.kind = "wormhole";
  // With the default life of 86400 s this link has 400 s left. The ticks come at 0, 395 and 405 s,
  // so it is still alive at the second and gone when the third sees the jump.
  old.first_seen = old.last_seen = now() - 86000;
  old.code = "D845";
  old.sig_a = "XYZ-999";
  ASSERT_TRUE(save_wh_link(core::app_db_path(), old));
  answer(1, "online", {online(true)});
  answer(1, "location", {in_space(HIGH_1), in_space(HIGH_1), in_space(C3)});
  answer(1, "ship", {ship(587)});
  tick();
  advance(395);
  tick();
  advance(10);
  tick();
  domain::WhLink fresh = live_.lock().state->links.at({HIGH_1, C3});
  EXPECT_EQ(fresh.first_seen, now()) << "the old one expired 5 s ago";
  // Code and signature must not carry over from the old link, whose hole no longer exists. No
  // signature is stored here that could fill them.
  EXPECT_EQ(fresh.code, "");
  EXPECT_EQ(fresh.sig_a, "");
  EXPECT_EQ(fresh.life, 86400);
  EXPECT_EQ(load_wh_links(core::app_db_path(), now()).at({HIGH_1, C3}), fresh);
}

TEST_F(TrackerTest, ATickWhileOneRunsDoesNothing) {
  add_pilot(1);
  FakeResponse slow = online(false);
  // The delay holds the first tick open long enough for the second to overlap it.
  slow.delay = std::chrono::milliseconds(300);
  answer(1, "online", {slow});
  std::thread first([this] { tick(); });
  while (fake_.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // The loop above has seen the first tick's request arrive, so that tick is still waiting for its
  // answer here. This one has to return without asking, which leaves one request in total.
  tick();
  first.join();
  EXPECT_EQ(asked(1, "online"), 1u);
}

}  // namespace
}  // namespace brelvix::app
