// The system panel's "Who lives here" box: for a wormhole-class system, the corporations and
// alliances that killed or died there in the last 30 days by zKillboard, most active first,
// with the structures they lost. zKillboard's list is kept an hour; its killmails come from ESI
// through the shared killmail fetch, newest first, for at most 20 seconds a render (the rest
// come on a later render, the ones read kept for good). Never fails: zKillboard's refusal is
// shown in the box.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "domain/chain/star_map.hpp"
#include "domain/gank/system_killers.hpp"

namespace brelvix::app {

inline constexpr double ZKB_SYSTEM_LIST_SECONDS = 3600;
inline constexpr std::chrono::seconds KILLMAIL_READ_BUDGET{20};

// Writes nothing for a system the star map gives no wormhole class above 0.
void render_who_lives_here(std::string& out, int64_t system_id, const domain::StarMap* map);

// One table row per group, at most `limit`; names by group id, the id where there is none.
std::string render_resident_rows(std::span<const domain::SystemKillerRow> rows, size_t limit,
                                 const std::map<int64_t, std::string>& names, double now);

}  // namespace brelvix::app
