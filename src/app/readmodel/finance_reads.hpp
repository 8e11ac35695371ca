// The read model's queries over the wallet archive in the app database: journal,
// transactions, net-worth snapshots, PLEX's history, the mining ledger, ticks and checks, and
// finished manufacturing jobs, handed to the finance computations for the money screens and
// the market pages' trade history.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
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

std::expected<std::vector<domain::MiningLedgerRow>, std::string> load_mining_ledger(core::AppDb& db);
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

// Bought, sold and earned per type from `since` (YYYY-MM-DD) on.
std::expected<std::map<int64_t, domain::ItemTradeProfit>, std::string> trade_history_summary(
    const std::filesystem::path& db_path, std::string_view since);

}  // namespace brelvix::app
