// The industry scan's two costing passes. The pre-selection costs every buildable product
// roughly (fully researched unless owned, Industry 5) to keep the owned blueprints and the 600
// unowned ones that earn most a second; only those reach the market history and the full
// costing, which prices each at what it really sells for, ranks its builders and caps its
// units a day by build slots, the player's market share and the runs left on copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "domain/industry/blueprint_effects.hpp"
#include "domain/industry/blueprint_tables.hpp"
#include "domain/industry/cost_model.hpp"
#include "domain/industry/industry_pilot.hpp"
#include "domain/industry/industry_scan_result.hpp"

namespace brelvix::domain {

inline constexpr size_t UNOWNED_CANDIDATE_LIMIT = 600;
inline constexpr double SECONDS_PER_DAY = 86400;

struct PreselectionInputs {
  const BlueprintsByType& owned;
  const PriceMap& materials_hub_prices;  // lowest sell at the materials hub
  const PriceMap& hub_prices;            // lowest sell at the market hub, all above 0
  const CostContext& context;
};

// The candidates to cost in full: the owned ones in candidate order, then the unowned ones
// that are sold at a hub, make a profit with every material priced, best profit a second
// first (equal scores keep candidate order), at most UNOWNED_CANDIDATE_LIMIT. A product
// without a market-hub price is never kept.
std::vector<const ManufacturingBlueprint*> preselect_candidates(
    std::span<const ManufacturingBlueprint* const> candidates, const PreselectionInputs& inputs);

// A product's last 30 days at the market hub.
struct ProductSales {
  double daily_volume = 0;
  double weighted_price = 0;
};
using ProductSalesMap = std::unordered_map<int64_t, ProductSales>;

struct CostingInputs {
  const TypeInfoMap& types;
  const BlueprintsByType& owned;
  const std::vector<IndustryPilot>& pilots;
  const SkillIds& skill_ids;
  const PriceMap& materials_hub_prices;
  const PriceMap& hub_prices;
  const ProductSalesMap& sales;  // a product without history is absent
  const TypeIdSet& ore_minerals;
  double share = 0;  // of the hub's daily volume the player expects to sell
  const CostContext& context;
};

// None when one run makes no profit (or the product has no price or type row).
std::optional<CostedItem> cost_candidate(const ManufacturingBlueprint& blueprint, const CostingInputs& inputs);

}  // namespace brelvix::domain
