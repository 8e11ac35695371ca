// Measured extraction: what the pilots' running extractor programs really yield, summed per
// solar system and averaged per head, so the planner can use it in place of the player's
// estimate where the pilots already extract.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "domain/pi/colony_answers.hpp"
#include "domain/pi/system_rates.hpp"

namespace brelvix::domain {

// A program longer than this many cycles is not measured: its replay would take ever longer,
// and no real extractor runs that long.
inline constexpr uint64_t MOST_MEASURED_CYCLES = 10000;

// One system's measured programs.
struct ExtractionSums {
  double hourly = 0;  // heads × units per head an hour, over the programs
  uint64_t heads = 0;
  uint64_t extractors = 0;
  double days = 0;  // the programs' lengths added up
};
using ExtractionBySystem = std::unordered_map<int64_t, ExtractionSums>;

// The whole extractor's average units an hour by the extraction curve: `simulate_extractor`
// over the program from install to expiry, its cycles rounded, times its heads. None unless it
// can be replayed: both times read, the install before the expiry, a quantity and a cycle time
// above 0, at most MOST_MEASURED_CYCLES cycles and a finite yield.
std::optional<double> measured_hourly_units(const ExtractorProgram& program);

// Adds the program when it can be replayed; false when it adds nothing.
bool add_measured_program(const ExtractorProgram& program, ExtractionSums& sums);

// Each system with a head: units per head an hour weighted by heads, and the average days.
MeasuredYields measured_yields(const ExtractionBySystem& sums);

}  // namespace brelvix::domain
