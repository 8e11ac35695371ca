/*
 * Checks how an item's category, and for modules its group as well, is turned into the kind it is
 * listed under. Anything not recognised becomes "Other".
 */
#include "domain/industry/item_kinds.hpp"

#include <algorithm>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

TEST(ItemKinds, ComeFromTheCategoryNameAndForModulesTheGroupName) {
  struct Case {
    const char* category;
    const char* group;
    std::string_view kind;
  };
  // A rig is known by a group starting with "Rig" and a space, in that exact case, so "Rigging"
  // and a bare "Rig" stay modules. The group counts for the category "Module" alone.
  const Case cases[] = {
      {"Module", "Rig Armor", "Rigs"},
      {"Module", "Rig ", "Rigs"},
      {"Module", "Rig", "Modules"},
      {"Module", "Rigging", "Modules"},
      {"Module", "rig x", "Modules"},
      {"Module", "", "Modules"},
      {"Ship", "Rig Armor", "Ships"},
      {"Charge", "", "Ammo and charges"},
      {"Drone", "", "Drones and fighters"},
      {"Fighter", "", "Drones and fighters"},
      {"Implant", "", "Implants"},
      {"Subsystem", "", "Subsystems"},
      {"Deployable", "", "Deployables"},
      {"Structure Module", "Rig Structure", "Structures"},
      {"Starbase", "", "Structures"},
      {"Orbitals", "", "Structures"},
      {"Sovereignty Structures", "", "Structures"},
      {"Infrastructure Upgrades", "", "Structures"},
      {"Structure", "", "Structures"},
      {"ship", "", "Other"},
      {"", "", "Other"},
      {"Commodity", "", "Other"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(item_kind_of(c.category, c.group), c.kind) << c.category << " / " << c.group;
    // A kind outside the published list would have no place there, so each result is looked up
    // too.
    EXPECT_NE(std::ranges::find(ITEM_KINDS, c.kind), ITEM_KINDS.end()) << c.kind;
  }
}

}  // namespace
}  // namespace brelvix::domain
