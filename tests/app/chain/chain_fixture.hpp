// What the chain action tests share: a home folder, a manual clock, a small star map that
// can be taken away, a live state of their own and the toasts raised.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "app/live/chain_sources.hpp"
#include "app/live/wh_link_store.hpp"
#include "base/clock.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "domain/chain/map_fixture.hpp"
#include "platform/toast.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app::testing {

// Builds the world the chain tests act in: a temporary home with its database, a clock that moves
// only when told, six systems and a recorder for toasts. The code under test gets all of it
// through sources_, which joins the database path, a callback for the star map and the live state.
// Tests write with save(), run an action, then compare the database through stored() with the copy
// in memory through live_links().
inline constexpr int64_t JITA = 30000142;
inline constexpr int64_t PERIMETER = 30000144;
inline constexpr int64_t AMAMAKE = 30002537;  // low-sec
inline constexpr int64_t C3 = 31000880;       // J160650
inline constexpr int64_t C5 = 31001881;       // J135100
inline constexpr int64_t THERA = 31000005;

using Toast = std::pair<std::string, std::string>;

class ChainTest : public ::testing::Test {
 protected:
  ChainTest() {
    core::config_reload();
    auto map = std::make_shared<domain::StarMap>();
    domain::testing::add_system(*map, JITA, 0.95, std::nullopt, "Jita");
    domain::testing::add_system(*map, PERIMETER, 0.9, std::nullopt, "Perimeter");
    domain::testing::add_system(*map, AMAMAKE, 0.4, std::nullopt, "Amamake");
    domain::testing::add_system(*map, C3, -1, 3, "J160650");
    domain::testing::add_system(*map, C5, -1, 5, "J135100");
    domain::testing::add_system(*map, THERA, -1, 12, "Thera");
    // The only gate. Every other connection has to come from a link the test saves.
    domain::testing::add_gate(*map, JITA, PERIMETER);
    map->wh_types["B274"] = {"B274", 30579, 7, 1440, 2e9, 3e8};
    map->wh_types["D845"] = {"D845", 30583, 7, 1440, 5e9, 3e8};
    map->wh_types["K162"] = {"K162", 30831, std::nullopt, 960, {}, {}};
    map_ = map;
    // The callback looks at map_loaded_ and map_ each time it is called, so a test can take the
    // map away or swap in another one midway.
    sources_ = {core::app_db_path(), [this] { return map_loaded_ ? map_ : nullptr; }, &live_};
    // Reads the database path out of sources_, so it has to come after the line above.
    live_.ensure(sources_.app_db);
    platform::install_toast_recorder([this](const std::string& title, const std::string& body) {
      std::lock_guard lock(toast_mutex_);
      toasts_.emplace_back(title, body);
    });
  }
  ~ChainTest() override {
    // The recorder holds this and must be gone before the toast members are destroyed.
    platform::install_toast_recorder(nullptr);
    core::config_reload();
  }

  double now() { return base::unix_now(); }
  void advance(double s) { clock_.advance(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(s))); }

  // A link that lasts the day, seen now.
  domain::WhLink link(int64_t one, int64_t other) {
    domain::WhLink made = domain::testing::link(one, other, now());
    return made;
  }
  // Gets only the database path, not the live state. A failed assertion leaves this helper, but
  // the test that called it goes on.
  void save(const domain::WhLink& link) { ASSERT_TRUE(save_wh_link(sources_.app_db, link)); }
  // Loading takes the time, and links past their life are left out. Keys hold the smaller system
  // id first, as in {JITA, C3}.
  domain::LinkMap stored() { return load_wh_links(sources_.app_db, now()); }
  domain::LinkMap live_links() { return live_.lock().state->links; }
  std::vector<Toast> toasts() {
    std::lock_guard lock(toast_mutex_);
    return std::exchange(toasts_, {});
  }
  // A connection of its own, with which a test can add triggers behind the actions' back.
  SQLite::Database raw_db() { return SQLite::Database(sources_.app_db.string(), SQLite::OPEN_READWRITE); }

  brelvix::testing::TempHome home_;
  base::ManualClock clock_{std::chrono::system_clock::time_point(std::chrono::seconds(1'781'000'000))};
  base::ScopedClock installed_clock_{clock_};
  std::shared_ptr<const domain::StarMap> map_;
  bool map_loaded_ = true;
  // sources_ keeps a pointer to this, so the two have to live equally long.
  LiveStateHolder live_;
  ChainSources sources_;
  std::mutex toast_mutex_;
  std::vector<Toast> toasts_;
};

}  // namespace brelvix::app::testing
