/*
 * Turns a list of pilots into display rows plus a list of those who qualify. For each pilot the
 * facts come from the caller's reader, then the standings from ESI, then the verdict from the
 * domain rules. A failure at either read ends that pilot's row early but not the loop, so the
 * other pilots are still judged. The origin is looked up last and just for pilots who qualify,
 * since it can cost a further ESI read.
 */
#include "app/missions/level4_roster.hpp"

#include <fmt/format.h>

#include "app/live/live_state.hpp"
#include "app/readmodel/agent_lookups.hpp"
#include "app/readmodel/universe_lookups.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/static_cache.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view NO_VALUE = "\u2014";

// Uses the pilot's own ESI client. A client that can't be had and a failed request both come back
// as text, which the roster shows in the best-standing cell.
std::expected<domain::PilotStandings, std::string> read_standings(int64_t character_id) {
  auto client = core::esi_client_for_character(character_id);
  if (!client) return std::unexpected(client.error());
  auto body = client->get_json(fmt::format("/characters/{}/standings", character_id));
  if (!body) return std::unexpected(body.error().display_text());
  return domain::read_pilot_standings(*body);
}

// Corporations first, then factions; an owner the universe database doesn't name shows its id.
std::vector<domain::StandingSource> standing_sources(const domain::PilotStandings& standings,
                                                     const AgentOwners& owners) {
  std::vector<domain::StandingSource> sources;
  auto add = [&](const std::map<int64_t, double>& group, const std::unordered_map<int64_t, AgentOwner>& names) {
    // The map is ordered, so within a group the sources run by ascending id.
    for (const auto& [id, standing] : group) {
      auto named = names.find(id);
      if (named == names.end()) {
        // With no owner record there is no pirate flag either, so the source is entered as not
        // pirate.
        sources.push_back({std::to_string(id), standing, false});
      } else {
        sources.push_back({named->second.name, standing, named->second.pirate});
      }
    }
  };
  add(standings.corporations, owners.corporations);
  add(standings.factions, owners.factions);
  return sources;
}

// The system of an NPC station, from ESI's station record kept in the static cache. The station
// record names it `system_id`; `solar_system_id` is the structure record's.
std::optional<int64_t> npc_station_system(int64_t station_id) {
  // Both bounds are included. A home in a player structure has an id far above this range and
  // stops here, before a client is made.
  if (station_id < NPC_STATION_MIN_ID || station_id > NPC_STATION_MAX_ID) return std::nullopt;
  auto client = core::esi_client_public();
  if (!client) return std::nullopt;
  auto record = core::static_get_or_fetch(core::open_static_cache(), *client,
                                          fmt::format("/universe/stations/{}", station_id));
  if (!record) return std::nullopt;
  int64_t system = domain::json_i64(*record, "system_id");
  if (system <= 0) return std::nullopt;
  return system;
}

// Where an online pilot is, else its home station's system; kind and system, or nothing.
std::pair<std::string_view, int64_t> origin_of(int64_t character_id, const Level4PilotFacts& facts) {
  // An offline pilot skips this block and is measured from home, even when the snapshot holds a
  // system for it.
  if (facts.online) {
    if (auto tracked = presence_current_system(character_id)) return {"tracker", *tracked};
    if (facts.system_id > 0) return {"location", facts.system_id};
  }
  if (facts.home_location_id > 0) {
    if (auto system = agent_station_system(facts.home_location_id)) return {"home", *system};
    if (auto system = npc_station_system(facts.home_location_id)) return {"home", *system};
  }
  // A qualified pilot without an origin still joins the list, with an empty kind and system 0. The
  // kinds are string literals, so the views stay valid after the return.
  return {"", 0};
}

}  // namespace

Level4Roster build_level4_roster(const std::vector<core::Character>& pilots, const Level4PilotReader& read_pilot) {
  Level4Roster roster;
  const AgentOwners owners = agent_corps_and_factions();
  for (const core::Character& pilot : pilots) {
    RosterRow row{.character_id = pilot.character_id, .name = pilot.name};
    auto facts = read_pilot(pilot.character_id);
    if (!facts) {
      row.failure = facts.error();
      roster.rows.push_back(std::move(row));
      continue;
    }
    // Set before the standings are read, so the hull counts show even when that read fails.
    row.can_fly = facts->can_fly;
    row.hulls = facts->hulls;
    auto standings = read_standings(pilot.character_id);
    if (!standings) {
      row.can_get = NO_VALUE;
      // The error goes here and not in `failure`, which would take over the four data columns and
      // hide the hull counts.
      row.best_standing = standings.error();
      roster.rows.push_back(std::move(row));
      continue;
    }
    domain::Level4Standing judged = domain::assess_level4_standing(
        standing_sources(*standings, owners), facts->skills, domain::LEVEL4_REQUIRED_STANDING);
    row.can_get = judged.can_get ? "Yes" : "No";
    // One decimal is shown, so 4.96 reads as 5.0; the verdict comes from `can_get`, not from this
    // text.
    row.best_standing = judged.source.empty() ? std::string(NO_VALUE)
                                              : fmt::format("{} {:.1f}", judged.source, judged.effective);
    row.how_close = std::move(judged.note);
    row.qualified = judged.can_get;
    if (row.qualified) {
      auto [kind, system] = origin_of(pilot.character_id, *facts);
      // The standings are moved out, so this must stay after the assessment that reads them.
      roster.qualified.push_back(
          QualifiedPilot{pilot.character_id, pilot.name, kind, system, std::move(*standings), facts->skills});
    }
    roster.rows.push_back(std::move(row));
  }
  return roster;
}

}  // namespace brelvix::app
