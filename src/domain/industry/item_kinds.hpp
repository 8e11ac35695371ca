// The ten coarse kinds of the items the industry scan costs (ships, modules, rigs, …), worked
// out from the product's category and group names. The industry tabs offer one checkbox per
// kind and leave out the items of the kinds the player unticked.
#pragma once

#include <array>
#include <string_view>

#include "domain/industry/industry_scan_result.hpp"

namespace brelvix::domain {

// In the order the filter bar offers them; shown, stored and compared exactly.
inline constexpr std::array<std::string_view, 10> ITEM_KINDS = {
    "Modules", "Rigs", "Ammo and charges", "Ships", "Drones and fighters",
    "Deployables", "Implants", "Subsystems", "Structures", "Other"};

// One of ITEM_KINDS; names are compared exactly, the group only for modules.
std::string_view item_kind_of(std::string_view category_name, std::string_view group_name);
std::string_view item_kind_of(const CostedItem& item);

}  // namespace brelvix::domain
