#include "core/app_db.hpp"

#include <array>
#include <atomic>
#include <mutex>

#include <fmt/format.h>
#include <sqlite3.h>

#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/sqlite_keeper.hpp"
#include "platform/private_files.hpp"

namespace brelvix::core {
namespace {

// Each script runs inside the runner's BEGIN IMMEDIATE transaction, which also sets the
// version; a script never opens a transaction of its own.
constexpr std::array<std::string_view, APP_DB_VERSION> MIGRATIONS = {
    // 1: wallet archives, net worth, skill plans, settings.
    R"sql(
CREATE TABLE journal (
  id INTEGER PRIMARY KEY,
  character_id INTEGER NOT NULL,
  date TEXT NOT NULL,
  ref_type TEXT NOT NULL,
  amount REAL NOT NULL DEFAULT 0,
  balance REAL,
  first_party_id INTEGER,
  second_party_id INTEGER,
  description TEXT
);
CREATE INDEX journal_char_date ON journal (character_id, date);
CREATE TABLE transactions (
  transaction_id INTEGER PRIMARY KEY,
  character_id INTEGER NOT NULL,
  date TEXT NOT NULL,
  type_id INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  unit_price REAL NOT NULL,
  is_buy INTEGER NOT NULL,
  location_id INTEGER,
  client_id INTEGER
);
CREATE INDEX tx_char_date ON transactions (character_id, date);
CREATE TABLE networth (
  date TEXT NOT NULL,
  character_id INTEGER NOT NULL,
  wallet REAL NOT NULL DEFAULT 0,
  assets REAL NOT NULL DEFAULT 0,
  sell_orders REAL NOT NULL DEFAULT 0,
  buy_escrow REAL NOT NULL DEFAULT 0,
  PRIMARY KEY (date, character_id)
);
CREATE TABLE skill_plans (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  character_id INTEGER NOT NULL,
  name TEXT NOT NULL,
  template TEXT,
  items TEXT NOT NULL,
  updated TEXT NOT NULL DEFAULT (datetime('now'))
);
CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
)sql",
    // 2: journal and transaction ids are unique per pilot, not overall.
    R"sql(
CREATE TABLE journal_v2 (
  id INTEGER NOT NULL,
  character_id INTEGER NOT NULL,
  date TEXT NOT NULL,
  ref_type TEXT NOT NULL,
  amount REAL NOT NULL DEFAULT 0,
  balance REAL,
  first_party_id INTEGER,
  second_party_id INTEGER,
  description TEXT,
  PRIMARY KEY (character_id, id)
);
INSERT INTO journal_v2 (id, character_id, date, ref_type, amount, balance, first_party_id, second_party_id, description)
  SELECT id, character_id, date, ref_type, amount, balance, first_party_id, second_party_id, description FROM journal;
DROP TABLE journal;
ALTER TABLE journal_v2 RENAME TO journal;
CREATE INDEX journal_char_date ON journal (character_id, date);
CREATE TABLE transactions_v2 (
  transaction_id INTEGER NOT NULL,
  character_id INTEGER NOT NULL,
  date TEXT NOT NULL,
  type_id INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  unit_price REAL NOT NULL,
  is_buy INTEGER NOT NULL,
  location_id INTEGER,
  client_id INTEGER,
  PRIMARY KEY (character_id, transaction_id)
);
INSERT INTO transactions_v2 (transaction_id, character_id, date, type_id, quantity, unit_price, is_buy, location_id, client_id)
  SELECT transaction_id, character_id, date, type_id, quantity, unit_price, is_buy, location_id, client_id FROM transactions;
DROP TABLE transactions;
ALTER TABLE transactions_v2 RENAME TO transactions;
CREATE INDEX tx_char_date ON transactions (character_id, date);
)sql",
    // 3: wormhole links and jumps.
    R"sql(
CREATE TABLE wh_links (
  a INTEGER NOT NULL,
  b INTEGER NOT NULL,
  kind TEXT NOT NULL,
  first_seen REAL NOT NULL,
  last_seen REAL NOT NULL,
  character_id INTEGER NOT NULL DEFAULT 0,
  eol_at REAL,
  mass_crit INTEGER NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (a, b)
);
CREATE TABLE jumps (
  ts REAL NOT NULL,
  character_id INTEGER NOT NULL,
  from_id INTEGER NOT NULL,
  to_id INTEGER NOT NULL,
  kind TEXT NOT NULL,
  ship_type_id INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX jumps_char_ts ON jumps (character_id, ts);
)sql",
    // 4: pasted signatures.
    R"sql(
CREATE TABLE signatures (
  system_id INTEGER NOT NULL,
  sig_id TEXT NOT NULL,
  grp TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL DEFAULT '',
  signal REAL NOT NULL DEFAULT 0,
  code TEXT NOT NULL DEFAULT '',
  note TEXT NOT NULL DEFAULT '',
  first_seen REAL NOT NULL,
  pasted_at REAL NOT NULL,
  PRIMARY KEY (system_id, sig_id)
);
)sql",
    // 5: wormhole codes, signatures and lifetimes on links.
    R"sql(
