#include "domain/industry/inventor_choice.hpp"

#include <algorithm>
#include <compare>

#include "domain/industry/invention.hpp"

namespace brelvix::domain {
namespace {

int32_t trained_level(const InventionPilot& pilot, int64_t skill_id) {
  auto found = pilot.skills.find(skill_id);
  return found == pilot.skills.end() ? 0 : found->second;
}

int32_t level_of(const InventionPilot& pilot, const std::vector<const SkillRequirement*>& rows, size_t index) {
  return index < rows.size() ? trained_level(pilot, rows[index]->skill_id) : 0;
}

}  // namespace

InventionSkillSplit split_invention_skills(std::span<const SkillRequirement> skills,
                                           const std::unordered_map<int64_t, std::string>& type_names) {
  InventionSkillSplit split;
  for (const SkillRequirement& skill : skills) {
    auto name = type_names.find(skill.skill_id);
    bool encryption = name != type_names.end() && name->second.find("Encryption Methods") != std::string::npos;
    (encryption ? split.encryption : split.science).push_back(&skill);
  }
  return split;
}

bool pilot_can_invent(const InventionPilot& pilot, std::span<const SkillRequirement> skills) {
  return std::ranges::all_of(
      skills, [&](const SkillRequirement& skill) { return trained_level(pilot, skill.skill_id) >= skill.level; });
}

PilotInventionChance score_inventor(const InventionPilot& pilot, const InventionSkillSplit& split,
                                    double base_chance) {
  PilotInventionChance scored{&pilot, level_of(pilot, split.science, 0), level_of(pilot, split.science, 1),
                              level_of(pilot, split.encryption, 0), 0};
  scored.chance =
      invention_chance(base_chance, scored.science_level_1, scored.science_level_2, scored.encryption_level, 1);
  return scored;
}

PilotInventionChance best_invention_chance_of_pilots(const PilotInventionChance& first,
                                                     std::span<const InventionPilot> rest,
                                                     std::span<const SkillRequirement> skills,
                                                     const InventionSkillSplit& split, double base_chance) {
  PilotInventionChance best = first;
  for (const InventionPilot& pilot : rest) {
    if (!pilot_can_invent(pilot, skills)) continue;
    PilotInventionChance scored = score_inventor(pilot, split, base_chance);
    // Not lower (in IEEE total order) wins, so an equal chance goes to the later pilot.
    if (std::strong_order(scored.chance, best.chance) >= 0) best = scored;
  }
  return best;
}

std::optional<PilotInventionChance> choose_inventor(std::span<const InventionPilot> pilots,
                                                    std::span<const SkillRequirement> skills,
                                                    const InventionSkillSplit& split, double base_chance) {
  auto first = std::ranges::find_if(pilots, [&](const InventionPilot& pilot) { return pilot_can_invent(pilot, skills); });
  if (first == pilots.end()) return std::nullopt;
  auto after = static_cast<size_t>(first - pilots.begin()) + 1;
  return best_invention_chance_of_pilots(score_inventor(*first, split, base_chance), pilots.subspan(after), skills,
                                         split, base_chance);
}

}  // namespace brelvix::domain
