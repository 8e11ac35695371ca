// What the gank watch tests share: a home folder on a manual clock, one fake for ESI and
// zKillboard, the process-wide memories emptied as in a new process, and the toasts raised.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/gank/gank_ranking.hpp"
#include "app/gank/kill_store.hpp"
#include "app/gank/gank_store.hpp"
#include "app/gank/zkb_access.hpp"
#include "base/clock.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/settings.hpp"
#include "domain/gank/records_json.hpp"
#include "platform/toast.hpp"
#include "core/sde/universe_db.hpp"
#include "support/fake_service.hpp"
#include "support/fixture_universe.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app::testing {

using brelvix::testing::FakeResponse;
using brelvix::testing::json_answer;
using brelvix::testing::ReceivedRequest;
using Toast = std::pair<std::string, std::string>;
using nlohmann::json;
namespace fx = brelvix::testing::fixture;

// 2026-06-09T09:33:20Z
inline constexpr int64_t START = 1'781'000'000;
// The player's pilots and their corporation, and an NPC corporation.
inline constexpr int64_t AVA = 90000001;
inline constexpr int64_t BO = 90000002;
inline constexpr int64_t CY = 90000003;
inline constexpr int64_t OUR_CORP = 98000001;
// The ranking tests count on this id being taken for an NPC corporation, one whose contact list is
// never asked for.
inline constexpr int64_t NPC_CORP = 1000166;

// The base of the gank watch tests. Its members are built before the constructor's body, and the
// bodies of derived constructors come after that, so a derived fixture can already use the
// temporary home, the fake service and the manual clock. A member added here must keep to the
// order the others need.
class GankTest : public ::testing::Test {
 protected:
  // By now the environment variables point at the fake, so the configuration is reloaded to see
  // them. The back-off and the ranking caches live as long as the process, and would otherwise
  // carry over from an earlier test.
  GankTest() {
    core::config_reload();
    zkb_backoff_forget();
    gank_ranking_caches_forget();
    // The recorder holds `this`, and the lock lets a toast be raised on one thread while toasts()
    // empties the list on another.
    platform::install_toast_recorder([this](const std::string& title, const std::string& body) {
      std::lock_guard lock(toast_mutex_);
      toasts_.emplace_back(title, body);
    });
  }
  ~GankTest() override {
    // Taken out first, while the mutex and the list it writes to still exist.
    platform::install_toast_recorder(nullptr);
    zkb_backoff_forget();
    gank_ranking_caches_forget();
    core::config_reload();
  }

