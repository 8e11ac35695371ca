/*
 * Looks up systems, wormhole types and gates in the star map, and turns class numbers and security
 * into labels. Lookups return pointers or references into the map, valid as long as its entries
 * are. The labels of systems and of wormhole types share one name table, so the two can be
 * compared as text to see whether a type leads to a system's kind of space.
 */
#include "domain/chain/star_map.hpp"

#include <array>

#include <fmt/format.h>

#include "domain/system_security.hpp"

namespace brelvix::domain {
namespace {

// Indexed by class number; 24 has no name.
constexpr std::array<std::string_view, 26> SYSTEM_CLASS_NAMES = {
    "",        "C1",      "C2",      "C3",      "C4",       "C5",       "C6",      "High-sec", "Low-sec",
    "Null-sec", "Null-sec", "Null-sec", "Thera",  "C13",      "Drifter",  "Drifter", "Drifter",  "Drifter",
    "Drifter", "Abyssal", "Abyssal", "Abyssal", "Abyssal",  "Abyssal",  "",        "Pochven",
};

bool in(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

}  // namespace

const StarSystem* StarMap::system(int64_t id) const {
  auto found = systems.find(id);
  return found == systems.end() ? nullptr : &found->second;
}

const WhType* StarMap::wh_type(std::string_view code) const {
  auto found = wh_types.find(code);
  return found == wh_types.end() ? nullptr : &found->second;
}

const std::vector<int64_t>& StarMap::neighbours(int64_t id) const {
  // Static, so the reference returned for a system without gates stays valid after the call.
  static const std::vector<int64_t> none;
  auto found = gates.find(id);
  return found == gates.end() ? none : found->second;
}

std::optional<std::string_view> system_class_name(int32_t wh_class) {
  // Must come before the table is indexed: 25 is its last index, and a negative number would turn
  // into a huge one in the cast.
  if (wh_class < 1 || wh_class > POCHVEN_CLASS) return std::nullopt;
  std::string_view name = SYSTEM_CLASS_NAMES[static_cast<size_t>(wh_class)];
  if (name.empty()) return std::nullopt;
  return name;
}

std::string system_class_label(const StarSystem& system) {
  // The name is dereferenced unchecked, which holds because each class let through here (1 to 6,
  // 12 to 18 and 25) has a name in the table. A class 7 system with security 0.2 goes by its
  // security instead.
  if (system.wh_class && (is_wormhole_system(system) || *system.wh_class == POCHVEN_CLASS))
    return std::string(*system_class_name(*system.wh_class));
  return std::string(by_security_class<std::string_view>(system.security, "High-sec", "Low-sec", "Null-sec"));
}

std::string wh_class_label(const WhType& type) {
  if (!type.target_class) return "unknown (exit side)";
  if (auto name = system_class_name(*type.target_class)) return std::string(*name);
  return fmt::format("class {}", *type.target_class);
}

bool is_wormhole_system(const StarSystem& system) {
  return system.wh_class && (in(*system.wh_class, 1, 6) || in(*system.wh_class, 12, 18));
}

}  // namespace brelvix::domain
