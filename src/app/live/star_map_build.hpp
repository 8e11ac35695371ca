// Reads one star map out of the universe database: regions, systems, stargates and wormhole
// types. Rows of the wrong shape are skipped one by one and a table that can't be read gives
// an empty part; only a file without systems or without a valid build yields nothing.
#pragma once

#include <filesystem>
#include <optional>

#include "domain/chain/star_map.hpp"

namespace brelvix::app {

// Opens the file read-only; none when it can't be opened, holds no system or no valid build.
std::optional<domain::StarMap> build_star_map(const std::filesystem::path& universe_db);

}  // namespace brelvix::app
