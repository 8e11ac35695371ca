// Online and fleet answers of any shape: reading them never fails, and the plan built from the
// pilots they describe puts every pilot but the boss in exactly one list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "domain/pilot/fleet_invites.hpp"
#include "domain/pilot/online_answer.hpp"

using namespace brelvix::domain;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json answer = nlohmann::json::parse(data, data + size, nullptr, false);
  if (answer.is_discarded()) return 0;
  std::vector<FleetPilot> pilots;
  const nlohmann::json list = answer.is_array() ? answer : nlohmann::json::array({answer});
  int64_t id = 1;
  for (const nlohmann::json& element : list) {
    FleetPilot pilot;
    pilot.name = "P" + std::to_string(id);
    pilot.character_id = id++;
    pilot.online = read_pilot_online(element, 1787054400);
    FleetMembership membership = read_fleet_membership(element);
    pilot.fleet_id = membership.fleet_id;
    pilot.fleet_boss_id = membership.fleet_boss_id;
    pilot.main = id == 2;
    pilots.push_back(pilot);
  }
  auto plan = plan_fleet_invites(pilots);
  if (!plan) return 0;
  if (plan->invitees.size() + plan->already_in.size() + plan->offline_pilots.size() + 1 != pilots.size()) std::abort();
  (void)fleet_invite_summary(*plan, {}, {});
  return 0;
}
