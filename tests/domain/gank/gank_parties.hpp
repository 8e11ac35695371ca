// The groups the gank tests' attackers fly for: a player alliance, a player corporation and an
// NPC corporation.
#pragma once

#include <cstdint>

namespace brelvix::domain {

inline constexpr int64_t ALLIANCE = 99000001;
inline constexpr int64_t CORP = 98000001;
inline constexpr int64_t NPC_CORP = 1000166;

}  // namespace brelvix::domain
