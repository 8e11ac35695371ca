// A pilot's NPC standings as ESI's `/characters/{id}/standings` answers them, read leniently
// into three maps: towards agents, corporations and factions. The level-4 agent finder judges
// them with agent_standing.hpp.
#pragma once

#include <cstdint>
#include <map>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

struct PilotStandings {
  std::map<int64_t, double> agents;
  std::map<int64_t, double> corporations;
  std::map<int64_t, double> factions;
  bool operator==(const PilotStandings&) const = default;
};

// Elements of another `from_type`, or none, are passed over; a later element of the same id
// replaces an earlier one; a body that is no array gives empty maps.
PilotStandings read_pilot_standings(const nlohmann::json& body);

}  // namespace brelvix::domain
