// The game universe in memory: solar systems, stargates and wormhole types, as the star-map
// holder of the live feature builds them from the universe database. A map is immutable once
// published, so any thread may read it without a lock. Also the class labels shown for a
// system's space and for where a wormhole type leads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brelvix::domain {

struct StarSystem {
  int64_t id = 0;
  std::string name;
  int64_t constellation_id = 0;
  int64_t region_id = 0;
  // The region's name; empty when the regions table has no such id.
  std::string region;
  // As stored, not rounded.
  double security = 0;
  std::optional<int32_t> wh_class;
};

struct WhType {
  std::string code;
  int64_t type_id = 0;
  // Absent for types that lead nowhere in particular, such as "K162".
  std::optional<int32_t> target_class;
  std::optional<double> lifetime_min;
  std::optional<double> total_mass;
  std::optional<double> jump_mass;
};

// Lets `wh_types` be searched with a string_view without making a string.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct StarMap {
  std::unordered_map<int64_t, StarSystem> systems;
  // Each system's neighbours one stargate jump away, ascending and without repeats; every
  // gate is entered in both directions.
  std::unordered_map<int64_t, std::vector<int64_t>> gates;
  std::unordered_map<std::string, WhType, TextHash, std::equal_to<>> wh_types;

  // Null for an unknown id.
  const StarSystem* system(int64_t id) const;
  const WhType* wh_type(std::string_view code) const;
  // The neighbours of a system; empty when it has no gates.
  const std::vector<int64_t>& neighbours(int64_t id) const;
};

// The wormhole class number of Pochven's systems.
inline constexpr int32_t POCHVEN_CLASS = 25;

// The name of a class number: "C1".."C6", "High-sec", "Low-sec", "Null-sec", "Thera", "C13",
// "Drifter", "Abyssal", "Pochven"; none for 24 and anything outside 1..25.
std::optional<std::string_view> system_class_name(int32_t wh_class);

// The label of a system's space: the class name for wormhole space and Pochven, otherwise
// the security decides (the class of known space is not always right).
std::string system_class_label(const StarSystem& system);

// Where a wormhole type leads: "unknown (exit side)" without a target class, "class 24" for
// a number without a name.
std::string wh_class_label(const WhType& type);

// Class 1..6 or 12..18: C1 to C6, Thera, C13 and Drifter space. Everything else, Abyssal and
// Pochven included, counts as known space.
bool is_wormhole_system(const StarSystem& system);

}  // namespace brelvix::domain
