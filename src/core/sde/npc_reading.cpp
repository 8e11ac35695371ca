/*
 * Produces one row per mission agent by joining character records with lookups built from five
 * smaller entries. The lookups are complete before the characters are streamed, so each character
 * is resolved as it arrives and need not be kept. Characters that are not agents, lack an id or
 * name, or are not at a station with a known system are left out. Other failed lookups do not drop
 * the agent.
 */
#include "core/sde/npc_reading.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/sde/sde_element.hpp"

namespace brelvix::core {
namespace {

using NameMap = std::unordered_map<int64_t, std::string>;

// `pirate` is worked out once, when the corporation is read, and copied to its agents.
struct Corporation {
  std::string name;
  int64_t faction_id = 0;
  bool pirate = false;
};

struct NpcLookups {
  std::unordered_map<int64_t, int64_t> station_systems;
  NameMap agent_type_names;
  NameMap division_names;
  NameMap faction_names;
  std::unordered_set<int64_t> pirate_factions;
  std::unordered_map<int64_t, Corporation> corporations;
};

// Factions must be read before corporations, because a corporation's pirate flag is looked up in
// `pirate_factions`. After a failure the remaining entries are not read.
std::expected<NpcLookups, std::string> read_lookups(const SdeArchive& archive) {
  NpcLookups n;
  auto read = stream_keyed_sde_records(archive, "npcStations.jsonl", [&](int64_t id, const SdeElement& record) {
    // A station without a positive system id is not stored, which later leaves out the agents
    // located there.
    if (int64_t system = sde_integer_or(record, "solarSystemID", 0); system > 0) n.station_systems[id] = system;
  });
  if (read) read = stream_keyed_sde_records(archive, "agentTypes.jsonl", [&](int64_t id, const SdeElement& record) {
    if (auto name = sde_localized_name(record, "name")) n.agent_type_names[id] = std::move(*name);
  });
  if (read) read = stream_keyed_sde_records(archive, "npcCorporationDivisions.jsonl", [&](int64_t id, const SdeElement& record) {
    if (auto name = sde_string(record, "internalName")) n.division_names[id] = std::move(*name);
  });
  if (read) read = stream_keyed_sde_records(archive, "factions.jsonl", [&](int64_t id, const SdeElement& record) {
    auto name = sde_english_name(record);
    if (!name) return;
    // The name is compared before the next line moves it away.
    if (std::ranges::find(PIRATE_FACTION_NAMES, *name) != PIRATE_FACTION_NAMES.end()) n.pirate_factions.insert(id);
    n.faction_names[id] = std::move(*name);
  });
  if (read) read = stream_keyed_sde_records(archive, "npcCorporations.jsonl", [&](int64_t id, const SdeElement& record) {
    int64_t faction = sde_integer_or(record, "factionID", 0);
    // A corporation without a name is kept with an empty one, so its agents still get their
    // faction.
    n.corporations[id] = {sde_english_name(record).value_or(""), faction, n.pirate_factions.contains(faction)};
  });
  if (!read) return std::unexpected(read.error());
  return n;
}

// An unknown id gives an empty name, not an error.
std::string name_in(const NameMap& names, int64_t id) {
  auto found = names.find(id);
  return found == names.end() ? std::string() : found->second;
}

}  // namespace

std::expected<std::vector<AgentRow>, std::string> read_sde_agents(const SdeArchive& archive) {
  auto lookups = read_lookups(archive);
  if (!lookups) return std::unexpected(lookups.error());
  const NpcLookups& n = *lookups;
  std::vector<AgentRow> agents;
  auto read = stream_sde_records(archive, "npcCharacters.jsonl", [&](const SdeElement& record) -> std::expected<void, std::string> {
    auto agent = sde_member(record, "agent");
    // Just the characters with an `agent` member are agents; returning success moves on to the
    // next record.
    if (!agent) return {};
    auto id = sde_integer(record, "_key");
    auto name = sde_english_name(record);
    if (!id || !name) return {};
    int64_t station = sde_integer_or(record, "locationID", 0);
    auto system = n.station_systems.find(station);
    // The location id may name something other than a known station, in which case there is no
    // system to report and the agent is skipped.
    if (system == n.station_systems.end()) return {};
    AgentRow row;
    row.id = *id;
    row.name = std::move(*name);
    row.corp_id = sde_integer_or(record, "corporationID", 0);
    // If the corporation is unknown, the row keeps its default corporation name, faction and
    // pirate flag.
    if (auto corp = n.corporations.find(row.corp_id); corp != n.corporations.end()) {
      row.corp_name = corp->second.name;
      row.faction_id = corp->second.faction_id;
      row.pirate = corp->second.pirate;
    }
    // An agent's faction is always its corporation's.
    row.faction_name = name_in(n.faction_names, row.faction_id);
    // Level, type, division and the locator flag come from the nested `agent` object; the fields
    // above come from the character record itself.
    row.level = sde_integer_or(*agent, "level", 0);
    row.agent_type = name_in(n.agent_type_names, sde_integer_or(*agent, "agentTypeID", 0));
    row.division = name_in(n.division_names, sde_integer_or(*agent, "divisionID", 0));
    row.locator = sde_flag(*agent, "isLocator");
    row.station_id = station;
    row.system_id = system->second;
    agents.push_back(std::move(row));
    return {};
  });
  if (!read) return std::unexpected(read.error());
  return agents;
}

}  // namespace brelvix::core
