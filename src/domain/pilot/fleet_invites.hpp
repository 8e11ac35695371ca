// Gathering the player's pilots into one fleet: which pilot bosses the fleet, whom it invites,
// and how the outcome reads. Pure; the action around it reads ESI and sends the invitations.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

// One pilot as the flow knows it, in the character store's order.
struct FleetPilot {
  std::optional<int64_t> fleet_id;
  std::optional<int64_t> fleet_boss_id;
  std::string name;
  int64_t character_id = 0;
  bool online = false;
  bool main = false;
};

struct FleetInvitePlan {
  FleetPilot boss;
  std::vector<FleetPilot> invitees;
  std::vector<FleetPilot> already_in;
  std::vector<FleetPilot> offline_pilots;
};

// The fleet an online pilot is in, from its fleet answer.
struct FleetMembership {
  std::optional<int64_t> fleet_id;
  std::optional<int64_t> fleet_boss_id;
};

// The integer `fleet_id` and `fleet_boss_id`; other values are absent.
FleetMembership read_fleet_membership(const nlohmann::json& answer);

// The boss and the three lists, or the sentence of why there is no fleet to gather into.
std::expected<FleetInvitePlan, std::string> plan_fleet_invites(std::span<const FleetPilot> pilots);

nlohmann::json fleet_invite_body(int64_t character_id);

// `status` 0: no answer came.
std::string fleet_invite_error_text(int status);

// Invited pilots by name; failures as (name, error text).
std::string fleet_invite_summary(const FleetInvitePlan& plan, const std::vector<std::string>& invited,
                                 const std::vector<std::pair<std::string, std::string>>& failures);

}  // namespace brelvix::domain
