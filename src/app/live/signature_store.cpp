/*
 * Keeps the signatures pasted per system and works out, on loading, which ones the latest paste
 * left out. A save gives every row of a paste the same time and carries over when each signature
 * was first seen. A load purges old rows, reads the system's remaining ones and compares their
 * paste times, so the missing flag is derived each time and not stored.
 */
#include "app/live/signature_store.hpp"

#include <algorithm>
#include <optional>

#include <SQLiteCpp/SQLiteCpp.h>


namespace brelvix::app {
namespace {

using domain::Signature;

// Rows not pasted for this long are gone.
constexpr double SIGNATURE_KEEP_SECONDS = 259200;

struct StoredSignature {
  Signature row;
  double pasted_at = 0;
};

// The column numbers follow the SELECT in load_system_signatures, with the signal at 3 and the
// paste time at 6. A column of the wrong type, NULL included, gives none, because SQLite's getters
// would otherwise convert it silently.
std::optional<StoredSignature> read_signature_row(SQLite::Statement& query) {
  for (int text_column : {0, 1, 2, 4, 5}) {
    if (!query.getColumn(text_column).isText()) return std::nullopt;
  }
  for (int number_column : {3, 6}) {
    const SQLite::Column column = query.getColumn(number_column);
    if (!column.isFloat() && !column.isInteger()) return std::nullopt;
  }
  StoredSignature stored;
  stored.row.sig_id = query.getColumn(0).getString();
  stored.row.grp = query.getColumn(1).getString();
  stored.row.name = query.getColumn(2).getString();
  stored.row.signal = query.getColumn(3).getDouble();
  stored.row.code = query.getColumn(4).getString();
  stored.row.note = query.getColumn(5).getString();
  stored.pasted_at = query.getColumn(6).getDouble();
  return stored;
}

// A row is missing when the latest paste holds at least two rows and this one is older, so a
// paste of one signature never marks the others.
void flag_missing(std::vector<StoredSignature>& rows) {
  // With paste times 100, 200 and 200 the latest is 200, held by two rows, and the row at 100 is
  // missing. With 100, 100 and 200 only one row holds it, so latest falls back to 0 and no row is
  // flagged.
  double latest = 0;
  for (const StoredSignature& stored : rows) latest = std::max(latest, stored.pasted_at);
  // Exact comparison works because store_pasted_signatures writes the same now to every row of a
  // paste.
  auto in_latest = std::ranges::count_if(rows, [&](const StoredSignature& s) { return s.pasted_at == latest; });
  if (in_latest < 2) latest = 0;
  for (StoredSignature& stored : rows) stored.row.missing = latest > stored.pasted_at;
}

// An unknown signature or a NULL time gives none, and the save then uses now.
std::optional<double> first_seen_of(core::AppDb& db, int64_t system_id, const std::string& sig_id) {
  try {
    SQLite::Statement query(db, "SELECT first_seen FROM signatures WHERE system_id = ?1 AND sig_id = ?2");
    query.bind(1, system_id);
    query.bind(2, sig_id);
    if (query.executeStep() && !query.getColumn(0).isNull()) return query.getColumn(0).getDouble();
  } catch (const std::exception&) {
    // A failed lookup counts the signature as new.
  }
  return std::nullopt;
}

std::expected<size_t, std::string> purge_stale(core::AppDb& db, double now) {
  try {
    SQLite::Statement remove(db, "DELETE FROM signatures WHERE pasted_at < ?1");
    // With now at 1000000, rows pasted before 740800 go and one at exactly 740800 stays.
    remove.bind(1, now - SIGNATURE_KEEP_SECONDS);
    return static_cast<size_t>(remove.exec());
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

}  // namespace

std::expected<size_t, std::string> purge_stale_signatures(const std::filesystem::path& app_db, double now) {
  auto db = core::open_app_db(app_db);
  if (!db) return std::unexpected(db.error());
  return purge_stale(*db, now);
}

std::vector<Signature> load_system_signatures(const std::filesystem::path& app_db, int64_t system_id, double now) {
  auto db = core::open_app_db(app_db);
  if (!db) return {};
  return load_system_signatures(*db, system_id, now);
}

std::vector<Signature> load_system_signatures(core::AppDb& db, int64_t system_id, double now) {
  (void)purge_stale(db, now);
  std::vector<StoredSignature> rows;
  try {
    SQLite::Statement query(db, R"sql(SELECT sig_id, grp, name, signal, code, note, pasted_at FROM signatures
                                      WHERE system_id = ?1 ORDER BY sig_id)sql");
    query.bind(1, system_id);
    while (query.executeStep()) {
      // An unreadable row is only skipped, while a failed step discards everything read so far.
      if (auto stored = read_signature_row(query)) rows.push_back(std::move(*stored));
    }
  } catch (const std::exception&) {
    return {};
  }
  // Needs the complete list, since the latest paste time is taken over all the system's rows.
  flag_missing(rows);
  std::vector<Signature> signatures;
  for (StoredSignature& stored : rows) signatures.push_back(std::move(stored.row));
  return signatures;
}

std::expected<void, std::string> store_pasted_signatures(const std::filesystem::path& app_db, int64_t system_id,
                                                         std::span<const Signature> rows, double now) {
  auto db = core::open_app_db(app_db);
  if (!db) return std::unexpected(db.error());
  for (const Signature& row : rows) {
    // Must come before the insert: REPLACE removes the stored row, and its first-seen time with
    // it.
    double first_seen = first_seen_of(*db, system_id, row.sig_id).value_or(now);
    try {
      // The nine values must follow the table's own column order. A replaced row's old code and
      // note last only if the caller merged them into the new one.
      SQLite::Statement insert(*db, "INSERT OR REPLACE INTO signatures VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9)");
      insert.bind(1, system_id);
      insert.bind(2, row.sig_id);
      insert.bind(3, row.grp);
      insert.bind(4, row.name);
      insert.bind(5, row.signal);
      insert.bind(6, row.code);
      insert.bind(7, row.note);
      insert.bind(8, first_seen);
      insert.bind(9, now);
      insert.exec();
    } catch (const std::exception& e) {
      return std::unexpected(std::string(e.what()));
    }
  }
  return {};
}

void set_code_where_empty(const std::filesystem::path& app_db, int64_t system_id, std::string_view sig_id,
                          std::string_view code) {
  auto db = core::open_app_db(app_db);
  if (!db) return;
  try {
    // The test for an empty code is part of the update itself, so a code another connection has
    // just set is not overwritten.
    SQLite::Statement update(*db,
                             "UPDATE signatures SET code = ?1 WHERE system_id = ?2 AND sig_id = ?3 AND code = ''");
    update.bind(1, std::string(code));
    update.bind(2, system_id);
    update.bind(3, std::string(sig_id));
    update.exec();
  } catch (const std::exception&) {
  }
}

std::expected<bool, std::string> update_signature_code(const std::filesystem::path& app_db, int64_t system_id,
                                                       std::string_view sig_id, std::string_view code) {
  auto db = core::open_app_db(app_db);
  if (!db) return std::unexpected(db.error());
  try {
    // The count tells an unknown signature apart from a changed one. A failure here answers false,
    // while a failed update below returns the error. Unlike set_code_where_empty, this overwrites
    // an existing code.
    SQLite::Statement count(*db, "SELECT COUNT(*) FROM signatures WHERE system_id = ?1 AND sig_id = ?2");
    count.bind(1, system_id);
    count.bind(2, std::string(sig_id));
    if (!count.executeStep() || count.getColumn(0).getInt64() == 0) return false;
  } catch (const std::exception&) {
    return false;
  }
  try {
    SQLite::Statement update(*db, "UPDATE signatures SET code = ?1 WHERE system_id = ?2 AND sig_id = ?3");
    update.bind(1, std::string(code));
    update.bind(2, system_id);
    update.bind(3, std::string(sig_id));
    update.exec();
    return true;
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

std::expected<void, std::string> delete_signatures(const std::filesystem::path& app_db, int64_t system_id,
                                                   std::span<const std::string> sig_ids) {
  auto db = core::open_app_db(app_db);
  if (!db) return std::unexpected(db.error());
  try {
    SQLite::Statement remove(*db, "DELETE FROM signatures WHERE system_id = ?1 AND sig_id = ?2");
    for (const std::string& sig_id : sig_ids) {
      // One statement serves all the ids, and SQLite refuses new bindings on a statement that has
      // run until it is reset. An id without a row deletes nothing and is no error.
      remove.reset();
      remove.bind(1, system_id);
      remove.bind(2, sig_id);
      remove.exec();
    }
    return {};
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

}  // namespace brelvix::app
