// The notifier against a fake ESI: what it toasts once, what it keeps in its state file, and
// the killmail hashes it never sends.
#include "app/alerts/notifier.hpp"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/clock.hpp"
#include "core/config.hpp"
#include "platform/toast.hpp"
#include "support/fake_service.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

using brelvix::testing::json_answer;
using Toast = std::pair<std::string, std::string>;

// Runs the alert step against a fake ESI under a manual clock, then compares the toasts a recorder
// catches with the alert keys left in notify_state.json. The fixture gives both pilots a running
// skill queue and no losses or orders, so a test only replaces the answers it is about. Each run
// is judged against what the run before it stored, so the order of the steps is part of what a
// test says.
constexpr int64_t AVA = 2112000001;
constexpr int64_t BO = 2112000002;

// The id in hex, padded to 40 digits: 11 becomes 39 zeros and a b. Different ids thus get
// different hashes, all of the length a killmail hash has.
std::string hash_of(int64_t id) { return fmt::format("{:040x}", id); }

class NotifierTest : public ::testing::Test {
 protected:
  NotifierTest() {
    // The members are built before this body runs, so the config is read again with the contact
    // and the fake ESI's address already in the environment.
    core::config_reload();
    brelvix::testing::write_pilots(home_, {brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes()),
                                           brelvix::testing::signed_in_pilot(BO, "Bo", brelvix::testing::all_sso_scopes())});
    // The recorder holds this, so the destructor has to take it out before toasts_ and lock_ are
    // gone.
    platform::install_toast_recorder([this](const std::string& title, const std::string& body) {
      std::lock_guard held(lock_);
      toasts_.emplace_back(title, body);
    });
    for (int64_t pilot : {AVA, BO}) {
      // This finish date is three weeks after the manual clock's time, so the queue counts as
      // training and raises no alert.
      queue(pilot, R"([{"skill_id":3300,"finish_date":"2026-07-01T00:00:00Z"}])");
      fake_.on("GET", fmt::format("/characters/{}/killmails/recent", pilot), json_answer("[]"));
      fake_.on("GET", fmt::format("/characters/{}/orders", pilot), json_answer("[]"));
    }
  }
  ~NotifierTest() override {
    platform::install_toast_recorder(nullptr);
    core::config_reload();
  }

  void queue(int64_t pilot, const char* answer, int status = 200) {
    fake_.on("GET", fmt::format("/characters/{}/skillqueue", pilot), json_answer(answer, status));
  }
  // Makes the pilot the victim of each killmail, which is what turns it into a loss. The recent
  // list is replaced as a whole, so ids from an earlier call have to be passed again to stay in
  // it.
  void loss(int64_t pilot, std::vector<int64_t> ids) {
    nlohmann::json recent = nlohmann::json::array();
    for (int64_t id : ids) {
      recent.push_back({{"killmail_id", id}, {"killmail_hash", hash_of(id)}});
      fake_.on("GET", fmt::format("/killmails/{}/{}", id, hash_of(id)),
               json_answer(fmt::format(R"({{"killmail_id":{},"victim":{{"character_id":{}}}}})", id, pilot)));
    }
    fake_.on("GET", fmt::format("/characters/{}/killmails/recent", pilot), json_answer(recent.dump()));
  }
  // Empties the list as it returns it, so the next check sees only toasts raised since this call.
  std::vector<Toast> toasts() {
    std::lock_guard held(lock_);
    return std::exchange(toasts_, {});
  }
  std::filesystem::path state_file() { return home_.data() / "notify_state.json"; }
  // Parses without exceptions: a missing or broken file gives a discarded value, which fails the
  // test's comparison instead of throwing.
  nlohmann::json stored() {
    std::ifstream file(state_file());
    std::stringstream text;
    text << file.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
  }

  brelvix::testing::TempHome home_;
  brelvix::testing::FakeService fake_;
  brelvix::testing::ScopedEnv contact_{"EVE_CONTACT", "pilot@example.com"};
  // Needs the fake server's address, so it has to be declared after fake_.
  brelvix::testing::ScopedEnv esi_{"BRELVIX_ESI_URL", fake_.base_url().c_str()};
  base::ManualClock clock_{std::chrono::system_clock::time_point(std::chrono::seconds(1'781'000'000))};
  base::ScopedClock installed_{clock_};
  std::mutex lock_;
  std::vector<Toast> toasts_;
};

TEST_F(NotifierTest, AFirstRunRecordsSilentlyAndLaterRunsToastWhatAppeared) {
  queue(AVA, "[]");
  notify_alerts_step();
  EXPECT_TRUE(toasts().empty());
  nlohmann::json state = stored();
  // A key is the kind of alert and the pilot's id. Bo's queue is still training and adds none.
  EXPECT_EQ(state["active"], nlohmann::json::array({"queue-empty:2112000001"}));
  // The clock's 1,781,000,000 seconds are 2026-06-09 10:13:20 UTC.
  EXPECT_EQ(state["checked"], "2026-06-09");

  queue(BO, R"([{"skill_id":3300}])");
  notify_alerts_step();
  EXPECT_EQ(toasts(), (std::vector<Toast>{{"Bo: skill queue paused", "Training has stopped."}}));
  notify_alerts_step();
  EXPECT_TRUE(toasts().empty()) << "once when it appears";

  // This run finds Bo training and drops the paused alert from the active ones, which is why the
  // next pause counts as new.
  queue(BO, R"([{"skill_id":3300,"finish_date":"2026-07-01T00:00:00Z"}])");
  notify_alerts_step();
  queue(BO, R"([{"skill_id":3300}])");
  notify_alerts_step();
  EXPECT_EQ(toasts().size(), 1u) << "gone for a run and back: toasted again";
}

// ESI keeps the skills that finished while the pilot was away, with their past finish dates,
// until the pilot logs in again: a queue of nothing but those has run out.
TEST_F(NotifierTest, AQueueWhoseSkillsAllFinishedIsEmpty) {
  struct Case {
    const char* what;
    const char* queue;
    const char* want;  // the queue alert recorded for Ava, if any
  };
  // The second skill of the first case finishes at 10:13:20, exactly the clock's time: a finish
  // date equal to now already counts as finished.
  const Case cases[] = {
      {"all finished", R"([{"skill_id":3300,"finish_date":"2026-06-07T08:00:00Z"},
                           {"skill_id":3301,"finish_date":"2026-06-09T10:13:20Z"}])", "queue-empty:2112000001"},
      {"some finished, some to come", R"([{"skill_id":3300,"finish_date":"2026-06-08T20:00:00Z"},
                                          {"skill_id":3301,"finish_date":"2026-07-01T00:00:00Z"}])", nullptr},
      {"none with a finish date", R"([{"skill_id":3300},{"skill_id":3301}])", "queue-paused:2112000001"},
      {"empty", "[]", "queue-empty:2112000001"},
  };
  for (const Case& c : cases) {
    queue(AVA, c.queue);
    notify_alerts_step();
    nlohmann::json state = stored();
    std::vector<std::string> recorded;
    for (const auto& key : state["active"]) {
      if (key.get<std::string>().starts_with("queue-")) recorded.push_back(key.get<std::string>());
    }
    EXPECT_EQ(recorded, c.want ? std::vector<std::string>{c.want} : std::vector<std::string>{}) << c.what;
  }
}

