// universe.db, the local database of the game's static data: where it lives, how a
// connection is set up, its schema (version 10), its `meta` rows and which build it holds.
// The star-map update writes it (universe_save.hpp); every other reader opens it read-only.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/sqlite_pool.hpp"

namespace brelvix::core {

inline constexpr int64_t UNIVERSE_SCHEMA_VERSION = 10;

// Every table and index, created when missing; never alters an existing table.
extern const std::string_view UNIVERSE_SCHEMA_SQL;

// `data_dir` joined with "universe.db".
std::filesystem::path universe_db_path();

// Read-write, created when missing (parent folders too), 10-second busy timeout, the schema
// script run. Only the star-map update writes the database.
std::expected<std::unique_ptr<SQLite::Database>, std::string> open_universe_db(const std::filesystem::path& path);

// For readers: read-only, never creates the file, runs no script. The connection is kept for
// the next reader once dropped, until the file is replaced.
std::expected<PooledDatabase, std::string> open_universe_db_read_only(const std::filesystem::path& path);

// The `meta` value of the key; none for a missing file, row or any other problem.
std::optional<std::string> read_universe_meta(const std::filesystem::path& path, std::string_view key);

std::expected<void, std::string> write_universe_meta(const std::filesystem::path& path, std::string_view key,
                                                     std::string_view value);

// The installed build: none unless `schema` is an integer above 9 and `build` an integer.
std::optional<int64_t> read_sde_build(const std::filesystem::path& path);

}  // namespace brelvix::core
