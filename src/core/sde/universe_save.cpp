#include "core/sde/universe_save.hpp"

#include <SQLiteCpp/SQLiteCpp.h>

#include <array>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/clock.hpp"
#include "base/text.hpp"
#include "core/sde/sde_log.hpp"
#include "core/sde/temp_file_guard.hpp"
#include "core/sde/universe_db.hpp"
#include "platform/atomic_file.hpp"
#include "platform/private_files.hpp"

namespace brelvix::core {
namespace {

constexpr int RENAME_TRIES = 20;
constexpr std::chrono::milliseconds RENAME_PAUSE{250};

void bind_value(SQLite::Statement& statement, int index, int64_t value) {
  statement.bind(index, value);
}
void bind_value(SQLite::Statement& statement, int index, double value) { statement.bind(index, value); }
void bind_value(SQLite::Statement& statement, int index, bool value) { statement.bind(index, int32_t{value ? 1 : 0}); }
void bind_value(SQLite::Statement& statement, int index, const std::string& value) {
  statement.bindNoCopy(index, value);
}
template <class T>
void bind_value(SQLite::Statement& statement, int index, const std::optional<T>& value) {
  if (value) {
    bind_value(statement, index, *value);
  } else {
    statement.bind(index);
  }
}

// Rows go into a table this many to a statement: a statement's step costs about as much as the
// b-tree work of its row, and 64 rows of the widest table stay within SQLite's oldest limit of
// 999 parameters.
constexpr size_t ROWS_PER_STATEMENT = 64;

std::string values_sql(std::string_view insert, size_t columns, size_t rows) {
  std::string sql(insert);
  sql += " VALUES ";
  for (size_t row = 0; row < rows; ++row) {
    sql += row ? ",(" : "(";
    for (size_t column = 0; column < columns; ++column) sql += column ? ",?" : "?";
    sql += ')';
  }
  return sql;
}

// Every row of the list in list order (so that of two rows with one key the later stays), with
// one prepared statement for all the full batches and one for the rest.
template <class Row>
void insert_rows(SQLite::Database& db, std::string_view insert, const std::vector<Row>& rows) {
  constexpr size_t columns = std::tuple_size_v<decltype(std::declval<const Row&>().fields())>;
  auto run = [](SQLite::Statement& statement, std::span<const Row> batch) {
    int index = 1;
    for (const Row& row : batch) {
      std::apply([&](const auto&... field) { (bind_value(statement, index++, field), ...); }, row.fields());
    }
    statement.exec();
    statement.reset();
  };
  std::span<const Row> all(rows);
  size_t whole = rows.size() - rows.size() % ROWS_PER_STATEMENT;
  if (whole > 0) {
    SQLite::Statement batch(db, values_sql(insert, columns, ROWS_PER_STATEMENT));
    for (size_t start = 0; start < whole; start += ROWS_PER_STATEMENT) run(batch, all.subspan(start, ROWS_PER_STATEMENT));
  }
  if (whole < rows.size()) {
    SQLite::Statement rest(db, values_sql(insert, columns, rows.size() - whole));
    run(rest, all.subspan(whole));
  }
}

// The schema script's statements, split into the tables and the indexes: a fresh database
// gets its indexes after the rows, which builds each one in a single sorted pass.
struct SchemaParts {
  std::vector<std::string> tables;
  std::vector<std::string> indexes;
};

SchemaParts schema_parts() {
  SchemaParts parts;
  std::string_view script = UNIVERSE_SCHEMA_SQL;
  while (!script.empty()) {
    size_t end = script.find(';');
    std::string_view statement = base::trim_ascii(script.substr(0, end));
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
    if (statement.empty()) continue;
    (statement.starts_with("CREATE INDEX") ? parts.indexes : parts.tables).emplace_back(statement);
  }
  return parts;
}

// Runs `fill` inside one transaction and commits it.
template <class Fill>
void in_transaction(SQLite::Database& db, Fill fill) {
  SQLite::Transaction transaction(db);
  fill(db);
  transaction.commit();
}

void write_item_tables(SQLite::Database& db, const SdeItemTables& t) {
  insert_rows(db, "INSERT OR REPLACE INTO type_info", t.type_info);
  insert_rows(db, "INSERT OR REPLACE INTO type_variants", t.type_variants);
  insert_rows(db, "INSERT OR REPLACE INTO bp_activity", t.bp_activity);
  insert_rows(db, "INSERT INTO bp_materials", t.bp_materials);
  insert_rows(db, "INSERT INTO bp_skills", t.bp_skills);
  insert_rows(db, "INSERT OR REPLACE INTO inv_activity", t.inv_activity);
  insert_rows(db, "INSERT INTO inv_materials", t.inv_materials);
  insert_rows(db, "INSERT INTO inv_skills", t.inv_skills);
  insert_rows(db, "INSERT OR REPLACE INTO dogma_attrs", t.dogma_attrs);
  insert_rows(db, "INSERT OR REPLACE INTO dogma_effects", t.dogma_effects);
  insert_rows(db, "INSERT OR REPLACE INTO type_attrs", t.type_attrs);
  insert_rows(db, "INSERT OR REPLACE INTO type_effects", t.type_effects);
  insert_rows(db, "INSERT INTO reprocess", t.reprocess);
  insert_rows(db, "INSERT OR REPLACE INTO npc_stations", t.npc_stations);
  insert_rows(db, "INSERT OR REPLACE INTO pi_schematics", t.pi_schematics);
  insert_rows(db, "INSERT INTO pi_inputs", t.pi_inputs);
  insert_rows(db, "INSERT INTO pi_pins", t.pi_pins);
}

void write_planets(SQLite::Database& db, const SdeData& data) {
  insert_rows(db, "INSERT OR REPLACE INTO planets", data.planets);
}

void write_map_tables(SQLite::Database& db, const SdeData& data, int64_t build) {
  insert_rows(db, "INSERT INTO regions", data.regions);
  insert_rows(db, "INSERT INTO systems", data.systems);
  insert_rows(db, "INSERT INTO gates", data.gates);
  insert_rows(db, "INSERT OR REPLACE INTO wh_types", data.wh_types);
  insert_rows(db, "INSERT OR REPLACE INTO market_types", data.market_types);
  insert_rows(db, "INSERT INTO agents", data.agents);
  SQLite::Statement meta(db, "INSERT OR REPLACE INTO meta VALUES (?1, ?2)");
  for (auto [key, value] : {std::pair{"build", build}, std::pair{"schema", UNIVERSE_SCHEMA_VERSION}}) {
    meta.bind(1, key);
    meta.bind(2, std::to_string(value));
    meta.exec();
    meta.reset();
  }
}

// Builds the whole database in the fresh file. The file is nobody's until the rename, and a
// crash before it leaves the old map: so no journal and no syncs while the rows go in, then
// one full sync of the finished file.
std::expected<void, std::string> build_fresh(const std::filesystem::path& fresh, int64_t build, const SdeData& data) {
  std::error_code ignored;  // the open reports a folder that cannot be made
  std::filesystem::create_directories(fresh.parent_path(), ignored);
  // The fresh file becomes the live one: SQLite would create it open to every user.
  (void)platform::make_private_file(fresh);
  try {
    {
      SQLite::Database db(fresh.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX);
      db.exec("PRAGMA journal_mode = OFF");
      db.exec("PRAGMA synchronous = OFF");
      // Held from the first write to the close; the larger cache keeps the key b-trees of the
      // biggest table in memory while it fills.
      db.exec("PRAGMA locking_mode = EXCLUSIVE");
      db.exec("PRAGMA cache_size = -16384");
      SchemaParts schema = schema_parts();
      in_transaction(db, [&](SQLite::Database& d) {
        for (const std::string& table : schema.tables) d.exec(table);
      });
      in_transaction(db, [&](SQLite::Database& d) { write_item_tables(d, data.item_tables); });
      in_transaction(db, [&](SQLite::Database& d) { write_planets(d, data); });
      in_transaction(db, [&](SQLite::Database& d) { write_map_tables(d, data, build); });
      in_transaction(db, [&](SQLite::Database& d) {
        for (const std::string& index : schema.indexes) d.exec(index);
      });
      db.exec("PRAGMA synchronous = FULL");
    }
    return platform::sync_file(fresh);
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

std::string quote_identifier(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

// Where the live file cannot be replaced (a platform that keeps open files from being
// renamed over), its content is replaced instead, in one transaction.
std::expected<void, std::string> copy_into_live(const std::filesystem::path& path,
                                                const std::filesystem::path& fresh_path) {
  auto db = open_universe_db(path);
  if (!db) return std::unexpected(db.error());
  try {
    SQLite::Statement attach(**db, "ATTACH DATABASE ?1 AS fresh");
    attach.bind(1, fresh_path.string());
    attach.exec();
    std::vector<std::string> tables;
    SQLite::Statement list(**db, "SELECT name FROM fresh.sqlite_master WHERE type = 'table'");
    while (list.executeStep()) tables.push_back(list.getColumn(0).getString());
    {
      SQLite::Transaction transaction(**db);
      for (const std::string& table : tables) {
        std::string quoted = quote_identifier(table);
        (*db)->exec("DELETE FROM main." + quoted);
        (*db)->exec("INSERT INTO main." + quoted + " SELECT * FROM fresh." + quoted);
      }
      transaction.commit();
    }
    (*db)->exec("DETACH DATABASE fresh");
    return {};
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

std::expected<void, std::string> swap_in(const std::filesystem::path& path, const std::filesystem::path& fresh) {
  std::string last_error;
  for (int attempt = 0; attempt < RENAME_TRIES; ++attempt) {
    std::error_code error;
    std::filesystem::rename(fresh, path, error);
    if (!error) return {};
    last_error = error.message();
    base::clock().sleep_for(RENAME_PAUSE);
  }
  sde_log(spdlog::level::warn, "universe.db is in use ({}); copying the new map in one transaction", last_error);
  return copy_into_live(path, fresh);
}

}  // namespace

std::expected<void, std::string> save_universe_db(const std::filesystem::path& path, int64_t build,
                                                  const SdeData& data) {
  std::filesystem::path fresh = path;
  fresh += ".tmp";
  TempFileGuard guard(fresh);
  guard.remove_files();
  if (auto built = build_fresh(fresh, build, data); !built) return built;
  return swap_in(path, fresh);
}

}  // namespace brelvix::core
