#include "core/sde/universe_save.hpp"

#include <SQLiteCpp/SQLiteCpp.h>

#include <array>
#include <chrono>
#include <optional>
#include <string_view>
#include <tuple>

#include "base/clock.hpp"
#include "core/sde/sde_log.hpp"
#include "core/sde/temp_file_guard.hpp"
#include "core/sde/universe_db.hpp"

namespace brelvix::core {
namespace {

constexpr int RENAME_TRIES = 20;
constexpr std::chrono::milliseconds RENAME_PAUSE{250};

// The tables of the first transaction, emptied in this order before it inserts.
constexpr std::array<std::string_view, 17> ITEM_TABLES = {
    "type_info",    "bp_activity", "bp_materials", "bp_skills",     "inv_activity", "inv_materials",
    "inv_skills",   "dogma_attrs", "dogma_effects", "type_attrs",   "type_effects", "reprocess",
    "npc_stations", "pi_schematics", "pi_inputs",  "pi_pins",       "type_variants"};
constexpr std::array<std::string_view, 6> MAP_TABLES = {"regions",      "systems",      "gates",
                                                        "wh_types",     "market_types", "agents"};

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

// One prepared statement for all rows of a table.
template <class Row>
void insert_rows(SQLite::Database& db, const char* sql, const std::vector<Row>& rows) {
  SQLite::Statement statement(db, sql);
  for (const Row& row : rows) {
    int index = 1;
    std::apply([&](const auto&... field) { (bind_value(statement, index++, field), ...); }, row.fields());
    statement.exec();
    statement.reset();
  }
}

void delete_all(SQLite::Database& db, std::string_view table) { db.exec("DELETE FROM " + std::string(table)); }

// Opens the file, runs `fill` inside one deferred transaction and commits; any failure rolls
// the transaction back and closes the connection.
template <class Fill>
std::expected<void, std::string> in_transaction(const std::filesystem::path& path, Fill fill) {
  auto db = open_universe_db(path);
  if (!db) return std::unexpected(db.error());
  try {
    SQLite::Transaction transaction(**db);
    fill(**db);
    transaction.commit();
    return {};
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

void write_item_tables(SQLite::Database& db, const SdeItemTables& t) {
  for (std::string_view table : ITEM_TABLES) delete_all(db, table);
  insert_rows(db, "INSERT OR REPLACE INTO type_info VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)", t.type_info);
  insert_rows(db, "INSERT OR REPLACE INTO type_variants VALUES (?1, ?2, ?3)", t.type_variants);
  insert_rows(db, "INSERT OR REPLACE INTO bp_activity VALUES (?1, ?2, ?3, ?4, ?5)", t.bp_activity);
  insert_rows(db, "INSERT INTO bp_materials VALUES (?1, ?2, ?3)", t.bp_materials);
  insert_rows(db, "INSERT INTO bp_skills VALUES (?1, ?2, ?3)", t.bp_skills);
  insert_rows(db, "INSERT OR REPLACE INTO inv_activity VALUES (?1, ?2, ?3, ?4, ?5)", t.inv_activity);
  insert_rows(db, "INSERT INTO inv_materials VALUES (?1, ?2, ?3)", t.inv_materials);
  insert_rows(db, "INSERT INTO inv_skills VALUES (?1, ?2, ?3)", t.inv_skills);
  insert_rows(db, "INSERT OR REPLACE INTO dogma_attrs VALUES (?1, ?2, ?3, ?4, ?5)", t.dogma_attrs);
  insert_rows(db, "INSERT OR REPLACE INTO dogma_effects VALUES (?1, ?2, ?3, ?4)", t.dogma_effects);
  insert_rows(db, "INSERT OR REPLACE INTO type_attrs VALUES (?1, ?2, ?3)", t.type_attrs);
  insert_rows(db, "INSERT OR REPLACE INTO type_effects VALUES (?1, ?2, ?3)", t.type_effects);
  insert_rows(db, "INSERT INTO reprocess VALUES (?1, ?2, ?3)", t.reprocess);
  insert_rows(db, "INSERT OR REPLACE INTO npc_stations VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", t.npc_stations);
  insert_rows(db, "INSERT OR REPLACE INTO pi_schematics VALUES (?1, ?2, ?3, ?4, ?5)", t.pi_schematics);
  insert_rows(db, "INSERT INTO pi_inputs VALUES (?1, ?2, ?3)", t.pi_inputs);
  insert_rows(db, "INSERT INTO pi_pins VALUES (?1, ?2, ?3)", t.pi_pins);
}

void write_planets(SQLite::Database& db, const SdeData& data) {
  delete_all(db, "planets");
  insert_rows(db, "INSERT OR REPLACE INTO planets VALUES (?1, ?2, ?3, ?4)", data.planets);
}

void write_map_tables(SQLite::Database& db, const SdeData& data, int64_t build) {
  for (std::string_view table : MAP_TABLES) delete_all(db, table);
  insert_rows(db, "INSERT INTO regions VALUES (?1, ?2)", data.regions);
  insert_rows(db, "INSERT INTO systems VALUES (?1, ?2, ?3, ?4, ?5, ?6)", data.systems);
  insert_rows(db, "INSERT INTO gates VALUES (?1, ?2)", data.gates);
  insert_rows(db, "INSERT OR REPLACE INTO wh_types VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", data.wh_types);
  insert_rows(db, "INSERT OR REPLACE INTO market_types VALUES (?1, ?2, ?3, ?4)", data.market_types);
  insert_rows(db, "INSERT INTO agents VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)", data.agents);
  SQLite::Statement meta(db, "INSERT OR REPLACE INTO meta VALUES (?1, ?2)");
  for (auto [key, value] : {std::pair{"build", build}, std::pair{"schema", UNIVERSE_SCHEMA_VERSION}}) {
    meta.bind(1, key);
    meta.bind(2, std::to_string(value));
    meta.exec();
    meta.reset();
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
  auto saved = in_transaction(fresh, [&](SQLite::Database& db) { write_item_tables(db, data.item_tables); });
  if (saved) saved = in_transaction(fresh, [&](SQLite::Database& db) { write_planets(db, data); });
  if (saved) saved = in_transaction(fresh, [&](SQLite::Database& db) { write_map_tables(db, data, build); });
  if (!saved) return saved;
  return swap_in(path, fresh);
}

}  // namespace brelvix::core
