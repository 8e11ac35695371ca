/*
 * Turns a faction or an NPC row into short advice texts by way of fixed tables. A faction text is
 * matched to a table entry, whose ordered damage lists then yield hardeners, missiles and drones.
 * Separately, each NPC row gets a priority and a line of text from two functions that test the
 * same conditions in the same order; ewar_advice sorts by the first and labels with the second.
 * Apart from the constant tables there is no shared state.
 */
#include "domain/missions/mission_advice.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"

namespace brelvix::domain {
namespace {

using enum DamageType;

// The faction table's spans point at these arrays, so they need static lifetime. Order carries
// meaning: the first type picks the drones, which is why Kinetic-Thermal and Thermal-Kinetic both
// exist.
constexpr DamageType EXPLOSIVE_KINETIC[] = {Explosive, Kinetic};
constexpr DamageType EM_THERMAL[] = {EM, Thermal};
constexpr DamageType KINETIC_THERMAL[] = {Kinetic, Thermal};
constexpr DamageType THERMAL_KINETIC[] = {Thermal, Kinetic};
constexpr DamageType EXPLOSIVE_THERMAL[] = {Explosive, Thermal};
constexpr DamageType ROGUE_DRONE_DAMAGE[] = {Explosive, Kinetic, EM, Thermal};

// "Sansha's Nation" -> "sansha", "Guristas" -> "gurista", "Serpentis" -> "serpenti".
std::string faction_stem(std::string_view name) {
  std::string lowered = base::ascii_lower(name);
  // Without a blank the search gives npos, and substr then keeps the whole name.
  std::string stem = lowered.substr(0, lowered.find_first_of(" \t\n"));
  while (!stem.empty() && (stem.back() == 's' || stem.back() == '\'')) stem.pop_back();
  return stem;
}

struct DamageGear {
  std::string_view missile;
  std::string_view drones;
};

// The views refer to string literals, so they stay valid after the return.
DamageGear gear_for(DamageType type) {
  switch (type) {
    case Explosive: return {"Nova", "Minmatar drones (Warrior, Valkyrie, Berserker)"};
    case Thermal: return {"Inferno", "Gallente drones (Hobgoblin, Hammerhead, Ogre)"};
    case Kinetic: return {"Scourge", "Caldari drones (Hornet, Vespa, Wasp)"};
    case EM: return {"Mjolnir", "Amarr drones (Acolyte, Infiltrator, Praetor)"};
  }
  return {};
}

bool is_sentry(const NpcRow& row) { return base::equals_ignore_ascii_case(row.name, "sentry"); }

}  // namespace

// Each row is name, damage dealt, weakness. The lookup returns the first match, so a new row whose
// stem begins like an existing one makes the order matter.
const std::array<MissionFaction, 15> MISSION_FACTIONS = {{
    {"Angel Cartel", EXPLOSIVE_KINETIC, EXPLOSIVE_KINETIC},
    {"Blood Raiders", EM_THERMAL, EM_THERMAL},
    {"Guristas", KINETIC_THERMAL, KINETIC_THERMAL},
    {"Sansha's Nation", EM_THERMAL, EM_THERMAL},
    {"Serpentis", THERMAL_KINETIC, THERMAL_KINETIC},
    {"Rogue Drones", ROGUE_DRONE_DAMAGE, EM_THERMAL},
    {"Mordu's Legion", KINETIC_THERMAL, KINETIC_THERMAL},
    {"Mercenaries", KINETIC_THERMAL, KINETIC_THERMAL},
    {"Amarr Empire", EM_THERMAL, EM_THERMAL},
    {"Ammatar Mandate", EM_THERMAL, EM_THERMAL},
    {"Khanid Kingdom", EM_THERMAL, EM_THERMAL},
    {"Caldari State", KINETIC_THERMAL, KINETIC_THERMAL},
    {"Gallente Federation", THERMAL_KINETIC, THERMAL_KINETIC},
    {"Minmatar Republic", EXPLOSIVE_KINETIC, EXPLOSIVE_KINETIC},
    {"Thukker Tribe", EXPLOSIVE_THERMAL, EXPLOSIVE_THERMAL},
}};

std::string_view damage_type_name(DamageType type) {
  switch (type) {
    case EM: return "EM";
    case Thermal: return "Thermal";
    case Kinetic: return "Kinetic";
    case Explosive: return "Explosive";
  }
  return {};
}

std::optional<MissionFaction> find_mission_faction(std::string_view name) {
  std::string given = base::utf8_lower(name);
  for (const MissionFaction& faction : MISSION_FACTIONS) {
    std::string stem = faction_stem(faction.name);
    // An empty stem must be excluded, because every text starts with it and the entry would match
    // anything. The input is not trimmed, so a leading blank prevents a match.
    if (given == base::ascii_lower(faction.name) || (!stem.empty() && given.starts_with(stem))) return faction;
  }
  return std::nullopt;
}

AmmoAdvice advise_ammo(const MissionFaction& faction) {
  AmmoAdvice advice;
  advice.faction = faction.name;
  // The span's first() requires a count within its size, hence the min. Rogue Drones deal four
  // types, but only Explosive and Kinetic become hardeners.
  for (DamageType type : faction.deals.first(std::min<size_t>(2, faction.deals.size()))) {
    advice.tank.push_back(fmt::format("{} hardener", damage_type_name(type)));
  }
  for (DamageType type : faction.weak_to.first(std::min<size_t>(2, faction.weak_to.size()))) {
    if (!advice.missiles.empty()) advice.missiles.append(", ");
    advice.missiles.append(advise_missile(type));
  }
  // Only the weakest type chooses the drones: Angel Cartel gets Nova and Scourge missiles but just
  // the Minmatar drones.
  if (!faction.weak_to.empty()) advice.drones = gear_for(faction.weak_to.front()).drones;
  return advice;
}

std::string advise_missile(DamageType type) {
  return fmt::format("{} ({})", gear_for(type).missile, damage_type_name(type));
}

// Matches parts of words in any case, so "Warp Scrambler" and "Stasis Webifier" both count.
bool classify_ewar_word(std::string_view text) {
  std::string lowered = base::utf8_lower(text);
  return std::ranges::any_of(std::array{"scram", "disrupt", "point", "web"},
                             [&](const char* word) { return lowered.find(word) != std::string::npos; });
}

// The first true test decides, so a sentry that also scrambles is 3 and any row with a trigger is
// 4. Keep the tests in step with advise_ewar_line, or the sorted order and the texts disagree.
int ewar_priority(const NpcRow& row) {
  if (!row.trigger.empty()) return 4;
  if (is_sentry(row)) return 3;
  if (row.point || classify_ewar_word(row.ewar)) return 0;
  if (!row.ewar.empty()) return 1;
  return 2;
}

std::string advise_ewar_line(const NpcRow& row) {
  if (!row.trigger.empty()) return fmt::format("last: {}", row.trigger);
  if (is_sentry(row)) {
    return row.ewar.empty() ? "stationary: kill it or stay out of range"
                            : fmt::format("stationary, {}: kill it or stay out of range", row.ewar);
  }
  // The point flag adds the scramble wording itself, with any listed warfare after it: "web" gives
  // "first: warp scrambles, web".
  if (row.point) return row.ewar.empty() ? "first: warp scrambles" : fmt::format("first: warp scrambles, {}", row.ewar);
  if (classify_ewar_word(row.ewar)) return fmt::format("first: {}", row.ewar);
  if (!row.ewar.empty()) return fmt::format("early: {}", row.ewar);
  return {};
}

std::vector<std::pair<NpcRow, std::string>> NpcGroup::ewar_advice() const {
  // Sorting works on a copy, so the group keeps its table order.
  std::vector<NpcRow> ordered = rows;
  // Stable, so rows of equal priority stay in the order of the guide's table.
  std::ranges::stable_sort(ordered, {}, ewar_priority);
  std::vector<std::pair<NpcRow, std::string>> advice;
  advice.reserve(ordered.size());
  for (NpcRow& row : ordered) {
    // Built before the row is moved from in the next statement; afterwards its strings could no
    // longer be relied on.
    std::string line = advise_ewar_line(row);
    advice.emplace_back(std::move(row), std::move(line));
  }
  return advice;
}

}  // namespace brelvix::domain
