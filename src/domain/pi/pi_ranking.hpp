// The PI scan's system finder: the candidate systems that pass the player's security and
// distance filters, scored by what the pilots' colonies would earn there, and the list the
// screen shows (the best systems plus the player's own PI systems wherever they rank).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "domain/pi/pilot_allocation.hpp"
#include "domain/pi/system_row.hpp"

namespace brelvix::domain {

// How many of the best systems the finder lists besides the player's own.
inline constexpr size_t PI_FINDER_BEST = 40;

// The most jumps from home a candidate may be; none for any distance.
using PiJumpLimit = std::optional<uint32_t>;

// The scores of the candidates, in candidate order, whose shown security is at least
// `min_security` and that lie within the jump limit (a candidate without a known distance
// fails a limit), leaving out those that score nothing.
std::vector<PiSystemScore> rank_pi_candidates(std::span<const PiCandidate> candidates, double min_security,
                                              PiJumpLimit jump_limit, const PiScoreContext& context);

// Best first; equal values keep their order.
void sort_pi_scores(std::vector<PiSystemScore>& scores);

// The best PI_FINDER_BEST of `ranked`, then each of `own` not among them, best first.
std::vector<PiSystemScore> merge_pi_scores(std::span<const PiSystemScore> ranked,
                                           std::span<const PiSystemScore> own);

// The ids of the systems named (ASCII case ignored); for each name the first match in system
// id order.
std::unordered_set<int64_t> select_pi_systems(std::span<const std::string> names, const PiSystemsMap& systems);

// The systems' ids in ascending order, for a walk that doesn't depend on the map's order.
std::vector<int64_t> pi_system_ids_in_order(const PiSystemsMap& systems);

}  // namespace brelvix::domain
