// The standings reader over any JSON, and the assessments over what it read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "domain/missions/agent_standing.hpp"
#include "domain/missions/pilot_standings.hpp"

// Pools the corporation and faction standings read from the input for one level 4 assessment, then
// assesses each agent standing alone and traps if one comes out both takeable and blocked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brelvix::domain;
  // Text that fails to parse still goes to the reader, as a discarded value.
  auto body = nlohmann::json::parse(data, data + size, nullptr, false);
  PilotStandings standings = read_pilot_standings(body);
  std::vector<StandingSource> sources;
  for (const auto& [id, standing] : standings.corporations) sources.push_back({std::to_string(id), standing, id % 2 == 0});
  for (const auto& [id, standing] : standings.factions) sources.push_back({std::to_string(id), standing, false});
  // The input length sets the first skill, from -1 (size 7) to 5 (size 13); the cast comes first
  // so the subtraction is signed.
  SocialSkills skills{static_cast<int>(size % 7) - 1, 3, 9};
  assess_level4_standing(sources, skills, LEVEL4_REQUIRED_STANDING);
  for (const auto& [id, standing] : standings.agents) {
    auto access = assess_agent_access(standing, std::nullopt, std::nullopt, false, skills, LEVEL4_REQUIRED_STANDING);
    if (access.can_take && access.blocked) __builtin_trap();
  }
  return 0;
}
