/*
 * Loads the fitting tables from the SQLite database into one shared object and keeps it cached
 * until the path or the database's build changes. Loading opens a read-only connection, reads the
 * build and then each table inside one transaction, and skips rows with unexpected column types.
 * Errors travel as text in the result; SQLite exceptions are caught here and do not reach the
 * caller.
 */
#include "domain/fitting/dogma_load.hpp"

#include <optional>
#include <system_error>

#include <SQLiteCpp/SQLiteCpp.h>

#include "domain/fitting/dogma_modifiers.hpp"

namespace brelvix::domain {
namespace {

// How long a statement waits for another connection's lock before it fails.
constexpr int BUSY_TIMEOUT_MS = 5000;
// Each connection is used by one thread, so SQLite need not lock around every call.
const int READ_ONLY = SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX;

bool is_integer(const SQLite::Column& column) { return column.getType() == SQLite::INTEGER; }
bool is_real(const SQLite::Column& column) {
  return column.getType() == SQLite::FLOAT || column.getType() == SQLite::INTEGER;
}
bool is_text(const SQLite::Column& column) { return column.getType() == SQLite::TEXT; }

// Runs one statement over all its rows. A row whose columns have the wrong types is skipped
// by `read_row`; a failure while stepping keeps the rows read so far. Only a statement that
// cannot be prepared is an error, and it carries the database's message.
template <typename ReadRow>
std::optional<std::string> read_rows(SQLite::Database& db, const char* sql, ReadRow read_row) {
  // Held in an optional so that preparing and stepping can sit in separate try blocks: a failure
  // in the first is returned, one in the second only ends the reading.
  std::optional<SQLite::Statement> statement;
  try {
    statement.emplace(db, sql);
  } catch (const SQLite::Exception& e) {
    return std::string(e.what());
  }
  try {
    while (statement->executeStep()) read_row(*statement);
  } catch (const SQLite::Exception&) {
  }
  return std::nullopt;
}

// A missing meta table, a missing row and a value that is not text all give no build; none of them
// makes loading fail.
std::optional<std::string> read_build(SQLite::Database& db) {
  try {
    SQLite::Statement statement(db, "SELECT value FROM meta WHERE key = ?1");
    statement.bind(1, "build");
    if (statement.executeStep() && is_text(statement.getColumn(0))) {
      return statement.getColumn(0).getString();
    }
  } catch (const SQLite::Exception&) {
  }
  return std::nullopt;
}

std::optional<std::string> read_tables(SQLite::Database& db, DogmaTables& tables) {
  if (auto error =
          read_rows(db, "SELECT type_id, attr_id, value FROM type_attrs", [&](SQLite::Statement& row) {
            auto type = row.getColumn(0), attr = row.getColumn(1), value = row.getColumn(2);
            if (!is_integer(type) || !is_integer(attr) || !is_real(value)) return;
            tables.add_type_attribute(type.getInt64(), attr.getInt64(), value.getDouble());
          })) {
    return error;
  }
  // Closes the type attributes once the last row has been added, so it must stay behind the read
  // above.
  tables.finish_attributes();

  if (auto error = read_rows(db, "SELECT type_id, effect_id FROM type_effects", [&](SQLite::Statement& row) {
        auto type = row.getColumn(0), effect = row.getColumn(1);
        if (!is_integer(type) || !is_integer(effect)) return;
        tables.type_effects[type.getInt64()].push_back(effect.getInt64());
      })) {
    return error;
  }

  if (auto error =
          read_rows(db, "SELECT id, category, modifiers FROM dogma_effects", [&](SQLite::Statement& row) {
            auto id = row.getColumn(0), category = row.getColumn(1), modifiers = row.getColumn(2);
            if (!is_integer(id) || !is_integer(category) || !is_text(modifiers)) {
              return;
            }
            EffectInfo effect{category.getInt64(), {}};
            // A modifier list that cannot be parsed leaves the effect in the table with no
            // modifiers. It then looks like an effect listed without any, for which DogmaFit
            // consults the built-in ones.
            if (auto list = parse_modifiers(modifiers.getString())) {
              effect.modifiers = std::move(*list);
            }
            tables.effects[id.getInt64()] = std::move(effect);
          })) {
    return error;
  }

  if (auto error =
          read_rows(db, "SELECT id, default_value, stackable, high_is_good, name FROM dogma_attrs",
                    [&](SQLite::Statement& row) {
                      auto id = row.getColumn(0), fallback = row.getColumn(1), stackable = row.getColumn(2),
                           high_is_good = row.getColumn(3), name = row.getColumn(4);
                      if (!is_integer(id) || !is_real(fallback) || !is_integer(stackable) ||
                          !is_integer(high_is_good) || !is_text(name)) {
                        return;
                      }
                      tables.attribute_names[id.getInt64()] = name.getString();
                      tables.attributes[id.getInt64()] = AttributeInfo{
                          fallback.getDouble(), stackable.getInt64() != 0, high_is_good.getInt64() != 0};
                    })) {
    return error;
  }

  if (auto error = read_rows(
          db, "SELECT id, name, group_id, category_id, meta_group, group_name FROM type_info",
          [&](SQLite::Statement& row) {
            auto id = row.getColumn(0), name = row.getColumn(1), group = row.getColumn(2),
                 category = row.getColumn(3), meta = row.getColumn(4), group_name = row.getColumn(5);
            // Only the meta group may be null, and it is then stored as absent. Any other null
            // fails its type check and drops the row.
            if (!is_integer(id) || !is_text(name) || !is_integer(group) || !is_integer(category) ||
                !(is_integer(meta) || meta.isNull()) || !is_text(group_name)) {
              return;
            }
            std::optional<int64_t> meta_group;
            if (!meta.isNull()) meta_group = meta.getInt64();
            tables.add_type_info(id.getInt64(), name.getString(),
                                 TypeGroup{group.getInt64(), category.getInt64()}, meta_group,
                                 group_name.getString());
          })) {
    return error;
  }

  // Older databases have no variants table; that only means no type has variants.
  read_rows(db, "SELECT type_id, parent_id FROM type_variants", [&](SQLite::Statement& row) {
    auto type = row.getColumn(0), parent = row.getColumn(1);
    if (!is_integer(type) || !is_integer(parent)) return;
    tables.add_variant(type.getInt64(), parent.getInt64());
  });
  return std::nullopt;
}

bool file_exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// Opens a connection of its own for a single value, which is far cheaper than reloading the
// tables. No build comes back when the database cannot be opened.
std::optional<std::string> current_build(const std::filesystem::path& universe_db) {
  try {
    SQLite::Database db(universe_db.string(), READ_ONLY, BUSY_TIMEOUT_MS);
    return read_build(db);
  } catch (const SQLite::Exception&) {
    return std::nullopt;
  }
}

}  // namespace

DogmaTablesResult load_dogma_tables(const std::filesystem::path& universe_db) {
  // Checked first so that a missing file gives the import message and not SQLite's own error text.
  if (!file_exists(universe_db)) return std::unexpected(std::string(NOT_IMPORTED_TEXT));
  auto tables = std::make_shared<DogmaTables>();
  try {
    SQLite::Database db(universe_db.string(), READ_ONLY, BUSY_TIMEOUT_MS);
    // One read transaction, so that the build and all six tables come from the same state.
    db.exec("BEGIN");
    // The transaction needs no commit: it only reads, and it ends when the connection closes on
    // leaving this block.
    tables->build = read_build(db);
    if (auto error = read_tables(db, *tables)) return std::unexpected(std::move(*error));
  } catch (const SQLite::Exception& e) {
    return std::unexpected(std::string(e.what()));
  }
  // Reading can succeed and still find no effects; without them no modifier could be indexed, so
  // this is reported as an error.
  if (tables->effects.empty()) return std::unexpected(std::string(NO_FITTING_DATA_TEXT));
  return DogmaTablesRef(std::move(tables));
}

DogmaTablesResult DogmaTablesCache::get(const std::filesystem::path& universe_db) {
  // The lock is held through the check and the load, so threads asking at the same time wait and
  // then share one set of tables.
  std::lock_guard lock(mutex_);
  if (tables_ && path_ == universe_db) {
    // A file that has gone is reported even though its tables are still in memory.
    if (!file_exists(universe_db)) return std::unexpected(std::string(NOT_IMPORTED_TEXT));
    // Two absent builds compare equal, so a database without a build keeps its cached tables for
    // as long as the path stays the same.
    if (current_build(universe_db) == tables_->build) return tables_;
  }
  auto loaded = load_dogma_tables(universe_db);
  // Only a successful load replaces the cache. After a failure the earlier path and tables remain,
  // and the next call checks again.
  if (loaded) {
    path_ = universe_db;
    tables_ = *loaded;
  }
  return loaded;
}

DogmaTablesResult dogma_tables(const std::filesystem::path& universe_db) {
  // One cache for the whole process, created on the first call; the language makes that
  // initialisation thread-safe.
  static DogmaTablesCache cache;
  return cache.get(universe_db);
}

}  // namespace brelvix::domain
