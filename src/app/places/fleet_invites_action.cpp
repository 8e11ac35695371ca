/*
 * Works in two passes over the stored pilots. First each pilot is asked about itself through its
 * own login, which gives the planner its facts; then the planned boss's login posts the invites
 * one by one. Nothing is sent until the plan, the boss's grant and the boss's client are all in
 * hand.
 */
#include "app/places/fleet_invites_action.hpp"

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/places/pilot_grants.hpp"
#include "base/format.hpp"
#include "core/esi/client_builders.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/pilot/fleet_invites.hpp"
#include "domain/pilot/online_answer.hpp"

namespace brelvix::app {
namespace {

using domain::FleetPilot;

// A pilot that can't be asked counts as offline and in no fleet.
FleetPilot gather(const core::Character& character) {
  FleetPilot pilot;
  pilot.name = character.name;
  pilot.character_id = character.character_id;
  pilot.main = character.main;
  // Name, id and main flag are filled in by now, so the planner still sees a pilot who has to sign
  // in again.
  if (character.needs_relogin) return pilot;
  auto client = core::esi_client_for_character(character.character_id);
  if (!client) return pilot;
  auto online = client->get_json(fmt::format("/characters/{}/online", character.character_id));
  pilot.online = online && domain::read_pilot_online(*online, base::unix_now());
  if (!pilot.online) return pilot;
  // Not being in a fleet answers with an error.
  if (auto fleet = client->get_json(fmt::format("/characters/{}/fleet", character.character_id))) {
    domain::FleetMembership membership = domain::read_fleet_membership(*fleet);
    pilot.fleet_id = membership.fleet_id;
    pilot.fleet_boss_id = membership.fleet_boss_id;
  }
  return pilot;
}

}  // namespace

domain::PilotActionResult send_fleet_invites() {
  auto store = core::load_character_store();
  if (!store) return domain::PilotActionResult::failure("Couldn't open the character file.");
  std::vector<FleetPilot> pilots;
  for (const core::Character& character : store->list()) pilots.push_back(gather(character));
  auto plan = domain::plan_fleet_invites(pilots);
  if (!plan) return domain::PilotActionResult::failure(plan.error());

  // gather copies no scopes, so the stored record is fetched again for the grant test.
  std::optional<core::Character> boss = store->get(plan->boss.character_id);
  if (!boss || !pilot_may(*boss, FLEET_WRITE_SCOPE)) {
    return domain::PilotActionResult::access_needed(
        fmt::format("{} can send fleet invites after you grant it on EVE access.", plan->boss.name));
  }
  auto client = core::esi_client_for_character(boss->character_id);
  if (!client) return domain::PilotActionResult::failure(fmt::format("Couldn't send invites as {}.", plan->boss.name));

  std::vector<std::string> invited;
  std::vector<std::pair<std::string, std::string>> failures;
  // The plan's boss must have a fleet id here, since it is dereferenced without a test.
  const std::string members = fmt::format("/fleets/{}/members", *plan->boss.fleet_id);
  // A refused invite is noted with the text for its status and the loop goes on to the next pilot.
  for (const FleetPilot& invitee : plan->invitees) {
    auto sent = client->post_json(members, domain::fleet_invite_body(invitee.character_id));
    if (sent) {
      invited.push_back(invitee.name);
    } else {
      failures.emplace_back(invitee.name, domain::fleet_invite_error_text(sent.error().status));
    }
  }
  // The second field is false after one refusal among five invites, and true when there was no one
  // to invite.
  return {domain::fleet_invite_summary(*plan, invited, failures), failures.empty(), false};
}

}  // namespace brelvix::app
