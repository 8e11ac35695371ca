// Reads the dogma tables from the universe database and keeps the last good load for the whole
// process. The database is only read; a later import with a new build is picked up by the next
// call, and a failed load is tried again rather than remembered.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "domain/fitting/dogma_tables.hpp"

namespace brelvix::app {

using DogmaTablesRef = std::shared_ptr<const domain::DogmaTables>;
// The tables, or the player's sentence saying why there are none.
using DogmaTablesResult = std::expected<DogmaTablesRef, std::string>;

inline constexpr std::string_view NOT_IMPORTED_TEXT = "The star map isn't loaded yet.";
inline constexpr std::string_view NO_FITTING_DATA_TEXT =
    "The star map has no fitting data yet; it reloads by itself after this update.";

// One full read of the six tables; the database's own message when a needed table is missing.
DogmaTablesResult load_dogma_tables(const std::filesystem::path& universe_db);

// Holds the tables of the newest successful load. Callers keep the reference they got for as
// long as they need it, also across a reload.
class DogmaTablesCache {
 public:
  DogmaTablesResult get(const std::filesystem::path& universe_db);

  // When and how large the file was; an unchanged file needs no look at its build.
  struct FileStamp {
    std::filesystem::file_time_type modified;
    uintmax_t size = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
  };

 private:
  std::mutex mutex_;
  std::filesystem::path path_;
  std::optional<FileStamp> stamp_;
  DogmaTablesRef tables_;
};

// The process-wide cache.
DogmaTablesResult dogma_tables(const std::filesystem::path& universe_db);

}  // namespace brelvix::app
