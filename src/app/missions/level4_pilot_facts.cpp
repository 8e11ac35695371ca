#include "app/missions/level4_agents.hpp"

#include <algorithm>

#include "app/pilot/mission_hulls.hpp"
#include "app/pilot/pilot_snapshot.hpp"

namespace brelvix::app {
namespace {

// The level the game applies of the first skill of that exact name in the snapshot; 0 when the
// pilot lacks it.
int applied_level(const PilotSnapshot& snapshot, std::string_view skill) {
  auto found = std::ranges::find(snapshot.skills, skill, &SnapshotSkill::name);
  return found == snapshot.skills.end() ? 0 : found->applied_level;
}

}  // namespace

std::expected<Level4PilotFacts, std::string> level4_pilot_facts(int64_t character_id) {
  auto snapshot = pilot_snapshot(character_id);
  if (!snapshot) return std::unexpected(snapshot.error());
  // Standing, agents and hulls all rest on the skills: unread (ESI down, a login to renew),
  // there is nothing to judge.
  if (const SnapshotFailure* unread = snapshot->failure_of("/skills")) return std::unexpected(unread->error);
  HullCount hulls = mission_hull_count(*snapshot);
  return Level4PilotFacts{.online = snapshot->online,
                          .system_id = snapshot->system_id,
                          .home_location_id = snapshot->home_location_id,
                          .skills = {.connections = applied_level(*snapshot, "Connections"),
                                     .diplomacy = applied_level(*snapshot, "Diplomacy"),
                                     .criminal_connections = applied_level(*snapshot, "Criminal Connections")},
                          .can_fly = hulls.can_fly,
                          .hulls = hulls.hulls};
}

}  // namespace brelvix::app
