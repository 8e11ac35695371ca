// The `wh_links` table of the app database: loading every link that has not expired (pruning
// the expired rows on the way) and saving one link. Each call opens its own connection; the
// database's busy timeout serialises writers.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "core/app_db.hpp"
#include "domain/chain/wh_link.hpp"

namespace brelvix::app {

// Never fails: an unopenable database or a failed query gives an empty map, unreadable rows
// are left out, and a delete that fails is tried again at the next load.
domain::LinkMap load_wh_links(const std::filesystem::path& app_db, double now);

// Replaces any row with the same (a, b); the error is the database's own text.
std::expected<void, std::string> save_wh_link(const std::filesystem::path& app_db, const domain::WhLink& link);
// The same on a connection the caller holds.
std::expected<void, std::string> save_wh_link(core::AppDb& db, const domain::WhLink& link);

}  // namespace brelvix::app
