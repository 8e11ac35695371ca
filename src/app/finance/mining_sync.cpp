/*
 * Brings the local mining ledger up to date from ESI, one pilot after another, and records how
 * much each figure grew. A run holds one process-wide lock; for each pilot let in by the filter it
 * fetches the entries, normalizes them and hands them to the recording step. That step reads the
 * stored figures and the previous check time before it writes, because the write replaces the very
 * figures the growth is measured against. A pilot's failure becomes a note and the run goes on
 * with the next pilot.
 */
#include "app/finance/mining_sync.hpp"

#include <algorithm>
#include <mutex>
#include <optional>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <fmt/format.h>

#include "app/finance/esi_rows.hpp"
#include "app/finance/pilot_sync.hpp"
#include "app/readmodel/finance_reads.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/esi/client_builders.hpp"
#include "domain/finance/mining_page.hpp"

namespace brelvix::app {
namespace {

// A function-local static is created on first use and its creation is thread-safe. It orders runs
// within this process only.
std::mutex& mining_sync_lock() {
  static std::mutex lock;
  return lock;
}

domain::LedgerMap stored_ledger(core::AppDb& db, int64_t character_id) {
  SQLite::Statement query(db,
                          "SELECT date, type_id, solar_system_id, quantity FROM mining_ledger\n"
                          "WHERE character_id = ?1");
  query.bind(1, character_id);
  domain::LedgerMap stored;
  while (query.executeStep()) {
    stored[domain::LedgerKey{query.getColumn(0).getString(), query.getColumn(1).getInt64(),
                             query.getColumn(2).getInt64()}] = query.getColumn(3).getInt64();
  }
  return stored;
}

// An empty result means the pilot was never checked, which record_mining_ledger takes as the sign
// to seed without ticks.
std::optional<double> previous_check(core::AppDb& db, int64_t character_id) {
  SQLite::Statement query(db, "SELECT checked_at FROM mining_checks WHERE character_id = ?1");
  query.bind(1, character_id);
  if (!query.executeStep()) return std::nullopt;
  return query.getColumn(0).getDouble();
}

void write_check(core::AppDb& db, int64_t character_id, const domain::LedgerMap& stored, const domain::LedgerMap& fresh,
                 const std::vector<domain::LedgerIncrease>& increases, double now, double span) {
  // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
  // halfway through. If a statement throws, the destructor rolls everything back; ticks kept
  // without their new figures would be counted again at the next check.
  SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
  SQLite::Statement tick(db, "INSERT INTO mining_ticks VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  for (const domain::LedgerIncrease& increase : increases) {
    tick.bind(1, now);
    tick.bind(2, character_id);
    tick.bind(3, increase.key.type_id);
    tick.bind(4, increase.key.solar_system_id);
    tick.bind(5, increase.growth);
    tick.bind(6, span);
    tick.exec();
    tick.reset();
  }
  SQLite::Statement figure(db,
                           "INSERT INTO mining_ledger VALUES (?1, ?2, ?3, ?4, ?5)\n"
                           "ON CONFLICT (character_id, date, type_id, solar_system_id)\n"
                           "DO UPDATE SET quantity = excluded.quantity");
  for (const auto& [key, quantity] : fresh) {
    auto found = stored.find(key);
    std::optional<int64_t> before = found == stored.end() ? std::nullopt : std::optional(found->second);
    int64_t kept = domain::mining_kept_figure(before, quantity);
    // An empty `before` never equals a number, so a key not stored yet is written even with a
    // figure of 0, while a known key whose figure stays the same costs no write.
    if (before == kept) continue;
    figure.bind(1, character_id);
    figure.bind(2, key.date);
    figure.bind(3, key.type_id);
    figure.bind(4, key.solar_system_id);
    figure.bind(5, kept);
    figure.exec();
    figure.reset();
  }
  // Written even when nothing grew, so that a span runs from the last check and not from the last
  // growth. With checks at 1000, 1600 and 2200 and growth seen only at 2200, the tick's span is
  // 600 seconds, not 1200.
  SQLite::Statement check(db, "INSERT OR REPLACE INTO mining_checks VALUES (?1, ?2)");
  check.bind(1, character_id);
  check.bind(2, now);
  check.exec();
  transaction.commit();
}

std::expected<void, std::string> check_pilot(const core::Character& pilot, const std::filesystem::path& db_path,
                                             double now) {
  auto client = core::esi_client_for_character(pilot.character_id);
  if (!client) return std::unexpected(client.error());
  auto entries = read_esi_rows<domain::MiningEntry>(*client, fmt::format("/characters/{}/mining", pilot.character_id),
                                                    domain::read_mining_entry);
  // Leaving here keeps the pilot's ledger and check time as they were, so the next successful
  // check spans the whole gap.
  if (!entries) return std::unexpected(entries.error().display_text());
  auto recorded = record_mining_ledger(db_path, pilot.character_id, domain::mining_normalize_entries(*entries), now);
  if (!recorded) return std::unexpected(recorded.error());
  return {};
}

bool may_read_mining(const core::Character& pilot) {
  return !pilot.needs_relogin && std::ranges::find(pilot.scopes, domain::MINING_SCOPE) != pilot.scopes.end();
}

std::vector<std::string> sync_mining_under_lock() {
  std::filesystem::path db_path = readmodel_db_path();
  // One time for the whole run, so two pilots' ticks of a run share it.
  double now = base::unix_now();
  auto notes = sync_each_pilot(may_read_mining, [&](const core::Character& pilot) {
    return check_pilot(pilot, db_path, now);
  });
  // Read here, in the sync's own job, so that the first render after the check finds it.
  keep_mining_window(db_path, base::format_ymd_date(base::unix_now()));
  // When the character file can't be opened, that one error becomes the run's only note and is
  // kept like a pilot's.
  return notes ? std::move(*notes) : std::vector<std::string>{notes.error()};
}

}  // namespace

std::expected<size_t, std::string> record_mining_ledger(const std::filesystem::path& db_path, int64_t character_id,
                                                        const domain::LedgerMap& fresh, double now) {
  auto db = core::open_app_db(db_path);
  if (!db) return std::unexpected(db.error());
  try {
    // Both reads happen before the write transaction opens, so two calls for the same pilot must
    // not overlap, or both would count the same growth. A sync run holds the mining lock for this.
    domain::LedgerMap stored = stored_ledger(*db, character_id);
    std::optional<double> checked_at = previous_check(*db, character_id);
    // A first check only seeds: what was mined before it is not timed.
    std::vector<domain::LedgerIncrease> increases;
    if (checked_at) increases = domain::mining_ledger_increases(stored, fresh);
    write_check(*db, character_id, stored, fresh, increases, now, checked_at ? now - *checked_at : 0);
    return increases.size();
  } catch (const std::exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

std::vector<std::string> sync_mining_step() {
  return run_kept_sync(mining_sync_lock(), MINING_SYNC_NOTES, sync_mining_under_lock);
}

}  // namespace brelvix::app
