// What to bring against a mission's enemies and in which order to deal with them: the damage
// to tank, the missiles and drones each faction is weak to, and an electronic-warfare line for
// every NPC row of a guide. A built-in table of the factions met in missions; pure.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domain/missions/mission_guide.hpp"

namespace brelvix::domain {

enum class DamageType { EM, Thermal, Kinetic, Explosive };

// "EM", "Thermal", "Kinetic" or "Explosive".
std::string_view damage_type_name(DamageType type);

struct MissionFaction {
  std::string_view name;
  std::span<const DamageType> deals;  // the damage it deals, most first
  std::span<const DamageType> weak_to;  // never empty; the weakest first
};

extern const std::array<MissionFaction, 15> MISSION_FACTIONS;

struct AmmoAdvice {
  std::string faction;
  std::vector<std::string> tank;  // "Explosive hardener", ...
  std::string missiles;  // "Nova (Explosive), Scourge (Kinetic)"
  std::string drones;
};

// The faction a guide's variant or faction text names: the full name in any case, or a text
// that starts with the stem of its first word ("angels", "Sansha", "serpentis corporation").
std::optional<MissionFaction> find_mission_faction(std::string_view name);

AmmoAdvice advise_ammo(const MissionFaction& faction);

// "Nova (Explosive)".
std::string advise_missile(DamageType type);

// True when the text names a tackling effect: a scrambler, disruptor, point or web.
bool classify_ewar_word(std::string_view text);

// 0 kill first (tacklers), 1 other electronic warfare, 2 plain ships, 3 sentries, 4 triggers.
int ewar_priority(const NpcRow& row);

// "first: ...", "early: ...", "stationary: ...", "last: ..." or empty.
std::string advise_ewar_line(const NpcRow& row);

}  // namespace brelvix::domain
