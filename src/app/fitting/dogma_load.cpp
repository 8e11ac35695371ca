/*
 * Loads the fitting data from the universe database into memory and keeps the result for later
 * calls. A load opens a read-only connection, reads the build and then each table through a row
 * reader, and finishes the attributes once all rows are in. The cache sits in front: it compares
 * the file's stamp first, then the build, and loads anew only when both differ. Callers come in
 * through dogma_tables, which shares one cache across the process.
 */
#include "app/fitting/dogma_load.hpp"

#include <optional>
#include <system_error>

#include <SQLiteCpp/SQLiteCpp.h>

#include "domain/fitting/dogma_modifiers.hpp"

namespace brelvix::app {

using domain::AttributeInfo;
using domain::DogmaTables;
using domain::EffectInfo;
using domain::TypeGroup;

namespace {

// How long SQLite waits on a database locked by another connection before the call fails.
constexpr int BUSY_TIMEOUT_MS = 5000;
// Each connection is used by one thread, so SQLite need not lock around every call.
const int READ_ONLY = SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX;

bool is_integer(const SQLite::Column& column) { return column.getType() == SQLite::INTEGER; }
// SQLite may hold a whole number as INTEGER even where fractions are expected, so 5 is accepted as
// well as 5.5.
bool is_real(const SQLite::Column& column) {
  return column.getType() == SQLite::FLOAT || column.getType() == SQLite::INTEGER;
}
bool is_text(const SQLite::Column& column) { return column.getType() == SQLite::TEXT; }

void read_type_attribute(SQLite::Statement& row, DogmaTables& tables) {
  auto type = row.getColumn(0), attribute = row.getColumn(1), value = row.getColumn(2);
  if (!is_integer(type) || !is_integer(attribute) || !is_real(value)) return;
  tables.add_type_attribute(type.getInt64(), attribute.getInt64(), value.getDouble());
}

void read_type_effect(SQLite::Statement& row, DogmaTables& tables) {
  auto type = row.getColumn(0), effect = row.getColumn(1);
  if (!is_integer(type) || !is_integer(effect)) return;
  // Effects are appended in row order, so a type gathers as many as it has rows.
  tables.type_effects[type.getInt64()].push_back(effect.getInt64());
}

void read_effect(SQLite::Statement& row, DogmaTables& tables) {
  auto id = row.getColumn(0), category = row.getColumn(1), modifiers = row.getColumn(2);
  if (!is_integer(id) || !is_integer(category) || !is_text(modifiers)) return;
  EffectInfo effect{category.getInt64(), {}};
  // Modifiers that don't parse leave the effect in place with an empty list, so its category is
  // still known. Only wrong column types drop the whole row.
  if (auto list = domain::parse_modifiers(modifiers.getString())) effect.modifiers = std::move(*list);
  // Assignment rather than insertion: if an id comes twice, the later row wins.
  tables.effects[id.getInt64()] = std::move(effect);
}

void read_attribute(SQLite::Statement& row, DogmaTables& tables) {
  auto id = row.getColumn(0), fallback = row.getColumn(1), stackable = row.getColumn(2),
       high_is_good = row.getColumn(3), name = row.getColumn(4);
  if (!is_integer(id) || !is_real(fallback) || !is_integer(stackable) || !is_integer(high_is_good) ||
      !is_text(name)) {
    return;
  }
  tables.attribute_names[id.getInt64()] = name.getString();
  tables.attributes[id.getInt64()] =
      AttributeInfo{fallback.getDouble(), stackable.getInt64() != 0, high_is_good.getInt64() != 0};
}

void read_type_info(SQLite::Statement& row, DogmaTables& tables) {
  auto id = row.getColumn(0), name = row.getColumn(1), group = row.getColumn(2), category = row.getColumn(3),
       meta = row.getColumn(4), group_name = row.getColumn(5);
  // The meta group alone may be NULL, which is kept as an empty optional; NULL in another column
  // drops the row.
  if (!is_integer(id) || !is_text(name) || !is_integer(group) || !is_integer(category) ||
      !(is_integer(meta) || meta.isNull()) || !is_text(group_name)) {
    return;
  }
  std::optional<int64_t> meta_group;
  if (!meta.isNull()) meta_group = meta.getInt64();
  tables.add_type_info(id.getInt64(), name.getString(), TypeGroup{group.getInt64(), category.getInt64()},
                       meta_group, group_name.getString());
}

void read_variant(SQLite::Statement& row, DogmaTables& tables) {
  auto type = row.getColumn(0), parent = row.getColumn(1);
  if (!is_integer(type) || !is_integer(parent)) return;
  tables.add_variant(type.getInt64(), parent.getInt64());
}

// One table's statement and the reader for its rows. Readers take columns by position, so a change
// to a select list must be matched by the column numbers in its reader.
struct TableRead {
  const char* sql;
  void (*read_row)(SQLite::Statement&, DogmaTables&);
  bool required;  // older databases have no variants table: no type then has variants
};

constexpr TableRead TABLE_READS[] = {
    {"SELECT type_id, attr_id, value FROM type_attrs", read_type_attribute, true},
    {"SELECT type_id, effect_id FROM type_effects", read_type_effect, true},
    {"SELECT id, category, modifiers FROM dogma_effects", read_effect, true},
    {"SELECT id, default_value, stackable, high_is_good, name FROM dogma_attrs", read_attribute, true},
    {"SELECT id, name, group_id, category_id, meta_group, group_name FROM type_info", read_type_info, true},
    {"SELECT type_id, parent_id FROM type_variants", read_variant, false},
};

// Runs one statement over all its rows. A row whose columns have the wrong types is skipped;
// a failure while stepping keeps the rows read so far. Only a statement that cannot be
// prepared is an error, and it carries the database's message.
std::optional<std::string> read_rows(SQLite::Database& db, const TableRead& table, DogmaTables& tables) {
  // Optional so that preparing and stepping can have separate try blocks, since only a failure to
  // prepare is reported.
  std::optional<SQLite::Statement> statement;
  try {
    statement.emplace(db, table.sql);
  } catch (const SQLite::Exception& e) {
    return std::string(e.what());
  }
  try {
    while (statement->executeStep()) table.read_row(*statement, tables);
  } catch (const SQLite::Exception&) {
  }
  return std::nullopt;
}

// A missing meta table, a missing row and a value that is not text all give no build, and the load
// goes on without one.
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
  for (const TableRead& table : TABLE_READS) {
    auto error = read_rows(db, table, tables);
    // A failed optional table is passed over and its part of the tables stays empty; a failed
    // required one ends the load before the attributes are finished.
    if (error && table.required) return error;
  }
  tables.finish_attributes();
  return std::nullopt;
}

bool file_exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// Write time and size together tell whether the file was touched, without opening it. The
// overloads with an error code don't throw, so a missing file gives an empty result.
std::optional<DogmaTablesCache::FileStamp> file_stamp(const std::filesystem::path& path) {
  std::error_code error;
  auto modified = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  auto size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  return DogmaTablesCache::FileStamp{modified, size};
}

// Opens its own short-lived connection to read a single value, which is far cheaper than loading
// all the tables.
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
  // Checked before opening, because a read-only open of a missing file would give SQLite's own
  // message instead of this text.
  if (!file_exists(universe_db)) return std::unexpected(std::string(NOT_IMPORTED_TEXT));
  auto tables = std::make_shared<DogmaTables>();
  try {
    SQLite::Database db(universe_db.string(), READ_ONLY, BUSY_TIMEOUT_MS);
    // One read transaction, so that the build and all six tables come from the same state.
    db.exec("BEGIN");
    // BEGIN alone takes no snapshot; this first read does, and the table reads then see the same
    // one. The transaction ends when the connection closes.
    tables->build = read_build(db);
    if (auto error = read_tables(db, *tables)) return std::unexpected(std::move(*error));
  } catch (const SQLite::Exception& e) {
    return std::unexpected(std::string(e.what()));
  }
  // The statements may all run and still yield no effects, for instance on empty tables, so this
  // is checked apart from database errors.
  if (tables->effects.empty()) return std::unexpected(std::string(NO_FITTING_DATA_TEXT));
  return DogmaTablesRef(std::move(tables));
}

