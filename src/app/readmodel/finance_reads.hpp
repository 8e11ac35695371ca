// The read model's queries over the wallet archive in the app database: journal,
// transactions, net-worth snapshots, PLEX's history, the mining ledger, ticks and checks, and
// finished manufacturing jobs, handed to the finance computations for the money screens and
// the market pages' trade history. The money screens' figures come from one pass over the
// archive that is kept in memory until the archive changes (archive_keeper.hpp); the syncs
// make the pass for the next render after their writes.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app_db.hpp"
#include "domain/finance/finance_flows.hpp"
#include "domain/finance/mining_page.hpp"
#include "domain/finance/plex_advice.hpp"
#include "domain/finance/trade_lots.hpp"

namespace brelvix::app {

// The app database every read-side caller opens its own connection on.
std::filesystem::path readmodel_db_path();

// Every row, or the database's message: one unreadable row fails the whole read.
std::expected<std::vector<domain::JournalRow>, std::string> load_journal_rows(core::AppDb& db);
std::expected<std::vector<domain::TransactionRow>, std::string> load_transaction_rows(core::AppDb& db);

std::expected<std::optional<std::string>, std::string> first_journal_date(core::AppDb& db);
std::expected<std::optional<double>, std::string> first_mining_check(core::AppDb& db);

// PLEX's archived days in the global PLEX market, oldest first.
std::expected<std::vector<domain::PlexDay>, std::string> load_plex_history(core::AppDb& db);
// Every pilot's PLEX transactions, oldest first.
std::expected<std::vector<domain::PlexTransaction>, std::string> load_plex_transactions(core::AppDb& db);

// The ledger of the days from `since` (YYYY-MM-DD) on, in the order the rows were stored.
std::expected<std::vector<domain::MiningLedgerRow>, std::string> load_mining_ledger_since(core::AppDb& db,
                                                                                          std::string_view since);
// The ticks of checks at or after `since` (Unix seconds).
std::expected<std::vector<domain::MiningTick>, std::string> load_mining_ticks_since(core::AppDb& db, double since);

struct FinanceFigures {
  domain::FinanceFlows flows;
  // The day of the earliest journal entry: its first 10 characters.
  std::optional<std::string> first_journal_day;
};

// Everything the finances screen shows; `today` is YYYY-MM-DD. The error is the first
// failure's text.
std::expected<FinanceFigures, std::string> load_finance_figures(const std::filesystem::path& db_path,
                                                                const std::vector<domain::PilotRef>& pilots,
                                                                std::string_view today);

// What the fleet overview shows of the figures.
struct FleetFigures {
  std::vector<domain::PilotWorthRow> pilots;  // highest worth first
  domain::Flow today;                         // the window "Today"
  std::vector<std::pair<std::string, double>> networth_series;
};
std::expected<FleetFigures, std::string> load_fleet_figures(const std::filesystem::path& db_path,
                                                            const std::vector<domain::PilotRef>& pilots,
                                                            std::string_view today);

// What a pilot's Wallet tab shows: its worth, and its flow of the 30 days with it as the only
// own pilot; none when it has no entries in them.
struct PilotWallet {
  domain::PilotWorthRow worth;
  std::optional<domain::Flow> month;
};
// `pilots` are the stored pilots, whose pass the tab shares with the fleet's screens; `pilot`
// need not be among them.
std::expected<PilotWallet, std::string> load_pilot_wallet(const std::filesystem::path& db_path,
                                                          const std::vector<domain::PilotRef>& pilots,
                                                          const domain::PilotRef& pilot, std::string_view today);

// Makes and keeps the pass for these pilots and day unless it is kept already: the finance
// sync calls it after its writes, so that the first render after a sync finds it.
void keep_finance_figures(const std::filesystem::path& db_path, const std::vector<domain::PilotRef>& pilots,
                          std::string_view today);

// The mining screen's rows for a time of `today` (YYYY-MM-DD): the ledger of the 30 days to
// today, and the ticks since 30 days before today began, which hold the 30 days before any
// time of today; and every type either names, ascending, for prices and names.
struct MiningWindow {
  std::vector<domain::MiningLedgerRow> ledger;
  std::vector<domain::MiningTick> ticks;
  std::vector<int64_t> types;
};
// Kept until the mining archive changes or the day does.
std::expected<std::shared_ptr<const MiningWindow>, std::string> load_mining_window(core::AppDb& db,
                                                                                   std::string_view today);
// Makes and keeps the window unless it is kept already: the mining sync calls it after its
// writes.
void keep_mining_window(const std::filesystem::path& db_path, std::string_view today);

// Passes over the wallet archive and reads of the mining window made so far in this process:
// how tests and benchmarks tell kept figures from fresh ones.
uint64_t finance_passes_made();
uint64_t mining_windows_made();

// Bought, sold and earned per type from `since` (YYYY-MM-DD) on.
std::expected<std::map<int64_t, domain::ItemTradeProfit>, std::string> trade_history_summary(
    const std::filesystem::path& db_path, std::string_view since);

}  // namespace brelvix::app
