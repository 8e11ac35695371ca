/*
 * Reads an archive's change counter and the schema version into one comparable marker, with a
 * missing counter row treated as an error.
 */
#include "app/readmodel/archive_marker.hpp"

#include <SQLiteCpp/Statement.h>

namespace brelvix::app {

std::expected<ArchiveMarker, std::string> read_archive_marker(core::AppDb& db, std::string_view archive) {
  try {
    SQLite::Statement counter(db, "SELECT counter FROM archive_changes WHERE archive = ?1");
    counter.bind(1, std::string(archive));
    if (!counter.executeStep()) return std::unexpected(std::string("no change counter for ") + std::string(archive));
    // Two statements, so the pair surely describes one state only inside a transaction.
    return ArchiveMarker{counter.getColumn(0).getInt64(), db.execAndGet("PRAGMA schema_version").getInt64()};
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

}  // namespace brelvix::app
