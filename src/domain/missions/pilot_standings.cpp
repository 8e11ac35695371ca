/*
 * Sorts the elements of a standings answer into one map per kind of NPC, with map_of choosing the
 * map from the element's type.
 */
#include "domain/missions/pilot_standings.hpp"

#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

// Two type names share the corporations map; null tells the caller to skip the element. The
// pointer leads into `standings`.
std::map<int64_t, double>* map_of(PilotStandings& standings, const std::string& from_type) {
  if (from_type == "agent") return &standings.agents;
  if (from_type == "faction") return &standings.factions;
  if (from_type == "npc_corp" || from_type == "corporation") return &standings.corporations;
  return nullptr;
}

}  // namespace

PilotStandings read_pilot_standings(const nlohmann::json& body) {
  PilotStandings standings;
  if (!body.is_array()) return standings;
  for (const nlohmann::json& element : body) {
    const std::string* from_type = json_text(element, "from_type");
    if (!from_type) continue;
    // An element without a readable standing is still entered, as 0.0.
    if (auto* into = map_of(standings, *from_type)) {
      (*into)[json_i64(element, "from_id")] = json_number(element, "standing").value_or(0.0);
    }
  }
  return standings;
}

}  // namespace brelvix::domain
