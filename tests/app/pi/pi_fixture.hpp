// What the planetary-industry app tests share: a fresh home with a contact, fake ESI and
// Fuzzwork the code points at (each its own fake, so the ESI log holds only ESI requests), a
// clock set to midday UTC of a new day for every test (so the process-wide price cache of one
// test is stale for the next), signed-in pilot fixtures and the shared fixture universe, whose
// Fertilizer chain (Microorganisms and Complex Organisms -> Bacteria and Proteins -> 5 Fertilizer
// an hour) and systems the tests use: Jita (the hub) - Perimeter - Niarja (0.5, two jumps), and
// Tama (0.3) next to Jita.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/clock.hpp"
#include "base/format.hpp"
#include "core/config.hpp"
#include "support/fake_fuzzwork.hpp"
#include "support/fake_service.hpp"
#include "support/fixture_universe.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {

using namespace testing::fixture;

// The scopes of a pilot whose colonies and skills the PI reads.
inline constexpr const char* PLANETS = "esi-planets.manage_planets.v1";
inline constexpr const char* SKILLS = "esi-skills.read_skills.v1";

inline bool holds(const std::string& html, const std::string& part) { return html.find(part) != std::string::npos; }

// Midday of 2026-08-18 UTC, one day later for each test.
inline std::chrono::system_clock::time_point next_pi_test_day() {
  static std::atomic<int64_t> tests{0};
  return std::chrono::system_clock::time_point(std::chrono::seconds(1787054400 + 86400 * tests++));
}

class PiTest : public ::testing::Test {
 protected:
  PiTest() { core::config_reload(); }
  ~PiTest() override { core::config_reload(); }

  static core::Character pilot(int64_t id, std::string name, std::vector<std::string> scopes, bool main = false,
                               bool needs_relogin = false) {
    core::Character signed_in = testing::signed_in_pilot(id, std::move(name), std::move(scopes));
    signed_in.main = main;
    signed_in.needs_relogin = needs_relogin;
    return signed_in;
  }

  std::filesystem::path universe_path() { return home_.data() / "universe.db"; }

  void universe() { ASSERT_TRUE(testing::install_fixture_universe(universe_path())); }

  void universe_sql(const std::string& sql) {
    SQLite::Database db(universe_path().string(), SQLite::OPEN_READWRITE);
    db.exec(sql);
  }

  // An ESI time text this many seconds from the test's now.
  std::string at(double seconds_from_now) {
    return base::format_utc_datetime(base::unix_seconds(clock_.now()) + seconds_from_now);
  }

  void esi_json(const std::string& path, const nlohmann::json& body, int status = 200) {
    esi_.on("GET", path, testing::json_answer(body.dump(), status));
  }

  testing::TempHome home_;
  testing::ScopedEnv contact_{"EVE_CONTACT", "pilot@example.com"};
  testing::FakeService fuzzwork_fake_;
  testing::FakeFuzzwork fuzzwork_{fuzzwork_fake_};
  testing::ScopedEnv fuzzwork_url_{"BRELVIX_FUZZWORK_URL", fuzzwork_fake_.base_url().c_str()};
  testing::FakeService esi_;
  testing::ScopedEnv esi_url_{"BRELVIX_ESI_URL", esi_.base_url().c_str()};
  base::ManualClock clock_{next_pi_test_day()};
  base::ScopedClock installed_clock_{clock_};
};

}  // namespace brelvix::app