ALTER TABLE wh_links ADD COLUMN code TEXT NOT NULL DEFAULT '';
ALTER TABLE wh_links ADD COLUMN sig_a TEXT NOT NULL DEFAULT '';
ALTER TABLE wh_links ADD COLUMN sig_b TEXT NOT NULL DEFAULT '';
ALTER TABLE wh_links ADD COLUMN life REAL NOT NULL DEFAULT 86400;
)sql",
    // 6: regional market history.
    R"sql(
CREATE TABLE market_history (
  region_id INTEGER NOT NULL,
  type_id INTEGER NOT NULL,
  date TEXT NOT NULL,
  average REAL NOT NULL,
  highest REAL,
  lowest REAL,
  volume INTEGER,
  order_count INTEGER,
  PRIMARY KEY (region_id, type_id, date)
);
)sql",
    // 7: mining ledger, ticks and checks.
    R"sql(
CREATE TABLE mining_ledger (
  character_id INTEGER NOT NULL,
  date TEXT NOT NULL,
  type_id INTEGER NOT NULL,
  solar_system_id INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  PRIMARY KEY (character_id, date, type_id, solar_system_id)
);
CREATE TABLE mining_ticks (
  ts REAL NOT NULL,
  character_id INTEGER NOT NULL,
  type_id INTEGER NOT NULL,
  solar_system_id INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  span REAL NOT NULL
);
CREATE INDEX mining_ticks_ts ON mining_ticks (ts);
CREATE TABLE mining_checks (character_id INTEGER PRIMARY KEY, checked_at REAL NOT NULL);
)sql",
    // 8: kills near home.
    R"sql(
CREATE TABLE gank_kills (
  killmail_id INTEGER PRIMARY KEY,
  time TEXT NOT NULL,
  system_id INTEGER NOT NULL,
  value REAL NOT NULL DEFAULT 0,
  attackers TEXT NOT NULL
);
CREATE INDEX gank_kills_time ON gank_kills (time);
)sql",
    // 9: industry jobs.
    R"sql(
CREATE TABLE industry_jobs (
  job_id INTEGER PRIMARY KEY,
  character_id INTEGER NOT NULL,
  activity INTEGER NOT NULL,
  blueprint_type_id INTEGER NOT NULL,
  product_type_id INTEGER,
  runs INTEGER NOT NULL,
  units INTEGER NOT NULL,
  cost REAL NOT NULL DEFAULT 0,
  material_cost REAL NOT NULL DEFAULT 0,
  facility_id INTEGER,
  start_date TEXT NOT NULL,
  end_date TEXT NOT NULL,
  status TEXT NOT NULL
);
CREATE INDEX industry_jobs_product ON industry_jobs (product_type_id);
)sql",
    // 10: daily planetary output.
    R"sql(
CREATE TABLE pi_daily (
  date TEXT NOT NULL,
  character_id INTEGER NOT NULL,
  planet_id INTEGER NOT NULL,
  product_id INTEGER NOT NULL,
  units REAL NOT NULL DEFAULT 0,
  value REAL NOT NULL DEFAULT 0,
  PRIMARY KEY (date, character_id, planet_id, product_id)
);
)sql",
    // 11: d-scans.
    R"sql(
CREATE TABLE dscans (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  system_id INTEGER NOT NULL,
  at REAL NOT NULL,
  text TEXT NOT NULL
);
CREATE INDEX dscans_system ON dscans (system_id, at);
)sql",
    // 12: the jumps through one link, as the chain map counts them on every render.
    R"sql(
CREATE INDEX jumps_from_to_ts ON jumps (from_id, to_id, ts);
)sql",
    // 13: a change counter of the wallet archive and one of the mining archive, advanced by
    // every write to their tables inside the writing transaction, by which the money screens
    // keep their figures; a relisted industry job that changed nothing the flows read leaves
    // it. The ledger read by day.
    R"sql(