DogmaTablesResult DogmaTablesCache::get(const std::filesystem::path& universe_db) {
  // Held through the load, so that callers arriving together wait for one load instead of each
  // doing their own.
  std::lock_guard lock(mutex_);
  auto stamp = file_stamp(universe_db);
  if (!stamp) return std::unexpected(std::string(NOT_IMPORTED_TEXT));
  // One database is kept at a time: asking for another path loads it and replaces the tables held.
  if (tables_ && path_ == universe_db) {
    if (stamp == stamp_) return tables_;
    // The file was written, perhaps only its check time: reload only for another build.
    if (current_build(universe_db) == tables_->build) {
      // Remembering the new stamp spares the next call from opening the database again to compare
      // builds.
      stamp_ = stamp;
      return tables_;
    }
  }
  auto loaded = load_dogma_tables(universe_db);
  // A failed load leaves the path, stamp and tables as they were, so the error goes to this caller
  // and the next call tries again.
  if (loaded) {
    path_ = universe_db;
    // Taken before the load: a file changed meanwhile is looked at again next time.
    stamp_ = stamp;
    tables_ = *loaded;
  }
  return loaded;
}

DogmaTablesResult dogma_tables(const std::filesystem::path& universe_db) {
  static DogmaTablesCache cache;
  return cache.get(universe_db);
}

}  // namespace brelvix::app
