// Spreading the pilots' free planet slots over the planets of a system so that together they
// earn the most, and scoring a candidate system by that total. The PI scan scores every
// candidate system with it and shares the planned planets among the pilots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "domain/industry/industry_settings.hpp"
#include "domain/pi/planet_economics.hpp"
#include "domain/pi/system_rates.hpp"

namespace brelvix::domain {

// A pilot's planetary-industry skills as the planning sees them.
struct PiPilotEntry {
  uint32_t command_center_level = 0;  // Command Center Upgrades
  uint32_t planet_limit = 1;          // Interplanetary Consolidation + 1
  uint8_t customs_level = 0;          // Customs Code Expertise
};

// A system offered for scoring.
struct PiCandidate {
  std::vector<std::string> planet_types;  // one per planet, in planet order
  std::optional<uint32_t> jumps_from_home;
  int64_t system_id = 0;
  double security = 0;
};

struct PiSystemScore {
  int64_t system_id = 0;
  double isk_per_day = 0;
  uint64_t colonies = 0;
};

// What scoring every candidate of one scan shares.
struct PiScoreContext {
  std::span<const PiPilotEntry> pilots;
  const PiRatesMap& rates;
  const PricedChainMap& chains;
  const IndustrySettings& courier;
};

// (pilot, planet) pairs in the order they were made: round by round, each pilot (most slots
// first) takes its best free planet that earns something, no planet taking more pilots than
// the slots spread evenly allow. `values` holds one row per pilot, one value per planet.
std::vector<std::pair<size_t, size_t>> allocate_pi_pilots(
    std::span<const uint64_t> slots, const std::vector<std::vector<double>>& values);

// The best the pilots with a command center skill earn a day in the system; none when that is
// nothing.
std::optional<PiSystemScore> score_pi_system(const PiScoreContext& context,
                                             const PiCandidate& candidate);

}  // namespace brelvix::domain
