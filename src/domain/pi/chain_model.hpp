// What one planet can make and how a colony for it is laid out: the products whose whole chain
// runs on a planet type from its own raw resources, the raw resources and factories a chain
// needs per unit of output, and the largest colony a command center's power grid and CPU carry.
// The PI scan calls it for every planet type, product, command center level and extraction rate.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "domain/pi/pi_recipes.hpp"

namespace brelvix::domain {

struct CommandCenterLevel {
  double power_mw;
  double cpu_tf;
};

inline constexpr std::array<CommandCenterLevel, 6> COMMAND_CENTER_LEVELS = {
    {{6000, 1675}, {9000, 7057}, {12000, 12136}, {15000, 17215}, {17000, 21315}, {19000, 25415}}};

struct ChainRequirements {
  std::map<int64_t, double> raw;        // raw type id to units an hour to extract
  std::map<int64_t, double> factories;  // schematic id to factories, fractional
};

// Schematic id to the tier of its product; see schematic_tiers.
using SchematicTierMap = std::unordered_map<int64_t, uint8_t>;

struct ChainPlan {
  std::vector<std::pair<int64_t, uint32_t>> extractors;  // raw type id, heads; by type id
  std::vector<std::pair<int64_t, uint32_t>> factories;   // schematic id, count; by schematic id
  double rate = 0;                                       // units of product an hour
  double power_used = 0;                                 // links included
  double cpu_used = 0;
  double power_cap = 0;
  double cpu_cap = 0;
};

// Every type that can be made on the planet type from its own raw resources, those included.
std::unordered_set<int64_t> find_self_contained_chains(std::string_view planet_type,
                                                       const std::vector<int64_t>& raw_ids,
                                                       const SchematicsByOutput& by_output);

// Adds what making `type_id` at `rate` units an hour needs; a type reached by several branches
// accumulates. False when the chain leads back into itself: the requirements are then unusable.
[[nodiscard]] bool chain_input_requirements(int64_t type_id, double rate,
                                            const SchematicsByOutput& by_output,
                                            ChainRequirements& requirements);

// The tier of each schematic's product, 1 for a product without a tier.
SchematicTierMap schematic_tiers(const PiRecipes& recipes, const TierMap& tiers);

// The colony that makes the most of the product within the command center level (above 5 counts
// as 5, below 0 as 0) at `per_head` units per extractor head an hour; nothing when none fits.
std::optional<ChainPlan> plan_pi_chain(int64_t product, const SchematicsByOutput& by_output,
                                       const SchematicTierMap& tiers, int level, double per_head);

}  // namespace brelvix::domain
