/*
 * Turns a button press into a single ESI post. Mode and place are checked first, then a pilot is
 * picked, then that pilot's grant is tested, and the client is built last, so a refused request
 * sends nothing to the game. Each way out carries a sentence for the user, and a missing grant is
 * told apart from a plain failure.
 */
#include "app/places/autopilot_action.hpp"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/live/live_state.hpp"
#include "app/places/pilot_grants.hpp"
#include "core/esi/client_builders.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/pilot/autopilot_route.hpp"

namespace brelvix::app {
namespace {

// An id held by a stored pilot wins without a look at who is online. Otherwise the domain rule
// picks a name, which is mapped back to the stored record; with no pilots stored there is none to
// find and the result is empty.
std::optional<core::Character> route_pilot(const std::vector<core::Character>& pilots, std::optional<int64_t> who) {
  auto chosen = std::ranges::find_if(pilots, [who](const core::Character& p) { return who && p.character_id == *who; });
  if (chosen != pilots.end()) return *chosen;
  std::unordered_set<int64_t> online = presence_snapshot();
  std::vector<domain::RoutePilotChoice> choices;
  for (const core::Character& pilot : pilots) choices.push_back({pilot.name, online.contains(pilot.character_id), pilot.main});
  std::string name = domain::default_route_pilot(choices);
  auto named = std::ranges::find_if(pilots, [&name](const core::Character& p) { return p.name == name; });
  if (named == pilots.end()) return std::nullopt;
  return *named;
}

}  // namespace

domain::PilotActionResult set_autopilot_route(int64_t location_id, std::string_view mode, std::optional<int64_t> who) {
  auto query = domain::autopilot_waypoint_query(location_id, mode);
  if (!query) return domain::PilotActionResult::failure(query.error());
  auto store = core::load_character_store();
  if (!store) return domain::PilotActionResult::failure("Couldn't open the character file.");
  std::optional<core::Character> pilot = route_pilot(store->list(), who);
  if (!pilot) return domain::PilotActionResult::failure("No character to set the route on.");
  // A default pilot without the grant isn't swapped for another that has it: the answer names the
  // one chosen.
  if (!pilot_may(*pilot, WAYPOINT_WRITE_SCOPE)) {
    return domain::PilotActionResult::access_needed(
        fmt::format("{} can set a destination after you grant it on EVE access.", pilot->name));
  }
  auto client = core::esi_client_for_character(pilot->character_id);
  if (!client) return domain::PilotActionResult::failure(fmt::format("Couldn't use {}'s login.", pilot->name));
  auto posted = client->post_json("/ui/autopilot/waypoint", nlohmann::json::object(), *query);
  if (!posted) return domain::PilotActionResult::failure(fmt::format("Couldn't set the route: {}", posted.error().display_text()));
  return domain::PilotActionResult::success(fmt::format(
      "{} in {}'s client.", mode == domain::DESTINATION_MODE ? "Destination set" : "Waypoint added", pilot->name));
}

}  // namespace brelvix::app
