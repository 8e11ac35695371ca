// The roster of the Level 4 tab: for every signed-in pilot, whether its standings are good
// enough for level-4 agents and how close it is, and for those that are, where their agents are
// measured from. Reads the character store, each pilot's standings from ESI, the agents'
// owners from the universe database and the tracker's presence; runs on the blocking pool.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pilots/character.hpp"
#include "domain/missions/agent_standing.hpp"
#include "domain/missions/pilot_standings.hpp"

namespace brelvix::app {

// What the finder reads of one pilot besides its standings: the pilot snapshot's presence,
// home and social skills, and how many of the mission hulls it can fly.
struct Level4PilotFacts {
  bool online = false;
  int64_t system_id = 0;
  int64_t home_location_id = 0;
  domain::SocialSkills skills;
  uint32_t can_fly = 0;
  uint32_t hulls = 0;
};

// The pilot's facts, or the sentence that says why they can't be read.
using Level4PilotReader = std::function<std::expected<Level4PilotFacts, std::string>(int64_t character_id)>;

struct RosterRow {
  int64_t character_id = 0;
  std::string name;
  std::string failure;  // when the pilot's facts failed: shown across the four data columns
  std::string can_get;  // "Yes", "No" or "—"
  std::string best_standing;
  std::string how_close;
  uint32_t can_fly = 0;
  uint32_t hulls = 0;
  bool qualified = false;
};

struct QualifiedPilot {
  int64_t character_id = 0;
  std::string name;
  std::string_view origin_kind;  // "home", "location", "tracker"; empty when there is none
  int64_t origin_system = 0;
  domain::PilotStandings standings;
  domain::SocialSkills skills;
};

struct Level4Roster {
  std::vector<RosterRow> rows;
  std::vector<QualifiedPilot> qualified;  // in roster order
};

inline constexpr int64_t NPC_STATION_MIN_ID = 60000000;
inline constexpr int64_t NPC_STATION_MAX_ID = 69999999;

Level4Roster build_level4_roster(const std::vector<core::Character>& pilots, const Level4PilotReader& read_pilot);

}  // namespace brelvix::app
