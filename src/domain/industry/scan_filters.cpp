/*
 * Holds the yes-or-no tests and set building that the scan relies on before costing. The product
 * and pilot tests look up type rows and skill levels and reject as soon as a condition fails; the
 * other two functions gather ore outputs into a set and thin out a contract list in place. The
 * functions do not call one another and share only the constant name lists.
 */
#include "domain/industry/scan_filters.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "base/numeric.hpp"

namespace brelvix::domain {
namespace {

constexpr std::array<std::string_view, 7> kExcludedCategories = {
    "Starbase",      "Structure", "Celestial", "Planetary Industry", "Planetary Commodities", "Sovereignty Structures",
    "Infrastructure Upgrades"};

// Matched as part of the group name, unlike the categories above, so "Freighter" also excludes a
// group named "Jump Freighter".
constexpr std::array<std::string_view, 8> kExcludedShipGroups = {
    "Carrier",   "Dreadnought",             "Titan",                  "Supercarrier", "Force Auxiliary",
    "Freighter", "Capital Industrial Ship", "Industrial Command Ship"};

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

bool is_buildable_product(const TypeInfoMap& types, const ManufacturingBlueprint& blueprint) {
  auto found = types.find(blueprint.product_id);
  if (found == types.end()) return false;
  const TypeInfoRow& product = found->second;
  if (!product.market) return false;
  // A product without a meta group passes; only a group other than 1 rejects it.
  if (product.meta_group && *product.meta_group != 1) return false;
  if (std::ranges::find(kExcludedCategories, product.category_name) != kExcludedCategories.end()) return false;
  if (product.category_name == "Ship" &&
      std::ranges::any_of(kExcludedShipGroups, [&](std::string_view g) { return contains(product.group_name, g); })) {
    return false;
  }
  return true;
}

bool pilot_can_build(const SkillIds& skill_ids, const ManufacturingBlueprint& blueprint, const IndustryPilot& pilot) {
  // A pilot with no skills is turned down here, even for a blueprint that requires none.
  if (!skill_ids.contains("Industry") || pilot.skills.empty()) return false;
  if (pilot.skill_level(skill_ids, "Industry") < 1) return false;
  return std::ranges::all_of(blueprint.skills, [&](const SkillRequirement& requirement) {
    auto trained = pilot.skills.find(requirement.skill_id);
    // An untrained skill counts as level 0, so it only satisfies a requirement below 1.
    if (trained == pilot.skills.end()) return requirement.level < 1;
    return trained->second >= requirement.level;
  });
}

TypeIdSet collect_ore_materials(const TypeInfoMap& types, const ReprocessMap& reprocess) {
  TypeIdSet materials;
  for (const auto& [id, type] : types) {
    // Ores are found by name, so a type table with other names yields an empty set.
    if (std::ranges::find(COMMON_ORES, type.name) == COMMON_ORES.end()) continue;
    auto outputs = reprocess.find(id);
    if (outputs == reprocess.end()) continue;
    for (const MaterialQty& output : outputs->second) materials.insert(output.material_id);
  }
  return materials;
}

void dedupe_courier_contracts(std::vector<CourierContract>& contracts) {
  using Key = std::tuple<std::string, int64_t, int64_t, int64_t>;
  // The key owns a copy of the date text, because erase_if moves contracts within the vector while
  // the set is still in use. A failed insert means an equal contract came earlier, so the later
  // one goes.
  std::set<Key> seen;
  std::erase_if(contracts, [&](const CourierContract& contract) {
    Key key{contract.issued, contract.start_location_id, contract.end_location_id, base::saturating_i64(contract.reward)};
    return !seen.insert(std::move(key)).second;
  });
}

}  // namespace brelvix::domain
