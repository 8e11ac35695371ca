// What the pilot pages' tests share: a loopback home (every outside service on one fake),
// a manual clock in August 2026, signed-in pilots written in clear, and the answers of a pilot
// whose every snapshot read succeeds. The snapshot cache is process-wide, so each test starts
// and ends with its pilots forgotten.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/pilot/pilot_snapshot.hpp"
#include "core/esi/required_skills.hpp"
#include "core/esi/universe_lookup.hpp"
#include "core/sde/universe_db.hpp"
#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/pilots/character.hpp"
#include "support/fake_service.hpp"
#include "support/fixture_universe.hpp"
#include "support/loopback_home.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"
#include "support/text_checks.hpp"

namespace brelvix::app {

// 2026-08-18T12:00:00Z
inline constexpr std::chrono::seconds PILOT_TEST_NOW{1787054400};
inline constexpr int64_t AVA = 90000001;
inline constexpr int64_t BO = 90000002;
inline constexpr int64_t CY = 90000003;
// A player-owned structure, where the full pilot keeps a jump clone.
inline constexpr int64_t PLAYER_STRUCTURE = 1030000000001;

inline std::string pilot_path(int64_t id, std::string_view suffix = "") {
  return "/characters/" + std::to_string(id) + std::string(suffix);
}

// An ESI type record requiring the skills in slot order.
inline nlohmann::json type_record_requiring(const std::vector<core::RequiredSkill>& skills) {
  static constexpr std::pair<int, int> SLOTS[] = {{182, 277}, {183, 278}, {184, 279}, {1285, 1286}, {1289, 1287}, {1290, 1288}};
  nlohmann::json attributes = nlohmann::json::array();
  for (size_t i = 0; i < skills.size() && i < std::size(SLOTS); ++i) {
    attributes.push_back({{"attribute_id", SLOTS[i].first}, {"value", static_cast<double>(skills[i].first)}});
    attributes.push_back({{"attribute_id", SLOTS[i].second}, {"value", static_cast<double>(skills[i].second)}});
  }
  return {{"dogma_attributes", attributes}, {"packaged_volume", 50000}};
}

using brelvix::testing::contains;
using brelvix::testing::occurrences;

class PilotTest : public ::testing::Test {
 protected:
  PilotTest() {
    forget_test_pilots();
  }
  ~PilotTest() override {
    forget_test_pilots();
  }

  static void forget_test_pilots() {
    for (int64_t id : {AVA, BO, CY}) forget_pilot_snapshot(id);
  }

  // Writes the pilots into the character file, tokens in clear.
  void sign_in(const std::vector<core::Character>& pilots) { testing::write_pilots(home_, pilots); }
  static core::Character pilot(int64_t id, std::string name, std::string account = "Main & Co") {
    return testing::signed_in_pilot(id, std::move(name), testing::all_sso_scopes(), std::move(account));
  }

  // /universe/names answers every id of the table it is asked about.
  void answer_names(std::map<int64_t, std::string> names) {
    fake_.on_request("POST", "/universe/names", [names](const testing::ReceivedRequest& request) {
      nlohmann::json asked = nlohmann::json::parse(request.body, nullptr, false);
      nlohmann::json out = nlohmann::json::array();
      if (asked.is_array()) {
        for (const auto& id : asked) {
          if (!id.is_number_integer()) continue;
          auto found = names.find(id.get<int64_t>());
          if (found != names.end()) out.push_back({{"id", found->first}, {"name", found->second}, {"category", "x"}});
        }
      }
      return testing::json_answer(out.dump());
    });
  }

  // A pilot docked in Jita's station in a Rifter, with two skills, a queue finishing in a day, a
  // jump clone in Amarr and one in a structure, and two implants.
  void answer_full_pilot(int64_t id) {
    fake_.on("GET", pilot_path(id), testing::json_answer(R"({"corporation_id":1000035,"alliance_id":99000001})"));
    fake_.on("GET", pilot_path(id, "/online"), testing::json_answer(R"({"online":true})"));
    fake_.on("GET", pilot_path(id, "/wallet"), testing::json_answer("1500000.5"));
    fake_.on("GET", pilot_path(id, "/location"),
             testing::json_answer(R"({"solar_system_id":30000142,"station_id":60003760})"));
    fake_.on("GET", "/universe/systems/30000142", testing::json_answer(R"({"name":"Jita","security_status":0.94})"));
    fake_.on("GET", pilot_path(id, "/ship"), testing::json_answer(R"({"ship_type_id":587,"ship_name":"Tiny <b>"})"));
    fake_.on("GET", pilot_path(id, "/mail/labels"), testing::json_answer(R"({"total_unread_count":3})"));
    fake_.on("GET", pilot_path(id, "/skills"), testing::json_answer(R"({"total_sp":5000000,"unallocated_sp":1234567,
        "skills":[{"skill_id":3302,"trained_skill_level":3,"skillpoints_in_skill":8000},
                  {"skill_id":3300,"trained_skill_level":4,"skillpoints_in_skill":45255}]})"));
    fake_.on("GET", pilot_path(id, "/attributes"), testing::json_answer(
        R"({"intelligence":20,"perception":27,"charisma":19,"willpower":21,"memory":17,"bonus_remaps":2})"));
    fake_.on("GET", pilot_path(id, "/skillqueue"),
             testing::json_answer(R"([{"skill_id":3300,"finished_level":5,"finish_date":"2026-08-19T12:00:00Z"}])"));
    fake_.on("GET", pilot_path(id, "/clones"), testing::json_answer(R"({"home_location":{"location_id":60003760},
        "jump_clones":[{"location_id":60008494,"implants":[9899,1.5,"x"]},
                       {"location_id":1030000000001,"name":"Keepstar"}]})"));
    fake_.on("GET", pilot_path(id, "/implants"), testing::json_answer("[9899,9941]"));
    answer_names({{1000035, "Caldari Navy"}, {99000001, "Test Alliance"},
                  {60003760, "Jita IV - Moon 4 - Caldari Navy Assembly Plant"},
                  {60008494, "Amarr VIII (Oris) - Emperor Family Academy"}, {587, "Rifter"}, {3300, "Gunnery"},
                  {3302, "Small Projectile Turret"}, {9899, "Ocular Filter - Basic"}, {9941, "Memory Augmentation - Basic"}});
  }

  static void install_universe() { ASSERT_TRUE(testing::install_fixture_universe(core::universe_db_path())); }

  static int64_t type_id_of(std::string_view name) {
    auto type = core::find_market_type_by_name(name);
    return type ? type->first : 0;
  }

  // Each hull's type record, by its name in the installed universe.
  void answer_hull_records(const std::vector<std::pair<std::string_view, std::vector<core::RequiredSkill>>>& hulls) {
    for (const auto& [name, skills] : hulls) {
      fake_.on("GET", "/universe/types/" + std::to_string(type_id_of(name)),
               testing::json_answer(type_record_requiring(skills).dump()));
    }
  }

  size_t pilot_reads(int64_t id) const { return fake_.count("GET", pilot_path(id, "/online")); }

  testing::LoopbackHome loopback_;
  testing::TempHome& home_ = loopback_.home;
  testing::FakeService& fake_ = loopback_.fake;
  base::ManualClock clock_{std::chrono::system_clock::time_point(PILOT_TEST_NOW)};
  base::ScopedClock installed_clock_{clock_};
};

}  // namespace brelvix::app
