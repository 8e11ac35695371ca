// Replays an extractor program a pilot has running, so the planner can use measured extraction
// instead of the player's estimate. A program starts from a base quantity per cycle and yields
// less as it goes on, with a wave on top.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace brelvix::domain {

// Units each cycle yields, in cycle order.
std::vector<double> extractor_cycle_outputs(double quantity, double cycle_secs, uint64_t cycles);

// Average units per head an hour over the whole program; nothing for an empty program or one
// that yields nothing.
std::optional<double> simulate_extractor(double quantity, double cycle_secs, uint64_t cycles,
                                         uint64_t heads);

}  // namespace brelvix::domain
