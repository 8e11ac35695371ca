/*
 * Stores JSON documents as text rows of the `settings` table, calling `open_app_db` in each
 * operation. The `pref_` functions without a path supply the app's own and hand on to those that
 * take one; both kinds of update end in `pref_update_text_at`, which reads and writes in one
 * transaction. The helpers in the unnamed namespace may throw: the functions that open the
 * database turn SQLite's exceptions into error strings. A flag per thread makes writes dry runs.
 */
#include "core/settings.hpp"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "core/app_db.hpp"

namespace brelvix::core {
namespace {

// Per thread, so a dry run on one thread leaves the writes of the others alone.
thread_local bool dry_run = false;

std::optional<std::string> read_text(SQLite::Database& db, std::string_view key) {
  SQLite::Statement query(db, "SELECT value FROM settings WHERE key = ?1");
  query.bind(1, std::string(key));
  if (!query.executeStep()) return std::nullopt;
  return query.getColumn(0).getString();
}

std::optional<Json> read_value(SQLite::Database& db, std::string_view key) {
  auto text = read_text(db, key);
  if (!text) return std::nullopt;
  // With exceptions off, text that doesn't parse gives a discarded value, which the next line
  // turns into none.
  Json value = Json::parse(*text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

void write_value(SQLite::Database& db, std::string_view key, const Json& value) {
  SQLite::Statement insert(db, "INSERT OR REPLACE INTO settings VALUES (?1, ?2)");
  insert.bind(1, std::string(key));
  insert.bind(2, compact_json(value));
  insert.exec();
}

}  // namespace

// The earlier flag is kept so that guards can nest: an inner one ending puts back true, and the
// outermost puts back false.
PrefDryRun::PrefDryRun() : outer_(dry_run) { dry_run = true; }

PrefDryRun::~PrefDryRun() { dry_run = outer_; }

std::string compact_json(const Json& value) {
  // Invalid UTF-8 inside a text is replaced rather than refused, so a document always saves.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::expected<std::optional<Json>, std::string> settings_get_json(const std::filesystem::path& db_path,
                                                                  std::string_view key) {
  auto db = open_app_db(db_path);
  if (!db) return std::unexpected(db.error());
  try {
    return read_value(*db, key);
  } catch (const SQLite::Exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

std::expected<void, std::string> settings_put_json(const std::filesystem::path& db_path, std::string_view key,
                                                   const Json& value) {
  // Comes before the open, so a dry run succeeds without touching the database.
  if (dry_run) return {};
  auto db = open_app_db(db_path);
  if (!db) return std::unexpected(db.error());
  try {
    write_value(*db, key, value);
    return {};
  } catch (const SQLite::Exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

std::expected<std::optional<std::string>, std::string> settings_get_text(const std::filesystem::path& db_path,
                                                                         std::string_view key) {
  auto db = open_app_db(db_path);
  if (!db) return std::unexpected(db.error());
  try {
    return read_text(*db, key);
  } catch (const SQLite::Exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

Json pref_get(std::string_view key) {
  auto value = settings_get_json(app_db_path(), key);
  // The first test catches a failed read, the second a missing key or text that is not JSON.
  if (!value || !*value) return nullptr;
  return std::move(**value);
}

std::expected<void, std::string> pref_put(std::string_view key, const Json& value) {
  return settings_put_json(app_db_path(), key, value);
}

std::expected<Json, std::string> pref_update_text_at(const std::filesystem::path& db_path, std::string_view key,
                                                     const PrefTextChange& change) {
  auto db = open_app_db(db_path);
  if (!db) return std::unexpected(db.error());
  try {
    // A single read with no write after it needs no transaction.
    if (dry_run) return change(read_text(*db, key));
    // IMMEDIATE takes the write lock before the read. With a later lock, two updates adding 1
    // could both read 5, and both would work out 6.
    SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
    auto next = change(read_text(*db, key));
    // Leaving before the commit rolls the transaction back when it is destroyed.
    if (!next) return std::unexpected(next.error());
    write_value(*db, key, *next);
    transaction.commit();
    return std::move(*next);
  } catch (const SQLite::Exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

std::expected<Json, std::string> pref_update_text(std::string_view key, const PrefTextChange& change) {
  return pref_update_text_at(app_db_path(), key, change);
}

std::expected<Json, std::string> pref_update_at(const std::filesystem::path& db_path, std::string_view key,
                                                const PrefChange& change) {
  return pref_update_text_at(db_path, key, [&](const std::optional<std::string>& stored) {
    // Stored text that doesn't parse reaches the change as null, like a missing row, and an
    // accepted result then replaces it.
    Json current = stored ? Json::parse(*stored, nullptr, false) : Json(nullptr);
    return change(current.is_discarded() ? Json(nullptr) : current);
  });
}

std::expected<Json, std::string> pref_update(std::string_view key, const PrefChange& change) {
  return pref_update_at(app_db_path(), key, change);
}

}  // namespace brelvix::core
