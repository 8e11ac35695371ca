// What the pilots' skills, standings and owned blueprints change for the cost engine: how
// much faster a pilot researches, what a pilot gets out of reprocessing at the home station
// and what the station keeps, and which owned blueprint of a type is built from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "domain/industry/industry_pilot.hpp"
#include "domain/industry/skill_effects.hpp"

namespace brelvix::domain {

struct OwnedBlueprint {
  std::string owner;
  int64_t item_id = 0;
  int64_t runs = 0;  // -1 for an original, else the runs left on a copy
  int32_t material_efficiency = 0;
  int32_t time_efficiency = 0;
};

// Blueprint type id → the pilots' blueprints of that type.
using BlueprintsByType = std::unordered_map<int64_t, std::vector<OwnedBlueprint>>;

struct BestBlueprint {
  int32_t material_efficiency = 10;
  int32_t time_efficiency = 20;
  std::vector<OwnedBlueprint> copies;  // best first
};

enum class ResearchKind { material, time };

// Not capped here; research_time caps it at 0.9.
double research_time_reduction(const SkillIds& skill_ids, ResearchKind kind, const IndustryPilot& pilot);

// Originals first, then higher ME, then higher TE. A type nobody owns is costed as fully
// researched (ME 10, TE 20).
BestBlueprint best_owned_blueprint(const BlueprintsByType& blueprints_by_type, int64_t blueprint_type_id);

// The home station as a place to reprocess at.
struct ReprocessingPlace {
  double base_yield = 0;  // the station's reprocessing efficiency
  const SkillIds& skill_ids;
  int64_t owner = 0;  // the corporation whose standing lowers the tax
  bool taxed = false;
  double take = 0;  // the station's base tax fraction
};

struct ReprocessingTerms {
  double yield = 0;
  double tax = 0;
};

ReprocessingTerms reprocess_yield_and_tax(const ReprocessingPlace& place, const IndustryPilot& pilot,
                                          const ReprocessedItem& item);

}  // namespace brelvix::domain