TEST_F(NotifierTest, ThreeLossesMakeOneToastAndABadHashIsNeverSent) {
  notify_alerts_step();
  loss(AVA, {11, 12, 13, 14});
  notify_alerts_step();
  // Four losses appear in one run, yet the body joins only three lines.
  EXPECT_EQ(toasts(), (std::vector<Toast>{{"Ava: ship lost",
                                           "Check the Alerts tab. · Check the Alerts tab. · Check the Alerts tab."}}));
  // Put into a request path, this hash would change which path is asked for.
  fake_.on("GET", fmt::format("/characters/{}/killmails/recent", BO),
           json_answer(R"([{"killmail_id":15,"killmail_hash":"../x"}])"));
  // Forgets the requests of the earlier runs, so the loop below looks only at the run that saw the
  // bad hash.
  fake_.clear_requests();
  notify_alerts_step();
  for (const auto& request : fake_.requests()) EXPECT_FALSE(request.path.starts_with("/killmails/15")) << request.path;
}

TEST_F(NotifierTest, ADocumentThatIsNoObjectIsReplacedAndAnUncheckedPilotIsNotToasted) {
  { std::ofstream(state_file()) << "[]"; }
  queue(AVA, "[]");
  queue(BO, "{}", 500);
  notify_alerts_step();
  // The state file existed, though its content was no object, so this isn't a silent first run.
  // Bo's queue answered 500, so nothing is said about it.
  EXPECT_EQ(toasts(), (std::vector<Toast>{{"Ava: skill queue empty", "Nothing is training."}}));
  EXPECT_TRUE(stored().is_object());
  notify_alerts_step();
  EXPECT_TRUE(toasts().empty()) << "the fresh object keeps what was active";
}

}  // namespace
}  // namespace brelvix::app
