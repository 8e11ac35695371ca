#include "domain/industry/blueprint_effects.hpp"

#include <algorithm>

#include "domain/industry/skill_effects.hpp"

namespace brelvix::domain {

double research_time_reduction(const SkillIds& skill_ids, ResearchKind kind, const IndustryPilot& pilot) {
  if (skill_ids.empty()) return 0;
  double reduction = 0.03 * pilot.skill_level(skill_ids, "Advanced Laboratory Operation");
  if (kind == ResearchKind::material) return reduction + 0.05 * pilot.skill_level(skill_ids, "Metallurgy");
  return reduction + 0.03 * pilot.skill_level(skill_ids, "Research");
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
                                          std::optional<std::string_view> ore_skill) {
  const SkillIds& ids = place.skill_ids;
  int32_t ore_level = ore_skill ? pilot.skill_level(ids, *ore_skill) : 0;
  double yield = reprocess_yield(place.base_yield, pilot.skill_level(ids, "Reprocessing"),
                                 pilot.skill_level(ids, "Reprocessing Efficiency"), ore_level, 0);
  auto standing = pilot.standings.find(place.owner);
  double effective = effective_standing(standing == pilot.standings.end() ? 0 : standing->second,
                                        pilot.skill_level(ids, "Connections"), pilot.skill_level(ids, "Diplomacy"));
  double tax = place.taxed ? std::max(0.0, place.take - 0.0075 * effective) : 0;
  return {yield, tax};
}

}  // namespace brelvix::domain
