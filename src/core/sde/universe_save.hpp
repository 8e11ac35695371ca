// Writes one archive's rows into a fresh universe database beside the live one and swaps it
// in, so that readers never see a half-built map. Called only by the star-map update, which
// holds the process lock and the cross-process `universe.db.lock` around it.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "core/sde/sde_data.hpp"

namespace brelvix::core {

// Builds `path` + ".tmp" afresh (no journal and no syncs while the rows go in, each group of
// tables in one transaction, the indexes after the rows), syncs it whole, then renames it over
// `path` (20 tries 250 ms apart, then a copy of every table into the live file in one
// transaction). On failure the live file is untouched and the error is the database's or file
// system's text.
std::expected<void, std::string> save_universe_db(const std::filesystem::path& path, int64_t build,
                                                  const SdeData& data);

}  // namespace brelvix::core
