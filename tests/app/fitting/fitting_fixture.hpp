// What the fittings screen's tests share: a loopback home (every outside service on one fake)
// with the fixture universe (its Rifter, the afterburner and its Tech II version, the skills),
// a manual clock, and neither ESI nor zKillboard waited for.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/gank/zkb_access.hpp"
#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/esi/esi_outage.hpp"
#include "core/sde/universe_db.hpp"
#include "support/fake_fuzzwork.hpp"
#include "support/fake_service.hpp"
#include "support/fixture_universe.hpp"
#include "support/loopback_home.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app::testing {

using brelvix::testing::FakeResponse;
using brelvix::testing::json_answer;
namespace fx = brelvix::testing::fixture;

constexpr int64_t AVA = 90000001;
constexpr int64_t BO = 90000002;

inline constexpr const char* RIFTER_FIT = R"([Rifter, Tackle]
Damage Control I

1MN Afterburner I

125mm Gatling AutoCannon I
125mm Gatling AutoCannon I)";

class FittingTest : public ::testing::Test {
 protected:
  FittingTest() {
    EXPECT_TRUE(brelvix::testing::install_fixture_universe(core::universe_db_path()));
    // A test program run by hand runs every test in one process.
    core::esi_outage_forget();
    zkb_backoff_forget();
  }

  void add_pilots(const std::vector<core::Character>& pilots) { brelvix::testing::write_pilots(home_, pilots); }
  void skills_of(int64_t pilot, nlohmann::json skills) {
    fake_.on("GET", "/characters/" + std::to_string(pilot) + "/skills",
             json_answer(nlohmann::json{{"skills", std::move(skills)}, {"total_sp", 1}}.dump()));
  }

  brelvix::testing::LoopbackHome loopback_;
  brelvix::testing::TempHome& home_ = loopback_.home;
  brelvix::testing::FakeService& fake_ = loopback_.fake;
  brelvix::testing::FakeFuzzwork fuzzwork_{fake_};
  base::ManualClock clock_{std::chrono::system_clock::time_point(std::chrono::seconds(1'900'000'000))};
  base::ScopedClock installed_clock_{clock_};
};

}  // namespace brelvix::app::testing
