// Turns the wiki text of one EVE University mission page into a guide: the details box, the
// factions, the blitz notes and the page's pockets with their NPC tables. Pure; a page without
// the expected templates gives a guide with empty parts. The wiki client calls it, the mission
// screen draws the result.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/missions/mission_title.hpp"

namespace brelvix::domain {

struct NpcRow {
  std::string name;
  std::string cell2;
  std::string cell3;  // shown before the name
  std::string ewar;
  std::string trigger;
  std::string note;  // the row's note and cargo parameters
  bool point = false;  // the ship warp scrambles
  bool operator==(const NpcRow&) const = default;
};

struct NpcGroup {
  std::string title;
  std::vector<NpcRow> rows;

  // The rows in the order to deal with them, each with its advice line (possibly empty):
  // tacklers first, then other electronic warfare, plain ships, sentries, mission triggers.
  // Built with the rest of the advice in mission_advice.cpp.
  std::vector<std::pair<NpcRow, std::string>> ewar_advice() const;
};

struct MissionPocket {
  std::string name;
  std::vector<std::string> notes;  // bullet lines start with "• "
  std::vector<NpcGroup> groups;
  uint64_t depth = 1;  // the heading's "=" count
};

struct MissionGuide {
  std::string title;  // as the caller passed it
  std::vector<std::string> factions;
  std::vector<std::string> blitz;
  std::vector<MissionPocket> pockets;
  std::optional<MissionSearchHit> identity;
  std::map<std::string, std::string> details;  // Missiondetails key -> values joined by "; "

  // The pockets that hold at least one NPC group, in order.
  std::vector<std::reference_wrapper<const MissionPocket>> collect_npc_groups() const;
};

struct MissionDetailLabel {
  std::string_view key;  // the Missiondetails parameter
  std::string_view label;  // what the guide shows
};

inline constexpr std::array<MissionDetailLabel, 11> MISSION_DETAIL_LABELS = {{
    {"Objective", "Objective"},
    {"Type", "Type"},
    {"DamageToResist", "They deal (tank)"},
    {"DamageToDeal", "They're weak to (shoot)"},
    {"WebPoint", "Webs and scrams"},
    {"EWAR", "EWAR"},
    {"ShipSizeLimit", "Ship size limit"},
    {"ShipSuggestion", "Suggested ships"},
    {"StandingLoss", "Standing loss"},
    {"Rewards", "Rewards"},
    {"Extra", "Also"},
}};

MissionGuide parse_mission_guide(std::string_view title, std::string_view wikitext);

}  // namespace brelvix::domain
