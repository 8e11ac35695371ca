/*
 * Judges level-4 access from raw standings in two ways that share the same skill arithmetic. One
 * takes an agent's own, corporation and faction standing and lets the best effective value decide,
 * unless a raw one blocks. The other sorts many sources into those that qualify now, those within
 * reach of skill training and those out of reach, and reports the best of the first group that is
 * not empty. Everything is computed from the arguments, with no state kept.
 */
#include "domain/missions/agent_standing.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include <fmt/format.h>

namespace brelvix::domain {
namespace {

// Compared with the raw standing, before skills, and inclusive: exactly -2.0 blocks.
constexpr double BLOCKING_STANDING = -2.0;
constexpr int MAX_SKILL_LEVEL = 5;

struct AppliedSkill {
  std::string_view name;
  int level;
};

// The sign is tested before the pirate flag, so a negative pirate standing uses Diplomacy, while
// exactly 0 does not.
AppliedSkill applied_skill(double raw, bool pirate, const SocialSkills& skills) {
  AppliedSkill skill = raw < 0      ? AppliedSkill{"Diplomacy", skills.diplomacy}
                       : pirate     ? AppliedSkill{"Criminal Connections", skills.criminal_connections}
                                    : AppliedSkill{"Connections", skills.connections};
  skill.level = std::clamp(skill.level, 0, MAX_SKILL_LEVEL);
  return skill;
}

// The order of operations is the game's; the results are compared with the required value.
double with_level(double raw, int level) { return ((10.0 - raw) * 0.04) * level + raw; }

std::optional<int> levels_needed(double raw, double required) {
  for (int level = 0; level <= MAX_SKILL_LEVEL; ++level) {
    if (with_level(raw, level) >= required) return level;
  }
  return std::nullopt;
}

struct Candidate {
  // Points into the caller's span, so a candidate must not outlive the call.
  const StandingSource* source;
  double effective;  // with the pilot's levels
  std::optional<int> needed;
};

Level4Standing chosen(const Candidate& best, std::string note, bool can_get) {
  return Level4Standing{best.source->name, std::move(note), best.effective, can_get};
}

// Names the lowest level that reaches the required value, not the pilot's own level, which may be
// higher.
std::string reach_note(const Candidate& candidate, const SocialSkills& skills, double required) {
  AppliedSkill skill = applied_skill(candidate.source->standing, candidate.source->pirate, skills);
  return fmt::format("{} {} reaches {:.1f} with {}", skill.name, candidate.needed.value_or(MAX_SKILL_LEVEL), required,
                     candidate.source->name);
}

}  // namespace

double effective_standing(double raw, bool pirate, const SocialSkills& skills) {
  return with_level(raw, applied_skill(raw, pirate, skills).level);
}

AgentAccess assess_agent_access(std::optional<double> agent, std::optional<double> corporation,
                                std::optional<double> faction, bool pirate, const SocialSkills& skills,
                                double required) {
  const std::array<std::pair<std::string_view, std::optional<double>>, 3> candidates = {
      {{"agent", agent}, {"corporation", corporation}, {"faction", faction}}};
  AgentAccess access;
  for (const auto& [kind, standing] : candidates) {
    if (!standing) continue;
    // Diplomacy cannot lift the block: raw -2.0 at level 5 becomes 0.4 but still sets the flag,
    // whichever candidate ends up best.
    if (*standing <= BLOCKING_STANDING) access.blocked = true;
    double effective = effective_standing(*standing, pirate, skills);
    // The first known standing is taken even when negative, since the default 0 would otherwise
    // beat it. On a tie the earlier candidate stays: agent, then corporation, then faction.
    if (!access.present || effective > access.effective) {
      access.effective = effective;
      access.kind = kind;
    }
    access.present = true;
  }
  access.can_take = access.present && access.effective >= required && !access.blocked;
  return access;
}

Level4Standing assess_level4_standing(std::span<const StandingSource> sources, const SocialSkills& skills,
                                      double required) {
  if (sources.empty()) return Level4Standing{"", "no corporation or faction standing yet", 0.0, false};
  std::vector<Candidate> usable;
  for (const StandingSource& source : sources) {
    // A blocking source is only dropped here; unlike in assess_agent_access, the others can still
    // qualify.
    if (source.standing > BLOCKING_STANDING) {
      usable.push_back(Candidate{&source, effective_standing(source.standing, source.pirate, skills),
                                 levels_needed(source.standing, required)});
    }
  }
  if (usable.empty()) return Level4Standing{"", "standing at or below -2.0 blocks level 4", 0.0, false};

  std::vector<Candidate> qualifying;
  std::ranges::copy_if(usable, std::back_inserter(qualifying), [&](const Candidate& c) { return c.effective >= required; });
  if (!qualifying.empty()) {
    std::ranges::stable_sort(qualifying, std::ranges::greater{}, &Candidate::effective);
    return chosen(qualifying.front(), reach_note(qualifying.front(), skills, required), true);
  }

  std::vector<Candidate> reachable;
  std::ranges::copy_if(usable, std::back_inserter(reachable), [](const Candidate& c) { return c.needed.has_value(); });
  if (!reachable.empty()) {
    // Fewest levels wins, even over a higher current standing, which only breaks ties.
    // Dereferencing is valid because the copy above kept only candidates with a level.
    std::ranges::stable_sort(reachable, [](const Candidate& a, const Candidate& b) {
      if (*a.needed != *b.needed) return *a.needed < *b.needed;
      return a.effective > b.effective;
    });
    return chosen(reachable.front(), reach_note(reachable.front(), skills, required), false);
  }

  // Here the raw standing ranks the sources, though the result still reports the effective one.
  std::ranges::stable_sort(usable, std::ranges::greater{}, [](const Candidate& c) { return c.source->standing; });
  return chosen(usable.front(), "level 5 still short", false);
}

}  // namespace brelvix::domain
