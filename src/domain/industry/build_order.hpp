// Builder order: of the pilots able to build an item, the one with the most manufacturing
// slots first, then the one with more Industry training; the industry pages name builders in
// this order.
#pragma once

#include <vector>

#include "domain/industry/industry_pilot.hpp"

namespace brelvix::domain {

// Stable: pilots equal on both counts keep the scan's pilot order.
void sort_pilots_by_build_slots(std::vector<const IndustryPilot*>& pilots, const SkillIds& skill_ids);

}  // namespace brelvix::domain
