#include "domain/industry/blueprint_effects.hpp"

#include <algorithm>

namespace brelvix::domain {

double research_time_reduction(const SkillIds& skill_ids, ResearchKind kind, const IndustryPilot& pilot) {
  if (skill_ids.empty()) return 0;
  // Each skill shortens the job by its own factor, as Industry and Advanced Industry do for
  // manufacturing; Advanced Laboratory Operation only adds research slots.
  std::string_view research_skill = kind == ResearchKind::material ? "Metallurgy" : "Research";
  double research_factor = 1 - 0.05 * std::clamp(pilot.skill_level(skill_ids, research_skill), 0, 5);
  double advanced_factor = 1 - 0.03 * std::clamp(pilot.skill_level(skill_ids, "Advanced Industry"), 0, 5);
  return 1 - research_factor * advanced_factor;
}

BestBlueprint best_owned_blueprint(const BlueprintsByType& blueprints_by_type, int64_t blueprint_type_id) {
  auto owned = blueprints_by_type.find(blueprint_type_id);
  if (owned == blueprints_by_type.end() || owned->second.empty()) return {};
  std::vector<OwnedBlueprint> copies = owned->second;
  std::ranges::stable_sort(copies, [](const OwnedBlueprint& a, const OwnedBlueprint& b) {
    bool a_original = a.runs == -1;
    bool b_original = b.runs == -1;
    if (a_original != b_original) return a_original;
    if (a.material_efficiency != b.material_efficiency) return a.material_efficiency > b.material_efficiency;
    return a.time_efficiency > b.time_efficiency;
  });
  BestBlueprint best{copies.front().material_efficiency, copies.front().time_efficiency, {}};
  best.copies = std::move(copies);
  return best;
}

ReprocessingTerms reprocess_yield_and_tax(const ReprocessingPlace& place, const IndustryPilot& pilot,
                                          const ReprocessedItem& item) {
  const SkillIds& ids = place.skill_ids;
  double yield = 0;
  if (item.ore) {
    int32_t ore_level = item.processing_skill ? pilot.skill_level(ids, *item.processing_skill) : 0;
    yield = reprocess_yield(place.base_yield, pilot.skill_level(ids, "Reprocessing"),
                            pilot.skill_level(ids, "Reprocessing Efficiency"), ore_level, 0);
  } else {
    yield = scrapmetal_yield(place.base_yield, pilot.skill_level(ids, "Scrapmetal Processing"));
  }
  auto standing = pilot.standings.find(place.owner);
  double effective = effective_standing(standing == pilot.standings.end() ? 0 : standing->second,
                                        pilot.skill_level(ids, "Connections"), pilot.skill_level(ids, "Diplomacy"));
  double tax = place.taxed ? std::max(0.0, place.take - 0.0075 * effective) : 0;
  return {yield, tax};
}

}  // namespace brelvix::domain
