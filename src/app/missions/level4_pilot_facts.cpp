#include "app/missions/level4_agents.hpp"

namespace brelvix::app {

// The pilots' snapshots (presence, home, skills) and their mission-hull counts come with the
// pilot pages; until those are in the program the roster says so for each pilot.
std::expected<Level4PilotFacts, std::string> level4_pilot_facts(int64_t) {
  return std::unexpected(std::string(LEVEL4_PILOT_FACTS_MISSING));
}

}  // namespace brelvix::app