-- Each counter starts at random, so that a database made anew at the same path never repeats
-- a counter a running program still holds figures for; a start below 2^61 never overflows.
CREATE TABLE archive_changes (archive TEXT PRIMARY KEY, counter INTEGER NOT NULL) WITHOUT ROWID;
INSERT INTO archive_changes VALUES ('finance', abs(random() >> 2)), ('mining', abs(random() >> 2));
CREATE TRIGGER journal_added AFTER INSERT ON journal
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'finance'; END;
CREATE TRIGGER journal_changed AFTER UPDATE ON journal
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'finance'; END;
CREATE TRIGGER journal_removed AFTER DELETE ON journal
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'finance'; END;
CREATE TRIGGER transactions_added AFTER INSERT ON transactions
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'finance'; END;
CREATE TRIGGER transactions_changed AFTER UPDATE ON transactions
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'finance'; END;
CREATE TRIGGER transactions_removed AFTER DELETE ON transactions
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'finance'; END;
CREATE TRIGGER networth_added AFTER INSERT ON networth
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'finance'; END;
CREATE TRIGGER networth_changed AFTER UPDATE ON networth
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'finance'; END;
CREATE TRIGGER networth_removed AFTER DELETE ON networth
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'finance'; END;
CREATE TRIGGER industry_jobs_added AFTER INSERT ON industry_jobs
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'finance'; END;
CREATE TRIGGER industry_jobs_changed AFTER UPDATE ON industry_jobs
WHEN OLD.activity IS NOT NEW.activity OR OLD.status IS NOT NEW.status OR OLD.end_date IS NOT NEW.end_date
  OR OLD.product_type_id IS NOT NEW.product_type_id OR OLD.units IS NOT NEW.units OR OLD.cost IS NOT NEW.cost
  OR OLD.material_cost IS NOT NEW.material_cost
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'finance'; END;
CREATE TRIGGER industry_jobs_removed AFTER DELETE ON industry_jobs
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'finance'; END;
CREATE TRIGGER mining_ledger_added AFTER INSERT ON mining_ledger
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'mining'; END;
CREATE TRIGGER mining_ledger_changed AFTER UPDATE ON mining_ledger
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'mining'; END;
CREATE TRIGGER mining_ledger_removed AFTER DELETE ON mining_ledger
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'mining'; END;
CREATE TRIGGER mining_ticks_added AFTER INSERT ON mining_ticks
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'mining'; END;
CREATE TRIGGER mining_ticks_changed AFTER UPDATE ON mining_ticks
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'mining'; END;
CREATE TRIGGER mining_ticks_removed AFTER DELETE ON mining_ticks
BEGIN UPDATE archive_changes SET counter = counter + 1 WHERE archive = 'mining'; END;
CREATE INDEX mining_ledger_date ON mining_ledger (date);
)sql",
};

std::mutex APP_DB_MIGRATION_LOCK;

constexpr std::chrono::seconds BUSY_TIMEOUT{30};

// Switching a new file to WAL needs its exclusive lock; when two processes switch at once,
// SQLite answers one of them "locked" at once instead of waiting (each holds a read lock the
// other waits for), so that case is retried here for as long as the busy timeout.
void enable_wal(SQLite::Database& db) {
  auto deadline = base::clock().monotonic_now() + BUSY_TIMEOUT;
  for (;;) {
    try {
      db.exec("PRAGMA journal_mode = WAL");
      return;
    } catch (const SQLite::Exception& e) {
      if ((e.getErrorCode() & 0xff) != SQLITE_BUSY || base::clock().monotonic_now() >= deadline) throw;
    }
    base::clock().sleep_for(std::chrono::milliseconds(20));
  }
}

int64_t read_user_version(SQLite::Database& db) {
  int64_t version = db.execAndGet("PRAGMA user_version").getInt64();
  return version < 0 ? 0 : version;
}

// Runs the scripts after `version`. Each script takes the write lock first and reads the
// version again inside its transaction, so two processes opening one new file never run a
// script twice.
void migrate(SQLite::Database& db) {
  std::lock_guard lock(APP_DB_MIGRATION_LOCK);
  if (read_user_version(db) >= APP_DB_VERSION) return;
  for (size_t i = 0; i < MIGRATIONS.size(); ++i) {
    int64_t number = static_cast<int64_t>(i) + 1;
    db.exec("BEGIN IMMEDIATE");
    try {
      if (read_user_version(db) < number) {
        db.exec(std::string(MIGRATIONS[i]));
        db.exec(fmt::format("PRAGMA user_version = {}", number));
      }
      db.exec("COMMIT");
    } catch (...) {
      try {
        db.exec("ROLLBACK");
      } catch (const SQLite::Exception&) {
        // The failed statement may have ended the transaction already.
      }
      throw;
    }
  }
}

SqliteFileKeeper LAST_FILE_KEEPER;
std::atomic<uint64_t> OPENS{0};

}  // namespace

std::span<const std::string_view> app_db_migrations() { return MIGRATIONS; }

std::filesystem::path app_db_path() { return config_read()->db_path; }

std::expected<AppDb, std::string> open_app_db(const std::filesystem::path& path) {
  if (path.has_parent_path()) {
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
  }
  // SQLite would create the file open to every user; its logs take the file's mode.
  (void)platform::make_private_file(path);
  try {
    SQLite::Database db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_URI |
                                           SQLite::OPEN_NOMUTEX);
    db.setBusyTimeout(static_cast<int>(std::chrono::milliseconds(BUSY_TIMEOUT).count()));
    enable_wal(db);
    // In WAL mode a commit that is not synced can be lost to a power cut but never corrupts the
    // file; syncing at checkpoints is enough for preferences and archives that are fetched again.
    db.exec("PRAGMA synchronous = NORMAL");
    migrate(db);
    LAST_FILE_KEEPER.keep_open(path);
    OPENS.fetch_add(1, std::memory_order_relaxed);
    return db;
  } catch (const SQLite::Exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

uint64_t app_db_opens() { return OPENS.load(std::memory_order_relaxed); }

}  // namespace brelvix::core
