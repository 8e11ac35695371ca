// Which pilot invents a product: the product's invention skills split into encryption and
// science skills, and of the pilots holding every skill at its level the one with the best
// chance (a tie goes to the later pilot in the scan's list).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "domain/industry/blueprint_tables.hpp"

namespace brelvix::domain {

// A pilot as the invention scan sees it.
struct InventionPilot {
  std::string name;
  std::unordered_map<int64_t, int32_t> skills;  // skill type id → the pilot's level
};

struct InventionSkillSplit {
  std::vector<const SkillRequirement*> encryption;  // names holding "Encryption Methods"
  std::vector<const SkillRequirement*> science;  // every other skill, unnamed ones too
};

struct PilotInventionChance {
  const InventionPilot* pilot = nullptr;
  int32_t science_level_1 = 0;
  int32_t science_level_2 = 0;  // 0 with a single science skill
  int32_t encryption_level = 0;  // 0 without an encryption skill
  double chance = 0;  // without a decryptor
};

// The rows keep their order in both lists and point into `skills`.
InventionSkillSplit split_invention_skills(std::span<const SkillRequirement> skills,
                                           const std::unordered_map<int64_t, std::string>& type_names);

// Every invention skill trained at least to its required level.
bool pilot_can_invent(const InventionPilot& pilot, std::span<const SkillRequirement> skills);

// The pilot's levels in the first two science skills and the first encryption skill, and the
// chance they give.
PilotInventionChance score_inventor(const InventionPilot& pilot, const InventionSkillSplit& split,
                                    double base_chance);

// Continues from the first qualifying pilot, already scored, over the pilots after it.
PilotInventionChance best_invention_chance_of_pilots(const PilotInventionChance& first,
                                                     std::span<const InventionPilot> rest,
                                                     std::span<const SkillRequirement> skills,
                                                     const InventionSkillSplit& split, double base_chance);

// The whole choice over the scan's pilot list; none when no pilot qualifies.
std::optional<PilotInventionChance> choose_inventor(std::span<const InventionPilot> pilots,
                                                    std::span<const SkillRequirement> skills,
                                                    const InventionSkillSplit& split, double base_chance);

}  // namespace brelvix::domain
