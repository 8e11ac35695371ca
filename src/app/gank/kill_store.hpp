// The ganks found near home, in the app database's `gank_kills` table: the live feed and the
// sweep store them, the alert rows and the ganker ranking read them back by time and system.
// The store never reports an error: reads give what could be read, writes count what was
// stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_db.hpp"
#include "domain/gank/records.hpp"

namespace brelvix::app {

// The configured app database; the error is its display text.
std::expected<core::AppDb, std::string> gank_open_db();

// Stores the kills not stored yet; a kill that fails to store costs only itself. Returns how
// many were new (0 when nothing could be stored).
size_t gank_insert_kills(std::span<const domain::GankKill> kills);

// The stored ganks at or after `since` (a UTC time text) in `systems`, in no particular
// order. Attackers text that doesn't read gives a gank without attackers.
std::vector<domain::GankKill> gank_kills_since(std::string_view since, const std::set<int64_t>& systems);

}  // namespace brelvix::app
