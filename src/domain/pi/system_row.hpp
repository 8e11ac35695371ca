// One line of the PI scan's list of systems: the system's planets by type, what the pilots'
// allocated colonies would earn there, its export tax and extraction terms and its distance
// from the industry home and the market hub.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "domain/pi/pilot_allocation.hpp"
#include "domain/pi/system_rates.hpp"

namespace brelvix::domain {

struct PiPlanetInfo {
  std::string planet_type;
  int64_t planet_id = 0;
  int64_t celestial_index = 0;
};

// A known-space system with its planets in celestial order.
struct PiSystemInfo {
  std::string name;
  double security = 0;
  std::vector<PiPlanetInfo> planets;
};
using PiSystemsMap = std::unordered_map<int64_t, PiSystemInfo>;

// System id to its jumps from the industry home.
using HomeJumps = std::unordered_map<int64_t, uint32_t>;

struct PiSystemRow {
  HeadRateSource head_source;
  std::string name;
  std::optional<uint32_t> home_jumps;
  double security = 0;
  std::map<std::string, uint64_t> planet_counts;  // planet type name to planets of that type
  double isk_per_day = 0;
  uint64_t colonies = 0;
  double tax_rate = 0;  // export tax rate at the given Customs Code Expertise level
  double per_head = 0;
  uint32_t hub_jumps = 0;
  uint32_t hub_ring = 0;
  bool in_plan = false;
};

// None when the scored system is missing from the systems or the rates.
std::optional<PiSystemRow> build_pi_system_row(const PiSystemScore& score,
                                               const PiSystemsMap& systems,
                                               const PiRatesMap& rates, const HomeJumps& home,
                                               uint32_t customs_level,
                                               const std::unordered_set<int64_t>& plan_systems);

}  // namespace brelvix::domain
