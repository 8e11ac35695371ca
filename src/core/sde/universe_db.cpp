/*
 * Opens universe.db for writing or reading and keeps small text values in its `meta` table.
 * Writers go through `open_universe_db`, which creates the folder, the file and the tables as
 * needed; readers borrow a pooled read-only connection, which creates nothing. SQLite exceptions
 * are caught here and become error texts, or an empty result when a `meta` value is read.
 * `read_sde_build` rests on those reads to decide whether the file holds a usable map.
 */
#include "core/sde/universe_db.hpp"

#include <SQLiteCpp/SQLiteCpp.h>

#include "base/text.hpp"
#include "core/config.hpp"
#include "platform/private_files.hpp"

namespace brelvix::core {

// Each statement says IF NOT EXISTS, so running the script on a finished database changes nothing.
// For the same reason a column added here does not reach a table that already exists;
// `read_sde_build` turns away files with an old `schema` number. The key of `gates` is the ordered
// pair, so (1, 2) and (2, 1) are two rows. `market_types_name` serves name comparisons that ignore
// ASCII case, and only those made with NOCASE.
const std::string_view UNIVERSE_SCHEMA_SQL = R"sql(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS regions (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS systems (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  constellation_id INTEGER NOT NULL,
  region_id INTEGER NOT NULL,
  security REAL NOT NULL,
  wh_class INTEGER
);
CREATE TABLE IF NOT EXISTS gates (a INTEGER NOT NULL, b INTEGER NOT NULL, PRIMARY KEY (a, b));
CREATE TABLE IF NOT EXISTS wh_types (
  code TEXT PRIMARY KEY,
  type_id INTEGER NOT NULL,
  target_class INTEGER,
  lifetime_min REAL,
  total_mass REAL,
  jump_mass REAL,
  regen REAL
);
CREATE TABLE IF NOT EXISTS market_types (id INTEGER PRIMARY KEY, name TEXT NOT NULL, group_id INTEGER, volume REAL);
CREATE INDEX IF NOT EXISTS market_types_name ON market_types (name COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS agents (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  level INTEGER NOT NULL,
  agent_type TEXT NOT NULL,
  division TEXT NOT NULL,
  locator INTEGER NOT NULL,
  corp_id INTEGER NOT NULL,
  corp_name TEXT NOT NULL,
  faction_id INTEGER NOT NULL,
  faction_name TEXT NOT NULL,
  pirate INTEGER NOT NULL,
  station_id INTEGER NOT NULL,
  system_id INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS agents_system ON agents (system_id);
CREATE INDEX IF NOT EXISTS agents_station ON agents (station_id);
CREATE TABLE IF NOT EXISTS type_info (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  group_id INTEGER NOT NULL,
  group_name TEXT NOT NULL,
  category_id INTEGER NOT NULL,
  category_name TEXT NOT NULL,
  meta_group INTEGER,
  portion INTEGER NOT NULL,
  volume REAL NOT NULL,
  market INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS type_variants (type_id INTEGER PRIMARY KEY, parent_id INTEGER NOT NULL, meta_level INTEGER);
CREATE INDEX IF NOT EXISTS type_variants_parent ON type_variants (parent_id);
CREATE TABLE IF NOT EXISTS bp_activity (
  bp_id INTEGER NOT NULL,
  activity TEXT NOT NULL,
  time INTEGER NOT NULL,
  product_id INTEGER,
  product_qty INTEGER,
  PRIMARY KEY (bp_id, activity)
);
CREATE INDEX IF NOT EXISTS bp_activity_product ON bp_activity (product_id);
CREATE TABLE IF NOT EXISTS bp_materials (bp_id INTEGER NOT NULL, material_id INTEGER NOT NULL, qty INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS bp_materials_bp ON bp_materials (bp_id);
CREATE TABLE IF NOT EXISTS bp_skills (bp_id INTEGER NOT NULL, skill_id INTEGER NOT NULL, level INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS inv_activity (
  bp_id INTEGER NOT NULL,
  product_bp INTEGER NOT NULL,
  runs INTEGER NOT NULL,
  probability REAL NOT NULL,
  time INTEGER NOT NULL,
  PRIMARY KEY (bp_id, product_bp)
);
CREATE INDEX IF NOT EXISTS inv_activity_product ON inv_activity (product_bp);
CREATE TABLE IF NOT EXISTS inv_materials (bp_id INTEGER NOT NULL, material_id INTEGER NOT NULL, qty INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS inv_skills (bp_id INTEGER NOT NULL, skill_id INTEGER NOT NULL, level INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS dogma_attrs (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  default_value REAL NOT NULL,
  stackable INTEGER NOT NULL,
  high_is_good INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS dogma_effects (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  category INTEGER NOT NULL,
  modifiers TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS type_attrs (
  type_id INTEGER NOT NULL,
  attr_id INTEGER NOT NULL,
  value REAL NOT NULL,
  PRIMARY KEY (type_id, attr_id)
);
CREATE TABLE IF NOT EXISTS type_effects (
  type_id INTEGER NOT NULL,
  effect_id INTEGER NOT NULL,
  is_default INTEGER NOT NULL,
  PRIMARY KEY (type_id, effect_id)
);
CREATE TABLE IF NOT EXISTS reprocess (type_id INTEGER NOT NULL, material_id INTEGER NOT NULL, qty INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS reprocess_type ON reprocess (type_id);
CREATE TABLE IF NOT EXISTS npc_stations (
  id INTEGER PRIMARY KEY,
  system_id INTEGER NOT NULL,
  owner_id INTEGER NOT NULL,
  operation TEXT NOT NULL,
  reprocess_eff REAL NOT NULL,
  reprocess_take REAL NOT NULL,
  factory INTEGER NOT NULL,
  lab INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS pi_schematics (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  cycle INTEGER NOT NULL,
  output_id INTEGER NOT NULL,
  output_qty INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS pi_inputs (schematic_id INTEGER NOT NULL, type_id INTEGER NOT NULL, qty INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS pi_pins (schematic_id INTEGER NOT NULL, pin_id INTEGER NOT NULL, pin_name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS planets (
  id INTEGER PRIMARY KEY,
  system_id INTEGER NOT NULL,
  type_id INTEGER NOT NULL,
  celestial_index INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS planets_system ON planets (system_id);
)sql";

namespace {

// How long SQLite keeps retrying when another connection holds a conflicting lock before the
// statement fails as busy.
constexpr int BUSY_TIMEOUT_MS = 10000;

// Both kinds of connection are made here. OPEN_NOMUTEX drops SQLite's own locking of the
// connection, so one connection must not be used by two threads at the same time. OPEN_URI makes a
// path that starts with "file:" be read as a URI.
std::expected<std::unique_ptr<SQLite::Database>, std::string> open_with(const std::filesystem::path& path,
                                                                        int flags, bool run_schema) {
  try {
    auto db = std::make_unique<SQLite::Database>(path.string(), flags | SQLite::OPEN_URI | SQLite::OPEN_NOMUTEX,
                                                 BUSY_TIMEOUT_MS);
    // Left out for read-only connections, which could not create the tables.
    if (run_schema) db->exec(std::string(UNIVERSE_SCHEMA_SQL));
    return db;
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

// A missing file, table or row gives nothing, just as an unset key does, so callers need only one
// test.
std::optional<int64_t> meta_integer(const std::filesystem::path& path, std::string_view key) {
  auto text = read_universe_meta(path, key);
  if (!text) return std::nullopt;
  return base::parse_i64(*text);
}

}  // namespace

std::filesystem::path universe_db_path() { return config_read()->universe_path; }

std::expected<std::unique_ptr<SQLite::Database>, std::string> open_universe_db(const std::filesystem::path& path) {
  std::error_code ignored;
  // An error is dropped here because a folder that is really missing makes the open below fail,
  // and that error is returned.
  std::filesystem::create_directories(path.parent_path(), ignored);
  // SQLite would create the file open to every user; its logs take the file's mode.
  (void)platform::make_private_file(path);
  // The schema runs on each writable open, so a new file has its tables before the caller's first
  // statement.
  return open_with(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, true);
}

std::expected<PooledDatabase, std::string> open_universe_db_read_only(const std::filesystem::path& path) {
  // Built once, on the first call, and shared by all later ones; C++ makes that first
  // initialisation thread-safe. The pools are not deleted, so a thread still reading while the
  // program exits does not find them destroyed. The path picks the pool, and the lambda opens a
  // connection to that file.
  static auto* readers = new SqlitePools(
      [](const std::filesystem::path& file) { return open_with(file, SQLite::OPEN_READONLY, false); });
  return readers->at(path).borrow();
}

// Nothing is returned alike for a database that cannot be opened, a missing `meta` table and an
// absent key; the cause is not reported.
std::optional<std::string> read_universe_meta(const std::filesystem::path& path, std::string_view key) {
  auto db = open_universe_db_read_only(path);
  if (!db) return std::nullopt;
  try {
    // Declared after `db`, so the statement is finalised before its connection is given up.
    SQLite::Statement query(**db, "SELECT value FROM meta WHERE key = ?1");
    query.bind(1, std::string(key));
    if (!query.executeStep()) return std::nullopt;
    return query.getColumn(0).getString();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Opens for writing, so calling this on a missing file creates a database with empty tables.
// `read_sde_build` does not take such a file for a map, since it has no `schema` row.
std::expected<void, std::string> write_universe_meta(const std::filesystem::path& path, std::string_view key,
                                                     std::string_view value) {
  auto db = open_universe_db(path);
  if (!db) return std::unexpected(db.error());
  try {
    // `key` is the primary key, so a second write replaces the row instead of failing. The values
    // follow the column order of the table, key first.
    SQLite::Statement insert(**db, "INSERT OR REPLACE INTO meta VALUES (?1, ?2)");
    insert.bind(1, std::string(key));
    insert.bind(2, std::string(value));
    insert.exec();
    return {};
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

std::optional<int64_t> read_sde_build(const std::filesystem::path& path) {
  std::error_code error;
  // With an error code passed in, a path that cannot be examined counts as missing and does not
  // throw.
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  auto schema = meta_integer(path, "schema");
  // A file with schema 9 or lower, or with none, counts as no map; 10 passes.
  // `run_star_map_update` then skips its freshness check and downloads even if the build number is
  // unchanged, which is how an old layout gets replaced. A change to the tables that needs fresh
  // data therefore has to raise this limit together with the number that is saved.
  if (!schema || *schema <= 9) return std::nullopt;
  return meta_integer(path, "build");
}

}  // namespace brelvix::core
