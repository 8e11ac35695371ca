// The app database `brelvix.db`: the pilots' history and the settings table. Each unit of work
// opens its own connection with `open_app_db`, which brings the schema up to date, and drops
// it when done. Each feature owns the rows of its tables; the schema is kept here.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include <SQLiteCpp/Database.h>

namespace brelvix::core {

using AppDb = SQLite::Database;

inline constexpr int APP_DB_VERSION = 13;

// The scripts in order; script n brings user_version from n-1 to n.
std::span<const std::string_view> app_db_migrations();

std::filesystem::path app_db_path();

// A connection with the schema at version 13 or later; the error is SQLite's message.
std::expected<AppDb, std::string> open_app_db(const std::filesystem::path& path);

// Connections this process has opened so far: how a page's reads of the database are counted.
uint64_t app_db_opens();

}  // namespace brelvix::core
