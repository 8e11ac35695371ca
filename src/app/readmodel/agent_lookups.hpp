// The NPC agents of the universe database: how many there are, the corporations and factions
// that own them, the level-4 agents with their systems, and the agent divisions. Each call
// opens its own read-only connection; failures give empty or absent answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace brelvix::app {

struct AgentOwner {
  std::string name;
  bool pirate = false;
  friend bool operator==(const AgentOwner&, const AgentOwner&) = default;
};

struct AgentOwners {
  std::unordered_map<int64_t, AgentOwner> corporations;
  std::unordered_map<int64_t, AgentOwner> factions;
};

struct Level4Agent {
  int64_t id = 0;
  std::string name;
  int32_t level = 0;
  std::string agent_type;
  std::string division;
  bool locator = false;
  int64_t corp_id = 0;
  std::string corp_name;
  int64_t faction_id = 0;
  std::string faction_name;
  bool pirate = false;
  int64_t station_id = 0;
  int64_t system_id = 0;
  std::string system_name;
  double security = 0;
};

std::optional<int64_t> count_agents();

// An owner is pirate when any of its agents is; factions of id 0 are left out.
AgentOwners agent_corps_and_factions();

// The basic, non-locator agents of level 4 whose system is known, in the database's order.
std::vector<Level4Agent> list_level4_agents();

// Each non-empty division once, in order.
std::vector<std::string> list_agent_divisions();

}  // namespace brelvix::app
