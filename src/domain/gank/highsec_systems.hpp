// Keeps the high-security systems of the watched area's jump walk: gankers work there, since
// elsewhere CONCORD does not answer and a kill is no gank.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace brelvix::domain {

inline constexpr double HIGHSEC_MIN_SECURITY = 0.45;  // the game rounds 0.45 up to 0.5

// A system's security status from the star map; none when the map lacks the system.
using SystemSecurityLookup = std::function<std::optional<double>(int64_t system_id)>;

// Adds to `watched` each system of the walk (system id to jumps) whose security is known and
// at least 0.45.
void gank_keep_highsec(const std::map<int64_t, uint32_t>& walk,
                       const SystemSecurityLookup& security, std::set<int64_t>& watched);

}  // namespace brelvix::domain
