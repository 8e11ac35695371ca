#include "app/gank/kill_store.hpp"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "app/readmodel/sql_reading.hpp"
#include "core/log.hpp"
#include "domain/gank/records_json.hpp"

namespace brelvix::app {
namespace {

// A row whose columns don't read is passed over.
std::optional<domain::GankKill> read_gank_kill_row(const SQLite::Statement& row) {
  auto killmail_id = column_integer(row, 0);
  auto time = column_text(row, 1);
  auto system_id = column_integer(row, 2);
  auto value = column_number(row, 3);
  auto attackers = column_text(row, 4);
  if (!killmail_id || !time || !system_id || !value || !attackers) return std::nullopt;
  return domain::GankKill{*killmail_id, std::move(*time), *system_id, *value,
                          domain::parse_attackers_text(*attackers).value_or(std::vector<domain::Attacker>{})};
}

}  // namespace

std::expected<core::AppDb, std::string> gank_open_db() { return core::open_app_db(core::app_db_path()); }

size_t gank_insert_kills(std::span<const domain::GankKill> kills) {
  auto db = gank_open_db();
  if (!db) return 0;
  size_t added = 0;
  try {
    // One commit for the batch (a sweep page stores up to 200): a failing statement undoes
    // only itself, so one bad kill still costs only itself.
    SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement insert(*db, "INSERT OR IGNORE INTO gank_kills VALUES (?1, ?2, ?3, ?4, ?5)");
    for (const domain::GankKill& kill : kills) {
      try {
        // A failed step leaves its error for reset to throw again: this kill starts clean.
        insert.tryReset();
        insert.bind(1, kill.killmail_id);
        insert.bind(2, kill.time);
        insert.bind(3, kill.system_id);
        insert.bind(4, kill.value);
        insert.bind(5, domain::attackers_json_text(kill.attackers));
        added += static_cast<size_t>(insert.exec());
      } catch (const SQLite::Exception& error) {
        core::log("brelvix::gankers")->debug("gank {} not stored: {}", kill.killmail_id, error.what());
      }
    }
    transaction.commit();
  } catch (const SQLite::Exception& error) {
    core::log("brelvix::gankers")->debug("ganks not stored: {}", error.what());
    return 0;
  }
  return added;
}

std::vector<domain::GankKill> gank_kills_since(std::string_view since, const std::set<int64_t>& systems) {
  std::vector<domain::GankKill> kills;
  if (systems.empty()) return kills;
  auto db = gank_open_db();
  if (!db) return kills;
  try {
    SQLite::Statement query(
        *db, "SELECT killmail_id, time, system_id, value, attackers FROM gank_kills WHERE time >= ?1");
    query.bind(1, std::string(since));
    while (query.executeStep()) {
      auto system_id = column_integer(query, 2);
      if (!system_id || !systems.contains(*system_id)) continue;
      if (auto kill = read_gank_kill_row(query)) kills.push_back(std::move(*kill));
    }
  } catch (const SQLite::Exception& error) {
    // A failure part-way keeps the rows read before it.
    core::log("brelvix::gankers")->debug("reading ganks stopped: {}", error.what());
  }
  return kills;
}

}  // namespace brelvix::app
