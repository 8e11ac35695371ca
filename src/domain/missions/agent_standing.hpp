// Whether a pilot may take level-4 missions: one agent judged from the pilot's standings
// towards it, its corporation and its faction, and the pilot as a whole from every corporation
// and faction standing, with a note of how close the pilot is. Both apply the game's effective
// standing with the social skills Connections, Diplomacy and Criminal Connections. Pure.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brelvix::domain {

inline constexpr double LEVEL4_REQUIRED_STANDING = 5.0;

struct SocialSkills {
  int connections = 0;
  int diplomacy = 0;
  int criminal_connections = 0;  // levels outside 0..5 act as the nearest end
};

struct StandingSource {
  std::string name;  // the corporation's or faction's name, or its id in decimal
  double standing = 0;  // raw, -10 to +10
  bool pirate = false;
};

struct Level4Standing {
  std::string source;  // empty when no source is usable
  std::string note;  // "Connections 2 reaches 5.0 with Caldari Navy", ...
  double effective = 0;
  bool can_get = false;
};

struct AgentAccess {
  bool present = false;  // at least one standing was known
  double effective = 0;  // of the best candidate
  std::string_view kind;  // "agent", "corporation" or "faction"; empty when none
  bool can_take = false;
  bool blocked = false;  // some standing at or below -2.0
};

// The standing the game uses: the skill that applies (Diplomacy below zero, else Criminal
// Connections towards pirates, else Connections) closes part of the gap to 10.
double effective_standing(double raw, bool pirate, const SocialSkills& skills);

// Missing standings are no candidates; they never count as zero.
AgentAccess assess_agent_access(std::optional<double> agent, std::optional<double> corporation,
                                std::optional<double> faction, bool pirate, const SocialSkills& skills,
                                double required);

Level4Standing assess_level4_standing(std::span<const StandingSource> sources, const SocialSkills& skills,
                                      double required);

}  // namespace brelvix::domain
