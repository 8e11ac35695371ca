// What the mission helper's tests share: a fresh home with a contact, a fake wiki the client
// points at, a test clock on a fixed day, and wiki pages written for the tests.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/clock.hpp"
#include "core/config.hpp"
#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {

// 2026-12-21T12:00:00Z.
inline constexpr std::chrono::seconds TEST_DAY{1'797'854'400};

inline constexpr std::string_view BLOCKADE_PAGE = R"({{Missiondetails
|name=The Blockade
|Faction=Guristas
|Objective=Kill the [[Commander|commander]]
|DamageToResist=Kinetic, Thermal
|DamageToDeal=Kinetic
|Rewards=1,000,000 ISK
|Rewards2=500 LP
}}
{{NPCTableHead|Initial group}}
{{NPCTableRow|Pithi Despoiler|2|Frigate}}
{{NPCTableRow|Pithi Arrogator|1|Frigate|ewar=Warp Disruptor|point=Yes}}
{{NPCTableRow|Dire Pithi Wrecker|1|Battleship|trigger=Spawns the second wave}}
|}
== Blitz ==
* Kill the {{sh|Dire Pithi Wrecker}} & warp out.
== Pocket 1 ==
Warp in at 20 km.
{{NPCTableHead|Guards & co}}
{{NPCTableRow|Sentry|3|Tower|ewar=Stasis Webifier}}
|}
)";

class MissionsTest : public ::testing::Test {
 protected:
  MissionsTest() { core::config_reload(); }
  ~MissionsTest() override { core::config_reload(); }

  static bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

  testing::TempHome home_;
  testing::ScopedEnv contact_{"EVE_CONTACT", "pilot@example.com"};
  testing::FakeService wiki_;
  testing::ScopedEnv wiki_url_{"BRELVIX_WIKI_URL", wiki_.base_url().c_str()};
  base::ManualClock clock_{std::chrono::system_clock::time_point(TEST_DAY)};
  base::ScopedClock installed_clock_{clock_};
};

}  // namespace brelvix::app
