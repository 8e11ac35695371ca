/*
 * Loads wallet and mining rows from the app database and derives the figures the money screens
 * show. The costly part, a pass over the whole wallet archive or the mining window, goes through
 * an ArchiveKeeper, which runs the reads in one transaction and shares the result while the
 * archive's marker and the key stay the same. The public finance loaders all start from that
 * shared pass and add what the key leaves out, such as the worth rows of the caller's pilots.
 * Errors travel up as text, except for the industry jobs and the sync time, which are simply left
 * out.
 */
#include "app/readmodel/finance_reads.hpp"

#include <SQLiteCpp/SQLiteCpp.h>
#include <SQLiteCpp/VariadicBind.h>

#include <algorithm>

#include "app/readmodel/archive_keeper.hpp"
#include "app/readmodel/sql_reading.hpp"
#include "app/readmodel/trader_fees_for_db.hpp"
#include "base/text.hpp"
#include "core/settings.hpp"
#include "domain/finance/day_text.hpp"

namespace brelvix::app {
namespace {

// Runs `read_row` on every row of the query, its parameters bound in order; the first
// exception becomes the error text.
template <class Row, class ReadRow, class... Params>
std::expected<std::vector<Row>, std::string> read_all(core::AppDb& db, const char* sql, ReadRow read_row,
                                                      const Params&... params) {
  try {
    SQLite::Statement query(db, sql);
    // Binding starts at ?1, so the trailing arguments have to stand in the order of the
    // statement's numbered parameters.
    if constexpr (sizeof...(Params) > 0) SQLite::bind(query, params...);
    std::vector<Row> rows;
    while (query.executeStep()) rows.push_back(read_row(query));
    return rows;
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

// Separates two outcomes: no row or a NULL first column is a success holding no value, and an
// exception is the error. MIN over an empty table takes the first path, as it yields one row
// holding NULL.
template <class Value, class ReadValue>
std::expected<std::optional<Value>, std::string> read_single(core::AppDb& db, const char* sql, ReadValue read_value) {
  try {
    SQLite::Statement query(db, sql);
    if (!query.executeStep() || query.getColumn(0).isNull()) return std::optional<Value>{};
    return std::optional<Value>(required_column(read_value(query, 0), query, 0));
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

// These three pass the optional through required_column, so the row readers below get plain values
// and have no absent case of their own.
std::string text_at(const SQLite::Statement& q, int i) { return required_column(column_text(q, i), q, i); }
int64_t integer_at(const SQLite::Statement& q, int i) { return required_column(column_integer(q, i), q, i); }
double number_at(const SQLite::Statement& q, int i) { return required_column(column_number(q, i), q, i); }

// The inner query finds the newest date per character and the join fetches the full row of that
// date. Characters may therefore have snapshots from different days.
std::expected<std::map<int64_t, domain::NetworthSnapshot>, std::string> latest_networth(core::AppDb& db) {
  auto rows = read_all<std::pair<int64_t, domain::NetworthSnapshot>>(
      db, R"sql(
SELECT n.character_id, n.wallet, n.assets, n.sell_orders, n.buy_escrow, n.date
FROM networth n
JOIN (SELECT character_id, MAX(date) AS date FROM networth GROUP BY character_id) latest
  ON latest.character_id = n.character_id AND latest.date = n.date)sql",
      [](const SQLite::Statement& q) {
        return std::pair{integer_at(q, 0), domain::NetworthSnapshot{.date = text_at(q, 5),
                                                                    .wallet = number_at(q, 1),
                                                                    .assets = number_at(q, 2),
                                                                    .sell_orders = number_at(q, 3),
                                                                    .buy_escrow = number_at(q, 4)}};
      });
  if (!rows) return std::unexpected(rows.error());
  std::map<int64_t, domain::NetworthSnapshot> latest;
  // Should a character have two rows on its newest date, the join returns both and the last one
  // read stays.
  for (auto& [character_id, snapshot] : *rows) latest.insert_or_assign(character_id, std::move(snapshot));
  return latest;
}

// The four parts are added in SQL, so a row carries only the total of one character on one day.
std::expected<std::vector<domain::NetworthRow>, std::string> networth_history(core::AppDb& db) {
  return read_all<domain::NetworthRow>(
      db,
      "SELECT date, character_id, wallet + assets + sell_orders + buy_escrow FROM networth "
      "ORDER BY date, character_id",
      [](const SQLite::Statement& q) {
        return domain::NetworthRow{.date = text_at(q, 0), .character_id = integer_at(q, 1), .total = number_at(q, 2)};
      });
}

// Never fails: a row that can't be read is passed over, a failing step ends the list. Every
// column read here is one the app database's `industry_jobs_changed` trigger watches: an update
// of another column leaves the kept figures standing.
std::vector<domain::IndustryJobRow> finished_manufacturing_jobs(core::AppDb& db) {
  std::vector<domain::IndustryJobRow> jobs;
  try {
    // If this statement can't be prepared, the result is an empty list and the finance pass goes
    // on without jobs.
    SQLite::Statement query(db, R"sql(
SELECT product_type_id, end_date, units, cost + material_cost FROM industry_jobs
WHERE activity = 1 AND status IN ('delivered', 'ready') AND product_type_id IS NOT NULL)sql");
    while (query.executeStep()) {
      auto product = column_integer(query, 0);
      auto end_date = column_text(query, 1);
      auto units = column_integer(query, 2);
      auto cost = column_number(query, 3);
      if (product && end_date && units && cost) jobs.push_back({*product, std::move(*end_date), *units, *cost});
    }
  } catch (const std::exception&) {
  }
  return jobs;
}

std::optional<std::string> synced_at_text(const std::filesystem::path& db_path) {
  auto stored = core::settings_get_json(db_path, "finance_synced_at");
  // Three cases give no text: the setting could not be read, nothing is stored, or the stored
  // value is not a string.
  if (!stored || !*stored || !(*stored)->is_string()) return std::nullopt;
  return (*stored)->get<std::string>();
}

// What a pass over the wallet archive depends on besides the archive: the pilots only through
// which of them are own, and the broker fee, which comes from settings and skills.
struct FinanceKey {
  std::string today;
  // Part of the key because a changed fee need not move the archive's marker, so the old pass
  // would otherwise still match.
  double broker_fraction = 0;
  std::vector<int64_t> own_ids;  // ascending, each once
  friend bool operator==(const FinanceKey&, const FinanceKey&) = default;
};

// The figures but for the sync time and the worth rows, which each read fills in from the
// setting and the snapshots.
struct FinancePass {
  FinanceFigures figures;
  // Kept beside the figures so that worth rows can be built for the caller's pilots without
  // another read.
  std::map<int64_t, domain::NetworthSnapshot> latest_snapshots;
};

// Gives the same list for the same pilots whatever their order, so such calls share one pass: ids
// 7, 3, 7 become 3, 7.
std::vector<int64_t> own_ids_of(const std::vector<domain::PilotRef>& pilots) {
  std::vector<int64_t> ids;
  ids.reserve(pilots.size());
  for (const domain::PilotRef& pilot : pilots) ids.push_back(pilot.character_id);
  std::ranges::sort(ids);
  // std::unique removes only neighbouring duplicates, which is why the sort has to come first.
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

// Runs inside the transaction opened by ArchiveKeeper::get, so all the reads see the same state of
// the database as the marker the result is kept under. They have to use the `db` passed in, as
// another connection could see newer rows. The first failed read ends the pass, and nothing is
// kept.
std::expected<FinancePass, std::string> read_finance_pass(core::AppDb& db, const std::vector<domain::PilotRef>& pilots,
                                                          const FinanceKey& key) {
  domain::FinanceInputs inputs;
  inputs.pilots = pilots;
  auto latest = latest_networth(db);
  if (!latest) return std::unexpected(latest.error());
  inputs.latest_snapshots = std::move(*latest);
  auto history = networth_history(db);
  if (!history) return std::unexpected(history.error());
  inputs.networth_rows = std::move(*history);
  auto journal = load_journal_rows(db);
  if (!journal) return std::unexpected(journal.error());
  inputs.journal = std::move(*journal);
  auto transactions = load_transaction_rows(db);
  if (!transactions) return std::unexpected(transactions.error());
  inputs.transactions = std::move(*transactions);
  auto first_date = first_journal_date(db);
  if (!first_date) return std::unexpected(first_date.error());
  // Taken from the key and not looked up again, so the figures match the fee they are filed under.
  inputs.broker_fraction = key.broker_fraction;
  // The one read here that reports no error: a failure shows only as fewer jobs.
  inputs.industry_jobs = finished_manufacturing_jobs(db);

  // Has to run before latest_snapshots is moved out of `inputs` below.
  auto flows = domain::finance_flows(inputs, key.today, std::nullopt);
  if (!flows) return std::unexpected(flows.error());
  std::optional<std::string> first_day;
  // Cuts a timestamp to its day, so 2024-03-05T12:00:00Z becomes 2024-03-05. An empty journal
  // leaves first_day absent.
  if (*first_date) first_day = std::string(base::utf8_prefix(**first_date, 10));
  return FinancePass{{std::move(*flows), std::move(first_day)}, std::move(inputs.latest_snapshots)};
}

// A function-local static is built once, on first use, even when threads race for it. The whole
// process then shares the kept passes.
ArchiveKeeper<FinanceKey, FinancePass>& finance_keeper() {
  static ArchiveKeeper<FinanceKey, FinancePass> keeper(FINANCE_ARCHIVE);
  return keeper;
}

// The common entry of the finance loaders. The keeper holds one pass per database file, so calls
// for the same file that alternate between days or sets of pilots displace each other's pass and
// work it out anew. The returned pointer keeps its pass alive even after the keeper has dropped
// it.
std::expected<std::shared_ptr<const FinancePass>, std::string> finance_pass(const std::filesystem::path& db_path,
                                                                            const std::vector<domain::PilotRef>& pilots,
                                                                            std::string_view today) {
  auto db = core::open_app_db(db_path);
  if (!db) return std::unexpected(db.error());
  // The fee is a percentage and the key wants a fraction: 1.5 becomes 0.015.
  FinanceKey key{std::string(today), trader_fees_for_db(db_path).broker_pct / 100, own_ids_of(pilots)};
  return finance_keeper().get(*db, key,
                              [&](core::AppDb& snapshot) { return read_finance_pass(snapshot, pilots, key); });
}

// The result is kept under the day alone, so nothing in it may depend on the time of day or on a
// set of pilots. The rows of all characters are loaded, and narrowing them is left to the reader.
std::expected<MiningWindow, std::string> read_mining_window(core::AppDb& db, std::string_view today) {
  auto day = domain::ymd_day_number(today);
  if (!day) return std::unexpected(day.error());
  // Today counts as one of the days, hence the minus one. For a month of 30 days and today
  // 2024-03-30, the ledger starts at 2024-03-01.
  auto ledger = load_mining_ledger_since(db, domain::ymd_text(*day - (domain::MINING_MONTH_DAYS - 1)));
  if (!ledger) return std::unexpected(ledger.error());
  // From 30 days before today began, which holds the 30 days before any time of today.
  auto ticks = load_mining_ticks_since(db, static_cast<double>(*day) * 86400 - domain::MINING_MONTH_SECONDS);
  if (!ticks) return std::unexpected(ticks.error());
  MiningWindow window{std::move(*ledger), std::move(*ticks), {}};
  // Types are gathered from both sources because a type may occur in only one of them. Ledger
  // types 35, 34 and tick types 34, 36 end up as 34, 35, 36.
  for (const domain::MiningLedgerRow& row : window.ledger) window.types.push_back(row.type_id);
  for (const domain::MiningTick& tick : window.ticks) window.types.push_back(tick.type_id);
  std::ranges::sort(window.types);
  window.types.erase(std::unique(window.types.begin(), window.types.end()), window.types.end());
  return window;
}

// The key is the text of the day, so the first read on a new day replaces the window of the day
// before.
ArchiveKeeper<std::string, MiningWindow>& mining_keeper() {
  static ArchiveKeeper<std::string, MiningWindow> keeper(MINING_ARCHIVE);
  return keeper;
}

}  // namespace

std::filesystem::path readmodel_db_path() { return core::app_db_path(); }

// A missing party is read as id 0, so 0 in either party field means that none was recorded.
// Ordering by id last gives entries of the same date and character a fixed order.
std::expected<std::vector<domain::JournalRow>, std::string> load_journal_rows(core::AppDb& db) {
  return read_all<domain::JournalRow>(db, R"sql(
SELECT date, character_id, ref_type, amount, COALESCE(first_party_id, 0), COALESCE(second_party_id, 0)
FROM journal ORDER BY date, character_id, id)sql",
                                      [](const SQLite::Statement& q) {
                                        return domain::JournalRow{.date = text_at(q, 0),
                                                                  .character_id = integer_at(q, 1),
                                                                  .ref_type = text_at(q, 2),
                                                                  .amount = number_at(q, 3),
                                                                  .first_party_id = integer_at(q, 4),
                                                                  .second_party_id = integer_at(q, 5)};
                                      });
}

// Any is_buy other than 0 counts as a buy. The transaction id settles the order among rows of the
// same date and character.
std::expected<std::vector<domain::TransactionRow>, std::string> load_transaction_rows(core::AppDb& db) {
  return read_all<domain::TransactionRow>(db, R"sql(
SELECT date, character_id, type_id, quantity, unit_price, is_buy
FROM transactions ORDER BY date, character_id, transaction_id)sql",
                                          [](const SQLite::Statement& q) {
                                            return domain::TransactionRow{.date = text_at(q, 0),
                                                                          .character_id = integer_at(q, 1),
                                                                          .type_id = integer_at(q, 2),
                                                                          .quantity = integer_at(q, 3),
                                                                          .unit_price = number_at(q, 4),
                                                                          .is_buy = integer_at(q, 5) != 0};
                                          });
}

// Returns the stored text uncut; read_finance_pass shortens it to the day.
std::expected<std::optional<std::string>, std::string> first_journal_date(core::AppDb& db) {
  return read_single<std::string>(db, "SELECT MIN(date) FROM journal", column_text);
}

std::expected<std::optional<double>, std::string> first_mining_check(core::AppDb& db) {
  return read_single<double>(db, "SELECT min(checked_at) FROM mining_checks", column_number);
}

std::expected<std::vector<domain::PlexDay>, std::string> load_plex_history(core::AppDb& db) {
  return read_all<domain::PlexDay>(
      db,
      "SELECT date, average FROM market_history\n"
      "             WHERE region_id = ?1 AND type_id = ?2 ORDER BY date",
      [](const SQLite::Statement& q) { return domain::PlexDay{.date = text_at(q, 0), .price = number_at(q, 1)}; },
      domain::PLEX_REGION_ID, domain::PLEX_TYPE_ID);
}

// Covers the transactions of all characters in the table, oldest first.
std::expected<std::vector<domain::PlexTransaction>, std::string> load_plex_transactions(core::AppDb& db) {
  return read_all<domain::PlexTransaction>(
      db,
      "SELECT date, type_id, quantity, unit_price, is_buy FROM transactions\n"
      "             WHERE type_id = ?1 ORDER BY date",
      [](const SQLite::Statement& q) {
        return domain::PlexTransaction{.date = text_at(q, 0),
                                       .type_id = integer_at(q, 1),
                                       .quantity = integer_at(q, 2),
                                       .unit_price = number_at(q, 3),
                                       .is_buy = integer_at(q, 4) != 0};
      },
      domain::PLEX_TYPE_ID);
}

// The bound is included and compared with the date column as text, so `since` has to be written in
// the same form as the stored dates, with zero-padded months and days. Otherwise 2024-3-01 would
// sort after 2024-12-01.
std::expected<std::vector<domain::MiningLedgerRow>, std::string> load_mining_ledger_since(core::AppDb& db,
                                                                                          std::string_view since) {
  return read_all<domain::MiningLedgerRow>(
      db, "SELECT character_id, date, type_id, quantity FROM mining_ledger WHERE date >= ?1 ORDER BY rowid",
      [](const SQLite::Statement& q) {
        return domain::MiningLedgerRow{.character_id = integer_at(q, 0),
                                       .date = text_at(q, 1),
                                       .type_id = integer_at(q, 2),
                                       .quantity = integer_at(q, 3)};
      },
      std::string(since));
}

// Without an ORDER BY the ticks come in no promised order, so a caller that needs them by time has
// to sort them.
std::expected<std::vector<domain::MiningTick>, std::string> load_mining_ticks_since(core::AppDb& db, double since) {
  return read_all<domain::MiningTick>(
      db, "SELECT ts, character_id, type_id, quantity, span FROM mining_ticks WHERE ts >= ?1",
      [](const SQLite::Statement& q) {
        return domain::MiningTick{.ts = number_at(q, 0),
                                  .character_id = integer_at(q, 1),
                                  .type_id = integer_at(q, 2),
                                  .quantity = integer_at(q, 3),
                                  .span = number_at(q, 4)};
      },
      since);
}

std::expected<FinanceFigures, std::string> load_finance_figures(const std::filesystem::path& db_path,
                                                                const std::vector<domain::PilotRef>& pilots,
                                                                std::string_view today) {
  auto pass = finance_pass(db_path, pilots, today);
  if (!pass) return std::unexpected(pass.error());
  // A copy, because the kept pass is const and shared with other readers, while the next lines
  // fill in fields for this call.
  FinanceFigures figures = (*pass)->figures;
  // Built from the caller's own list, since the key compares only ids and the pass may have been
  // made for a list in another order or with other pilot details.
  figures.flows.pilots = domain::finance_worth_rows(pilots, (*pass)->latest_snapshots);
  // Read afresh on each call: FinanceKey doesn't hold the sync time, so a kept pass could not tell
  // that it had changed.
  figures.flows.synced_at = synced_at_text(db_path);
  return figures;
}

std::expected<FleetFigures, std::string> load_fleet_figures(const std::filesystem::path& db_path,
                                                            const std::vector<domain::PilotRef>& pilots,
                                                            std::string_view today) {
  auto pass = finance_pass(db_path, pilots, today);
  if (!pass) return std::unexpected(pass.error());
  // A reference into the shared pass, valid because `pass` holds it until the function returns.
  const domain::FinanceFlows& flows = (*pass)->figures.flows;
  auto window = flows.window_flows.find(domain::WINDOW_TODAY);
  // A pass with no entry for today's window gives a default Flow, not an error.
  return FleetFigures{domain::finance_worth_rows(pilots, (*pass)->latest_snapshots),
                      window == flows.window_flows.end() ? domain::Flow{} : window->second, flows.networth_series};
}

// `pilots` chooses the shared pass and `pilot` only picks from it. Callers should hand over the
// same full list as the other loaders, since a list of just this pilot would make a different key
// and displace the kept pass.
std::expected<PilotWallet, std::string> load_pilot_wallet(const std::filesystem::path& db_path,
                                                          const std::vector<domain::PilotRef>& pilots,
                                                          const domain::PilotRef& pilot, std::string_view today) {
  auto pass = finance_pass(db_path, pilots, today);
  if (!pass) return std::unexpected(pass.error());
  // front() relies on finance_worth_rows returning a row for the one pilot it is given.
  PilotWallet wallet{domain::finance_worth_rows({pilot}, (*pass)->latest_snapshots).front(), std::nullopt};
  const domain::PilotFlows& solo = (*pass)->figures.flows.solo_flows;
  // `month` stays absent when the pass has no solo flows for this pilot, which a caller can tell
  // apart from a flow of zero.
  if (auto month = solo.find(pilot.character_id); month != solo.end()) wallet.month = month->second;
  return wallet;
}

// Works the pass out ahead of time, so that a later load with the same day, fee and pilot ids
// finds it ready. An error is dropped here, and the next load tries again and reports its own.
void keep_finance_figures(const std::filesystem::path& db_path, const std::vector<domain::PilotRef>& pilots,
                          std::string_view today) {
  (void)finance_pass(db_path, pilots, today);
}

// Uses the caller's connection, on which ArchiveKeeper::get opens a transaction when no kept
// window matches, so the caller must not have one open already. The window is shared and
// read-only, and `today` need only stay valid during the call.
std::expected<std::shared_ptr<const MiningWindow>, std::string> load_mining_window(core::AppDb& db,
                                                                                   std::string_view today) {
  return mining_keeper().get(db, std::string(today),
                             [today](core::AppDb& snapshot) { return read_mining_window(snapshot, today); });
}

// Does nothing when the database can't be opened, and drops a failed read the same way.
void keep_mining_window(const std::filesystem::path& db_path, std::string_view today) {
  if (auto db = core::open_app_db(db_path)) (void)load_mining_window(*db, today);
}

// The count moves before the reads begin, so a pass that fails is counted too, while an answer
// from the keeper is not.
uint64_t finance_passes_made() { return finance_keeper().made(); }
uint64_t mining_windows_made() { return mining_keeper().made(); }

// Bypasses the keeper and reads the whole transactions table on each call. `since` goes to
// finance_trade_profit and not into the SQL, so that function also receives the transactions from
// before that day.
std::expected<std::map<int64_t, domain::ItemTradeProfit>, std::string> trade_history_summary(
    const std::filesystem::path& db_path, std::string_view since) {
  auto db = core::open_app_db(db_path);
  if (!db) return std::unexpected(db.error());
  auto transactions = load_transaction_rows(*db);
  if (!transactions) return std::unexpected(transactions.error());
  return domain::finance_trade_profit(*transactions, since);
}

}  // namespace brelvix::app
