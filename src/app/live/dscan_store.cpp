/*
 * Saves pasted d-scans and reads them back, opening the database in each call. A save inserts
 * first and prunes second, in separate try blocks, so a failed prune can't make a stored scan look
 * lost. A load returns all of the system's rows or an error, never part of the list.
 */
#include "app/live/dscan_store.hpp"

#include <optional>

#include <SQLiteCpp/SQLiteCpp.h>

#include "core/app_db.hpp"

namespace brelvix::app {
namespace {

// Expects the time in column 0 and the text in column 1, as load_dscans selects them. An integer
// time is accepted too, since SQLite may hold a whole number as one; a NULL in either column gives
// none.
std::optional<SavedDscan> read_dscan_row(SQLite::Statement& row) {
  const SQLite::Column at = row.getColumn(0);
  const SQLite::Column text = row.getColumn(1);
  if (!(at.isFloat() || at.isInteger()) || !text.isText()) return std::nullopt;
  return SavedDscan{at.getDouble(), text.getString()};
}

}  // namespace

std::expected<void, std::string> store_dscan(const std::filesystem::path& app_db, int64_t system_id,
                                             std::string_view text, double now) {
  auto db = core::open_app_db(app_db);
  if (!db) return std::unexpected(db.error());
  try {
    SQLite::Statement insert(*db, "INSERT INTO dscans (system_id, at, text) VALUES (?1, ?2, ?3)");
    insert.bind(1, system_id);
    insert.bind(2, now);
    insert.bind(3, std::string(text));
    insert.exec();
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
  try {
    // AND binds tighter than OR: every system's old scans, and this system's beyond the newest.
    SQLite::Statement prune(*db, R"sql(DELETE FROM dscans WHERE at < ?1 OR id NOT IN
         (SELECT id FROM dscans WHERE system_id = ?2 ORDER BY at DESC LIMIT ?3) AND system_id = ?2)sql");
    // With now at 1000000 the cutoff is 740800: a scan at 740799 goes, one at 740800 stays unless
    // five newer ones of this system push it out.
    prune.bind(1, now - DSCAN_KEEP_SECONDS);
    prune.bind(2, system_id);
    prune.bind(3, DSCANS_KEPT_PER_SYSTEM);
    prune.exec();
  } catch (const std::exception&) {
  }
  return {};
}

std::expected<std::vector<SavedDscan>, std::string> load_dscans(const std::filesystem::path& app_db,
                                                                int64_t system_id) {
  auto db = core::open_app_db(app_db);
  if (!db) return std::unexpected(db.error());
  try {
    SQLite::Statement query(*db, "SELECT at, text FROM dscans WHERE system_id = ?1 ORDER BY at DESC");
    query.bind(1, system_id);
    std::vector<SavedDscan> scans;
    while (query.executeStep()) {
      auto scan = read_dscan_row(query);
      if (!scan) return std::unexpected(std::string("A stored d-scan doesn't read."));
      scans.push_back(std::move(*scan));
    }
    return scans;
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

}  // namespace brelvix::app
