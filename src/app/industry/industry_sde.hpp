// The industry engine's way into the universe database: only once the static data import has
// installed a build, read-only and never creating the file, so a scan that runs around the
// swap of a fresh map can't leave an empty database behind.
#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "core/sqlite_pool.hpp"

namespace brelvix::app {

inline constexpr std::string_view SDE_NOT_LOADED_FOR_INDUSTRY =
    "The SDE isn't loaded with industry data yet. It downloads on start (status bar), or from EVE access.";

// The error is SDE_NOT_LOADED_FOR_INDUSTRY without an installed build, else the database's
// own message.
std::expected<core::PooledDatabase, std::string> open_industry_sde();

}  // namespace brelvix::app
