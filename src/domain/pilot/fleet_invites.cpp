/*
 * Turns what ESI says of each pilot's fleet into an invitation plan, and the outcome into text for
 * the player. The ids from read_fleet_membership belong in each FleetPilot before
 * plan_fleet_invites runs, since the boss is chosen and the other pilots are sorted by them.
 * fleet_invite_body and fleet_invite_error_text serve a single invitation, while
 * fleet_invite_summary takes the plan together with the names and error texts gathered. No state
 * is kept between the calls.
 */
#include "domain/pilot/fleet_invites.hpp"

#include <algorithm>
#include <tuple>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

bool in_fleet_of(const FleetPilot& pilot, const FleetPilot& boss) {
  // Two empty optionals compare equal, so without the first test pilots in no fleet would count as
  // being together.
  return pilot.fleet_id && pilot.fleet_id == boss.fleet_id;
}

bool is_boss(const FleetPilot& pilot) {
  return pilot.fleet_id && pilot.fleet_boss_id && *pilot.fleet_boss_id == pilot.character_id;
}

bool is_own_pilot(std::span<const FleetPilot> pilots, int64_t character_id) {
  return std::ranges::any_of(pilots, [character_id](const FleetPilot& p) { return p.character_id == character_id; });
}

std::string names_of(const std::vector<FleetPilot>& pilots) {
  std::vector<std::string_view> names;
  for (const FleetPilot& pilot : pilots) names.push_back(pilot.name);
  return fmt::format("{}", fmt::join(names, ", "));
}

// The main pilot's fleet first, then the one holding more of the player's pilots; the later
// boss among equals.
const FleetPilot* choose_boss(std::span<const FleetPilot> pilots) {
  const FleetPilot* chosen = nullptr;
  std::tuple<bool, size_t> best{};
  for (const FleetPilot& pilot : pilots) {
    if (!is_boss(pilot)) continue;
    size_t members = static_cast<size_t>(
        std::ranges::count_if(pilots, [&pilot](const FleetPilot& other) { return in_fleet_of(other, pilot); }));
    std::tuple<bool, size_t> key{pilot.main, members};
    // Tuples compare left to right, so a main boss with 1 member beats another with 5. `>=` gives
    // a tie to the later boss: at 3 members each, the second replaces the first.
    if (!chosen || key >= best) {
      chosen = &pilot;
      best = key;
    }
  }
  return chosen;
}

}  // namespace

FleetMembership read_fleet_membership(const nlohmann::json& answer) {
  return {json_integer(answer, "fleet_id"), json_integer(answer, "fleet_boss_id")};
}

std::expected<FleetInvitePlan, std::string> plan_fleet_invites(std::span<const FleetPilot> pilots) {
  const FleetPilot* boss = choose_boss(pilots);
  if (!boss) {
    for (const FleetPilot& pilot : pilots) {
      // Only a boss id that matches none of the given pilots proves that a stranger leads the
      // fleet.
      if (pilot.fleet_id && pilot.fleet_boss_id && !is_own_pilot(pilots, *pilot.fleet_boss_id)) {
        return std::unexpected(fmt::format(
            "{} is in a fleet someone else is boss of. Invite all needs one of your pilots as fleet boss.", pilot.name));
      }
    }
    return std::unexpected(std::string(
        "None of your pilots is in a fleet yet. Form one in game (right-click your pilot > Fleet > Form Fleet), then "
        "click again. ESI can take up to a minute to see a new fleet."));
  }
  FleetInvitePlan plan{.boss = *boss};
  for (const FleetPilot& pilot : pilots) {
    // Compared by address, as `boss` points into `pilots`; `plan.boss` is a copy and would never
    // match.
    if (&pilot == boss) continue;
    // Membership is tested before `online`, so a pilot in the boss's fleet is listed as already
    // in, whatever the online flag says.
    if (in_fleet_of(pilot, *boss)) {
      plan.already_in.push_back(pilot);
    } else if (pilot.online) {
      plan.invitees.push_back(pilot);
    } else {
      plan.offline_pilots.push_back(pilot);
    }
  }
  return plan;
}

nlohmann::json fleet_invite_body(int64_t character_id) {
  return {{"character_id", character_id}, {"role", "squad_member"}};
}

std::string fleet_invite_error_text(int status) {
  switch (status) {
    case 0:
      return "ESI didn't answer";
    case 401:
    case 403:
      return "not allowed (the boss must log in again)";
    case 404:
      return "fleet not found (was it closed, or is the boss no longer boss?)";
    case 422:
      return "couldn't be invited (in a fleet already, or a CSPA charge is set)";
    default:
      return fmt::format("ESI error {}", status);
  }
}

std::string fleet_invite_summary(const FleetInvitePlan& plan, const std::vector<std::string>& invited,
                                 const std::vector<std::pair<std::string, std::string>>& failures) {
  std::vector<std::string> sentences;
  if (!invited.empty()) {
    sentences.push_back(
        fmt::format("Invited {} to {}'s fleet: accept in each client.", fmt::join(invited, ", "), plan.boss.name));
  } else if (failures.empty()) {
    // Said only when nothing was sent at all. If every invitation failed, the failure sentences
    // below stand without an opening one.
    sentences.push_back(fmt::format("Nobody to invite to {}'s fleet.", plan.boss.name));
  }
  for (const auto& [name, text] : failures) sentences.push_back(fmt::format("{}: {}.", name, text));
  if (!plan.already_in.empty()) sentences.push_back(fmt::format("Already in: {}.", names_of(plan.already_in)));
  if (!plan.offline_pilots.empty()) sentences.push_back(fmt::format("Offline: {}.", names_of(plan.offline_pilots)));
  return fmt::format("{}", fmt::join(sentences, " "));
}

}  // namespace brelvix::domain
