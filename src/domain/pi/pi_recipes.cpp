#include "domain/pi/pi_recipes.hpp"

#include <algorithm>
#include <limits>
#include <optional>

namespace brelvix::domain {
namespace {

// Wider than a tier while the passes run: a loop through a raw resource climbs each pass.
using WorkingTiers = std::unordered_map<int64_t, uint64_t>;

// 1 + the highest tier of the inputs, or none while an input has no tier yet.
std::optional<uint64_t> product_tier(const PiSchematic& schematic, const WorkingTiers& tiers) {
  uint64_t highest = 0;
  for (const PiInput& input : schematic.inputs) {
    auto it = tiers.find(input.type_id);
    if (it == tiers.end()) return std::nullopt;
    highest = std::max(highest, it->second);
  }
  return highest + 1;
}

// One pass over every schematic; gives the products whose tier it set or changed.
std::vector<int64_t> tier_pass(const SchematicsByOutput& by_output, WorkingTiers& tiers) {
  std::vector<int64_t> changed;
  for (const auto& [product, schematic] : by_output) {
    auto tier = product_tier(*schematic, tiers);
    if (!tier) continue;
    auto [it, inserted] = tiers.try_emplace(product, *tier);
    if (!inserted && it->second == *tier) continue;
    it->second = *tier;
    changed.push_back(product);
  }
  return changed;
}

// Drops the products that were still climbing and then, until none is left, every product
// with an input that lost its tier.
void drop_loops(const std::vector<int64_t>& climbing, const SchematicsByOutput& by_output,
                WorkingTiers& tiers) {
  for (int64_t product : climbing) tiers.erase(product);
  bool dropped = true;
  while (dropped) {
    dropped = false;
    for (const auto& [product, schematic] : by_output) {
      if (tiers.contains(product) && !product_tier(*schematic, tiers)) {
        tiers.erase(product);
        dropped = true;
      }
    }
  }
}

}  // namespace

std::vector<int64_t> planet_raw_ids(const PlanetResources& planet, const TypeIdsByName& type_ids) {
  std::vector<int64_t> ids;
  for (std::string_view name : planet.raw) {
    if (auto it = type_ids.find(std::string(name)); it != type_ids.end()) ids.push_back(it->second);
  }
  return ids;
}

std::unordered_set<int64_t> raw_resource_ids(const TypeIdsByName& type_ids) {
  std::unordered_set<int64_t> ids;
  for (const PlanetResources& planet : PLANET_RESOURCES) {
    for (int64_t id : planet_raw_ids(planet, type_ids)) ids.insert(id);
  }
  return ids;
}

SchematicsByOutput schematics_by_output(const PiRecipes& recipes) {
  SchematicsByOutput index;
  for (const PiSchematic& schematic : recipes) index[schematic.output_id] = &schematic;
  return index;
}

SchematicsById schematics_by_id(const PiRecipes& recipes) {
  SchematicsById index;
  for (const PiSchematic& schematic : recipes) index[schematic.id] = &schematic;
  return index;
}

TierMap commodity_tiers(const std::unordered_set<int64_t>& raw_ids,
                        const SchematicsByOutput& by_output) {
  WorkingTiers tiers;
  for (int64_t id : raw_ids) tiers[id] = 0;
  // Each pass settles at least the next step of every chain, so recipes without a loop settle
  // within (schematics + 1) passes; a pass that still changes something then is on a loop.
  std::vector<int64_t> changed;
  for (size_t pass = 0; pass <= by_output.size(); ++pass) {
    changed = tier_pass(by_output, tiers);
    if (changed.empty()) break;
  }
  if (!changed.empty()) drop_loops(changed, by_output, tiers);

  TierMap result;
  result.reserve(tiers.size());
  for (const auto& [id, tier] : tiers) {
    result[id] =
        static_cast<uint8_t>(std::min<uint64_t>(tier, std::numeric_limits<uint8_t>::max()));
  }
  return result;
}

uint8_t max_input_tier(const std::vector<PiInput>& inputs, const TierMap& tiers, uint8_t start) {
  uint8_t highest = start;
  for (const PiInput& input : inputs) {
    if (auto it = tiers.find(input.type_id); it != tiers.end())
      highest = std::max(highest, it->second);
  }
  return highest;
}

}  // namespace brelvix::domain
