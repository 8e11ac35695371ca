/*
 * Builds the query that sets a waypoint and picks the pilot to use when none was chosen; the two
 * functions are independent and keep no state.
 */
#include "domain/pilot/autopilot_route.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

namespace brelvix::domain {

std::expected<base::QueryPairs, std::string> autopilot_waypoint_query(int64_t location_id, std::string_view mode) {
  if (mode != DESTINATION_MODE && mode != WAYPOINT_MODE) return std::unexpected(fmt::format("unknown mode {}", mode));
  return base::QueryPairs{{"destination_id", std::to_string(location_id)},
                          {"add_to_beginning", "false"},
                          {"clear_other_waypoints", mode == DESTINATION_MODE ? "true" : "false"}};
}

std::string default_route_pilot(std::span<const RoutePilotChoice> pilots) {
  // Pointers into `pilots`, kept in its order, so `front()` is the earliest candidate.
  std::vector<const RoutePilotChoice*> candidates;
  for (const RoutePilotChoice& pilot : pilots) {
    if (pilot.online) candidates.push_back(&pilot);
  }
  if (candidates.empty()) {
    for (const RoutePilotChoice& pilot : pilots) candidates.push_back(&pilot);
  }
  if (candidates.empty()) return {};
  // With A offline and main, B and C online, B is returned: A was never a candidate.
  auto main = std::ranges::find_if(candidates, [](const RoutePilotChoice* pilot) { return pilot->main; });
  return (main == candidates.end() ? candidates.front() : *main)->name;
}

}  // namespace brelvix::domain
