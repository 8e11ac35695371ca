/*
 * Downloads wallet data from ESI and stores it in the app database. sync_finances_step hands
 * sync_wallets_under_lock to run_kept_sync together with a process-wide mutex; that function takes
 * the signed-in pilots through sync_pilot, adds the PLEX price history, stamps the time and
 * prepares the screens' figures. A failure of a pilot or of the PLEX step travels up as error text
 * and ends as a note. The order counts: the figures come last because they are worked from what
 * the earlier steps stored.
 */
#include "app/finance/finance_sync.hpp"

#include <filesystem>
#include <mutex>
#include <optional>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <fmt/format.h>

#include "app/finance/esi_rows.hpp"
#include "app/finance/money_html.hpp"
#include "app/finance/pilot_sync.hpp"
#include "app/readmodel/finance_reads.hpp"
#include "app/readmodel/hub_prices.hpp"
#include "app/readmodel/ship_in_space.hpp"
#include "app/screens/pilot_summaries.hpp"
#include "base/format.hpp"
#include "core/esi/client_builders.hpp"
#include "core/settings.hpp"
#include "domain/finance/plex_advice.hpp"
#include "domain/finance/wallet_entries.hpp"

namespace brelvix::app {
namespace {

using domain::JournalEntry;
using domain::WalletTransaction;

// A function-local static is built on first use, and C++ makes that thread-safe, so the callers
// share one mutex whatever thread comes first.
std::mutex& finance_sync_lock() {
  static std::mutex lock;
  return lock;
}

template <class Value>
void bind_optional(SQLite::Statement& statement, int index, const std::optional<Value>& value) {
  if (value) {
    statement.bind(index, *value);
  } else {
    // Binding without a value stores NULL. It can't be left out: a reset statement keeps its old
    // bindings, so the previous row's value would be written again.
    statement.bind(index);
  }
}

// Every request of the list, from the newest page down.
std::expected<std::vector<WalletTransaction>, core::EsiError> read_transactions(const core::EsiClient& client,
                                                                                int64_t character_id) {
  std::string path = fmt::format("/characters/{}/wallet/transactions", character_id);
  domain::TransactionCollector collector;
  base::QueryPairs query;
  for (;;) {
    auto page = read_esi_rows<WalletTransaction>(client, path, domain::read_wallet_transaction, query);
    if (!page) return std::unexpected(page.error());
    // The collector answers with the from_id to ask for next, or with nothing once the walk is
    // over, which is the loop's only way out besides an error. The first request carries no
    // from_id. An error on a later page drops the pages already taken, so the caller gets the
    // whole walk or none of it.
    std::optional<int64_t> from_id = collector.take_page(*page);
    if (!from_id) break;
    query = {{"from_id", std::to_string(*from_id)}};
  }
  return std::move(collector).collected();
}

// The journal and the personal transactions in one transaction: all of the pilot's rows of the
// run or none. Rows already stored keep their values.
std::expected<void, std::string> write_archive(core::AppDb& db, int64_t character_id,
                                               const std::vector<JournalEntry>& journal,
                                               const std::vector<WalletTransaction>& transactions) {
  try {
    // IMMEDIATE takes the write lock here instead of at the first insert, so a busy database shows
    // before any row is worked on. An exception before commit() destroys the transaction object,
    // which rolls the rows back.
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement entry(db, "INSERT OR IGNORE INTO journal VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9)");
    for (const JournalEntry& row : journal) {
      entry.bind(1, row.id);
      entry.bind(2, character_id);
      entry.bind(3, row.date);
      entry.bind(4, row.ref_type);
      entry.bind(5, row.amount);
      bind_optional(entry, 6, row.balance);
      bind_optional(entry, 7, row.first_party_id);
      bind_optional(entry, 8, row.second_party_id);
      entry.bind(9, row.description);
      entry.exec();
      // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
      // next row depends on this call.
      entry.reset();
    }
    SQLite::Statement trade(db, "INSERT OR IGNORE INTO transactions VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9)");
    for (const WalletTransaction& row : transactions) {
      if (!row.is_personal) continue;
      trade.bind(1, row.transaction_id.value_or(0));
      trade.bind(2, character_id);
      trade.bind(3, row.date);
      trade.bind(4, row.type_id);
      trade.bind(5, row.quantity);
      trade.bind(6, row.unit_price);
      trade.bind(7, row.is_buy ? 1 : 0);
      bind_optional(trade, 8, row.location_id);
      bind_optional(trade, 9, row.client_id);
      trade.exec();
      trade.reset();
    }
    transaction.commit();
    return {};
  } catch (const std::exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

struct Snapshot {
  double wallet = 0;
  double assets = 0;
  domain::OrderTotals orders;
};

// Reads balance, orders and assets in turn and gives up at the first that fails, so a snapshot is
// not stored with one of these parts counted as zero.
std::expected<Snapshot, core::EsiError> read_snapshot(const core::EsiClient& client, int64_t character_id) {
  auto balance = client.get_json(fmt::format("/characters/{}/wallet", character_id));
  if (!balance) return std::unexpected(balance.error());
  auto orders = read_esi_rows<domain::NetworthOrder>(client, fmt::format("/characters/{}/orders", character_id),
                                                     domain::read_networth_order);
  if (!orders) return std::unexpected(orders.error());
  const std::string pilot = fmt::format("/characters/{}", character_id);
  auto assets = read_esi_rows<domain::NetworthAsset>(client, pilot + "/assets", domain::read_networth_asset);
  if (!assets) return std::unexpected(assets.error());
  // The active ship is added as one more asset when ship_in_space says so for this asset list. A
  // ship that can't be read is left out and does not fail the snapshot.
  if (auto ship = read_active_ship(client, pilot); ship && domain::ship_in_space(*ship, *assets)) {
    assets->push_back({.item_id = ship->item_id, .type_id = ship->type_id, .quantity = 1});
  }
  // Must follow the addition above: the types to price are taken from the list, so a ship added
  // later would have no value looked up.
  PriceMap values = hub_item_values(domain::asset_value_types(*assets));
  return Snapshot{domain::wallet_balance(*balance), domain::asset_value(*assets, values),
                  domain::order_totals(*orders)};
}

// Both lists are fetched before the database is opened, so a failed request writes nothing for
// this pilot. The archive is committed before the snapshot is read: if the balance request then
// fails, the new journal and transaction rows stay and only the day's net-worth row is missing.
std::expected<void, std::string> sync_pilot(const core::Character& pilot, const std::filesystem::path& db_path) {
  auto client = core::esi_client_for_character(pilot.character_id);
  if (!client) return std::unexpected(client.error());
  auto journal = read_esi_rows<JournalEntry>(
      *client, fmt::format("/characters/{}/wallet/journal", pilot.character_id), domain::read_journal_entry);
  if (!journal) return std::unexpected(journal.error().display_text());
  auto transactions = read_transactions(*client, pilot.character_id);
  if (!transactions) return std::unexpected(transactions.error().display_text());

  auto db = core::open_app_db(db_path);
  if (!db) return std::unexpected(db.error());
  auto archived = write_archive(*db, pilot.character_id, *journal, *transactions);
  if (!archived) return archived;

  auto snapshot = read_snapshot(*client, pilot.character_id);
  if (!snapshot) return std::unexpected(snapshot.error().display_text());
  // The day is taken when the row is written, not when the run began. In a run that crosses
  // midnight UTC, a pilot finished at 23:59 gets the old day and the next one the new day.
  return insert_networth_row(*db, base::format_ymd_date(base::unix_now()), pilot.character_id, snapshot->wallet,
                             snapshot->assets, snapshot->orders.sell_orders, snapshot->orders.buy_escrow);
}

// PLEX's prices in the global PLEX market, each day replacing what was stored for it; the
// error text of the first failure. A body that is no list is nothing to store.
std::expected<void, std::string> archive_plex_history(const std::filesystem::path& db_path) {
  auto client = core::EsiClient::anonymous();
  if (!client) return std::unexpected(client.error().display_text());
  auto body = client->get_json(fmt::format("/markets/{}/history", domain::PLEX_REGION_ID),
                               {{"type_id", std::to_string(domain::PLEX_TYPE_ID)}});
  if (!body) return std::unexpected(body.error().display_text());
  if (!body->is_array()) return {};
  auto db = core::open_app_db(db_path);
  if (!db) return std::unexpected(db.error());
  try {
    // Each day commits by itself: the days stored before a failing one stay.
    SQLite::Statement insert(*db, "INSERT OR REPLACE INTO market_history VALUES (?1,?2,?3,?4,?5,?6,?7,?8)");
    for (const nlohmann::json& element : *body) {
      std::optional<domain::ArchivedMarketDay> day = domain::read_market_history_day(element);
      // An element that doesn't read as a day is passed over, and the days after it are still
      // stored.
      if (!day) continue;
      insert.bind(1, domain::PLEX_REGION_ID);
      insert.bind(2, domain::PLEX_TYPE_ID);
      insert.bind(3, day->date);
      insert.bind(4, day->average);
      bind_optional(insert, 5, day->highest);
      bind_optional(insert, 6, day->lowest);
      insert.bind(7, day->volume);
      insert.bind(8, day->order_count);
      insert.exec();
      insert.reset();
    }
    return {};
  } catch (const std::exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

// Expects finance_sync_lock to be held, which run_kept_sync is given for that purpose.
std::vector<std::string> sync_wallets_under_lock() {
  std::filesystem::path db_path = readmodel_db_path();
  // A pilot who must sign in again has no token to read with; the access page says so.
  auto notes = sync_each_pilot([](const core::Character& pilot) { return !pilot.needs_relogin; },
                               [&db_path](const core::Character& pilot) { return sync_pilot(pilot, db_path); });
  // When the walk over the pilots fails as a whole, its text is the only note, and the PLEX
  // history, the time stamp and the figures are all left as they were.
  if (!notes) return {notes.error()};
  if (auto plex = archive_plex_history(db_path); !plex) notes->push_back("PLEX history: " + plex.error());
  // Written even after failures: the notes kept beside it tell the screens what went wrong.
  (void)core::settings_put_json(db_path, "finance_synced_at", base::format_utc_datetime(base::unix_now()));
  keep_finance_screens_figures();
  return std::move(*notes);
}

}  // namespace

std::expected<void, std::string> insert_networth_row(core::AppDb& db, std::string_view date, int64_t character_id,
                                                     double wallet, double assets, double sell_orders,
                                                     double buy_escrow) {
  try {
    SQLite::Statement insert(db, "INSERT OR REPLACE INTO networth VALUES (?1,?2,?3,?4,?5,?6)");
    // A string_view need not end in a null byte, so the date is copied into a std::string for the
    // binding.
    insert.bind(1, std::string(date));
    insert.bind(2, character_id);
    insert.bind(3, wallet);
    insert.bind(4, assets);
    insert.bind(5, sell_orders);
    insert.bind(6, buy_escrow);
    insert.exec();
    return {};
  } catch (const std::exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

void keep_finance_screens_figures() {
  PilotList stored = list_pilot_summaries();
  // The arguments have to be built as the screens build theirs, from pilot_refs of the list and
  // utc_today(), or the figures kept here would not be the ones they ask for. A list that can't be
  // read is passed as no pilots, as the screens do too.
  keep_finance_figures(readmodel_db_path(), pilot_refs(stored ? *stored : std::vector<PilotSummary>{}), utc_today());
}

std::vector<std::string> sync_finances_step() {
  // FINANCE_SYNC_NOTES is also the key the Finances screen gives to last_sync_notes, so both must
  // stay the same for a run's problems to appear there.
  return run_kept_sync(finance_sync_lock(), FINANCE_SYNC_NOTES, sync_wallets_under_lock);
}

}  // namespace brelvix::app