  // Takes fractions of a second. The clock moves by whole nanoseconds, so 899 becomes
  // 899'000'000'000.
  void advance(double seconds) {
    clock_.advance(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)));
  }
  double now() { return base::unix_now(); }
  // Counts back from the manual clock: at START, time_ago(600) is the text for 1'780'999'400.
  // After advance() the same argument gives a later time.
  std::string time_ago(double seconds) { return domain::iso_utc_from_secs(now() - seconds); }

  // A failed ASSERT in a helper leaves just the helper: the test is marked as failed but runs on.
  void store_cfg(const domain::Cfg& cfg) { ASSERT_TRUE(save_gank_cfg(cfg)); }
  // Replaces the stored state as a whole, unlike update_gank_state, which keeps the fields its
  // callback leaves alone.
  void store_state(const domain::State& state) {
    ASSERT_TRUE(core::pref_put(GANK_STATE_KEY, domain::serialize_gank_state(state)));
  }
  // Writes the row directly, past the serializer, so that a test can store text that is no valid
  // document.
  void store_text(std::string_view key, const std::string& text) {
    auto db = core::open_app_db(core::app_db_path());
    ASSERT_TRUE(db);
    SQLite::Statement insert(*db, "INSERT OR REPLACE INTO settings VALUES (?1, ?2)");
    insert.bind(1, std::string(key));
    insert.bind(2, text);
    insert.exec();
  }
  // Two layers: the outer one tells whether the read worked, the inner one whether there is a row.
  // A failed read also fails the test, so false isn't silently taken for "no row".
  bool state_written() {
    auto text = core::settings_get_text(core::app_db_path(), GANK_STATE_KEY);
    EXPECT_TRUE(text);
    return text && text->has_value();
  }
  domain::State stored_state() {
    auto state = load_gank_state();
    EXPECT_TRUE(state);
    return state.value_or(domain::State{});
  }
  // Garbage in a new file where the app database was: every open fails. The kept connection
  // holds the old file and its log, which a new file at the path doesn't share.
  void break_app_db() {
    std::filesystem::path db = core::app_db_path();
    // SQLite keeps its log and the log's index beside the database under these suffixes. Removing
    // a file that isn't there is no error.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + suffix);
    std::ofstream(db) << std::string(4096, 'x');
  }

  // The fixture universe, for the star map of the watched area.
  void install_universe() { ASSERT_TRUE(brelvix::testing::install_fixture_universe(core::universe_db_path())); }

  void add_pilots(const std::vector<core::Character>& pilots) { brelvix::testing::write_pilots(home_, pilots); }

  // ESI's answer to /characters/affiliation: the pilots it knows (every pilot with `others`),
  // in the order asked.
  void answer_affiliations(std::map<int64_t, domain::PilotAffiliation> known,
                           std::optional<domain::PilotAffiliation> others = std::nullopt) {
    // Both arguments are copied into the handler, which runs at a later request, when this
    // function has long returned.
    fake_.on_request("POST", "/characters/affiliation", [known, others](const ReceivedRequest& request) {
      json answer = json::array();
      for (const json& id : json::parse(request.body)) {
        auto found = known.find(id.get<int64_t>());
        // An unknown pilot is left out of the answer instead of being sent with zeros. That is how
        // a test plays a pilot ESI didn't confirm.
        if (found == known.end() && !others) continue;
        domain::PilotAffiliation groups = found == known.end() ? *others : found->second;
        json element = {{"character_id", id}, {"corporation_id", groups.corporation_id}};
        // An alliance id of 0 stands for none, and the field is then missing from the answer.
        if (groups.alliance_id > 0) element["alliance_id"] = groups.alliance_id;
        answer.push_back(element);
      }
      return json_answer(answer.dump());
    });
  }

  // Puts one kill straight into the store, with no request to the fake. The store must count it as
  // one inserted kill.
  void insert_gank(int64_t id, double seconds_ago, std::vector<domain::Attacker> attackers,
                   int64_t system = fx::JITA, double value = 1e7) {
    std::vector<domain::GankKill> kill = {{id, time_ago(seconds_ago), system, value, std::move(attackers)}};
    ASSERT_EQ(gank_insert_kills(kill), 1u);
  }

  // Hands over the toasts and empties the list under one lock, so a second call returns those
  // raised since the first.
  std::vector<Toast> toasts() {
    std::lock_guard lock(toast_mutex_);
    return std::exchange(toasts_, {});
  }

  brelvix::testing::TempHome home_;
  brelvix::testing::ScopedEnv contact_{"EVE_CONTACT", "pilot@example.com"};
  brelvix::testing::FakeService fake_;
  // These strings are members declared after the fake and before the variables below, which are
  // given pointers into them.
  std::string esi_base_ = fake_.base_url();
  std::string api_base_ = fake_.base_url() + "/api";
  std::string feed_base_ = fake_.base_url() + "/feed";
  brelvix::testing::ScopedEnv esi_url_{"BRELVIX_ESI_URL", esi_base_.c_str()};
  brelvix::testing::ScopedEnv api_url_{"BRELVIX_ZKB_API_URL", api_base_.c_str()};
  brelvix::testing::ScopedEnv feed_url_{"BRELVIX_ZKB_FEED_URL", feed_base_.c_str()};
  base::ManualClock clock_{std::chrono::system_clock::time_point(std::chrono::seconds(START))};
  // Declared after the clock it installs, so it is destroyed before that clock.
  base::ScopedClock installed_clock_{clock_};
  std::mutex toast_mutex_;
  std::vector<Toast> toasts_;
};

}  // namespace brelvix::app::testing
