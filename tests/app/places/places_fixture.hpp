// The places' and game actions' tests: a fresh home, one fake for ESI, a manual clock, pilots
// written signed in, and presence set in the live state as the tracker would.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/live/live_state.hpp"
#include "base/clock.hpp"
#include "core/config.hpp"
#include "support/fake_service.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"
#include "support/text_checks.hpp"

namespace brelvix::app {

inline constexpr int64_t AVA = 90000001;
inline constexpr int64_t BO = 90000002;
inline constexpr int64_t CY = 90000003;

inline std::string pilot_path(int64_t id, std::string_view suffix = "") {
  return "/characters/" + std::to_string(id) + std::string(suffix);
}

using brelvix::testing::contains;

class PlacesTest : public ::testing::Test {
 protected:
  PlacesTest() { core::config_reload(); }
  ~PlacesTest() override {
    process_live_state().lock().state.reset();
    core::config_reload();
  }

  static core::Character pilot(int64_t id, std::string name, bool main = false, std::string account = "") {
    core::Character pilot = testing::signed_in_pilot(id, std::move(name), testing::all_sso_scopes(), std::move(account));
    pilot.main = main;
    return pilot;
  }
  void sign_in(const std::vector<core::Character>& pilots) { testing::write_pilots(home_, pilots); }

  // The tracker's last word on the pilot.
  static void set_presence(int64_t id, bool online, int64_t system_id = 0) {
    auto live = process_live_state().lock();
    if (!live.state) live.state.emplace();
    PilotPresence& presence = live.state->presence[id];
    presence.online = online;
    if (system_id > 0) presence.location = PilotLocation{.system_id = system_id};
  }

  testing::TempHome home_;
  testing::ScopedEnv contact_{"EVE_CONTACT", "pilot@example.com"};
  testing::FakeService esi_;
  testing::ScopedEnv esi_url_{"BRELVIX_ESI_URL", esi_.base_url().c_str()};
  base::ManualClock clock_{std::chrono::system_clock::time_point(std::chrono::seconds(1787054400))};
  base::ScopedClock installed_clock_{clock_};
};

}  // namespace brelvix::app
