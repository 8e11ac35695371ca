#include "domain/industry/item_kinds.hpp"

#include <utility>

namespace brelvix::domain {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 13> KIND_OF_CATEGORY = {{
    {"Ship", "Ships"},
    {"Charge", "Ammo and charges"},
    {"Drone", "Drones and fighters"},
    {"Fighter", "Drones and fighters"},
    {"Implant", "Implants"},
    {"Subsystem", "Subsystems"},
    {"Deployable", "Deployables"},
    // Structure rigs and fittings are structures, not modules or rigs.
    {"Structure", "Structures"},
    {"Structure Module", "Structures"},
    {"Starbase", "Structures"},
    {"Orbitals", "Structures"},
    {"Sovereignty Structures", "Structures"},
    {"Infrastructure Upgrades", "Structures"},
}};

}  // namespace

std::string_view item_kind_of(std::string_view category_name, std::string_view group_name) {
  if (category_name == "Module") return group_name.starts_with("Rig ") ? "Rigs" : "Modules";
  for (const auto& [category, kind] : KIND_OF_CATEGORY) {
    if (category == category_name) return kind;
  }
  return "Other";
}

std::string_view item_kind_of(const CostedItem& item) { return item_kind_of(item.category_name, item.group_name); }

}  // namespace brelvix::domain
