// The industry scan's decisions before it costs anything: which products are worth costing,
// which pilots can build a blueprint, which materials common high-security ore supplies, and
// which courier contracts are the same contract seen by two pilots.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "domain/industry/blueprint_tables.hpp"
#include "domain/industry/cost_model.hpp"
#include "domain/industry/industry_pilot.hpp"

namespace brelvix::domain {

// Ore type id → (material type id, quantity per portion), from the reprocess table.
using ReprocessMap = std::unordered_map<int64_t, std::vector<MaterialQty>>;

// Compared whole and case-sensitively with a type's name.
inline constexpr std::array<std::string_view, 6> COMMON_ORES = {"Veldspar",    "Scordite", "Pyroxeres",
                                                               "Plagioclase", "Omber",    "Kernite"};

// Tech I, traded products outside structures, capital hulls and planetary goods.
bool is_buildable_product(const TypeInfoMap& types, const ManufacturingBlueprint& blueprint);

// Industry trained and every required skill at its level.
bool pilot_can_build(const SkillIds& skill_ids, const ManufacturingBlueprint& blueprint, const IndustryPilot& pilot);

// The minerals the six common ores reprocess into.
TypeIdSet collect_ore_materials(const TypeInfoMap& types, const ReprocessMap& reprocess);

// Keeps the first of contracts with the same issue date, route and whole-ISK reward.
void dedupe_courier_contracts(std::vector<CourierContract>& contracts);

}  // namespace brelvix::domain
