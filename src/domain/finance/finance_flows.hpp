// The finances screen's figures from the wallet archive: flows by window and by pilot, each
// pilot's latest worth and the net-worth series. The read model gathers the rows; this only
// computes.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/finance/flow.hpp"
#include "domain/finance/networth.hpp"
#include "domain/finance/trade_lots.hpp"

namespace brelvix::domain {

// One wallet journal entry, delivered ordered by date, pilot, then entry id.
struct JournalRow {
  std::string date;
  int64_t character_id = 0;
  std::string ref_type;
  double amount = 0;  // positive when received
  int64_t first_party_id = 0;   // 0 when the entry has none
  int64_t second_party_id = 0;  // 0 when the entry has none
};

struct PilotRef {
  std::string name;
  int64_t character_id = 0;
  std::string account;  // empty without an account label
};

struct PilotWorthRow {
  std::string name;
  std::string account;  // "Unassigned" when the pilot has none
  std::optional<std::string> snapshot_date;
  int64_t character_id = 0;
  double wallet = 0;
  double assets = 0;
  double sell_orders = 0;
  double buy_escrow = 0;
};

double pilot_worth(const PilotWorthRow& row);
// The fleet's net worth: every pilot's worth added up; 0 for none.
double fleet_worth(const std::vector<PilotWorthRow>& rows);

struct FinanceFlows {
  std::vector<PilotWorthRow> pilots;  // highest worth first
  std::vector<std::pair<std::string, double>> networth_series;
  std::optional<std::string> synced_at;
  WindowFlows window_flows;  // always all four windows
  PilotFlows pilot_flows;    // the 30-day window only
  // Each archived character's 30-day flow with that character as the only own pilot, as its
  // Wallet tab counts it: there a transfer to another own pilot is income or spending.
  PilotFlows solo_flows;
};

struct FinanceInputs {
  std::vector<PilotRef> pilots;
  std::map<int64_t, NetworthSnapshot> latest_snapshots;
  std::vector<NetworthRow> networth_rows;
  std::vector<JournalRow> journal;
  std::vector<TransactionRow> transactions;
  std::vector<IndustryJobRow> industry_jobs;
  double broker_fraction = 0;  // the broker fee percentage over 100
};

// One row per pilot from its latest snapshot (zeros and no date without one), highest worth
// first, equal worth in the order given.
std::vector<PilotWorthRow> finance_worth_rows(const std::vector<PilotRef>& pilots,
                                              const std::map<int64_t, NetworthSnapshot>& latest_snapshots);

// Journal and trades of every archived character count; the pilots decide only which
// transfers are between own pilots, the worth rows and the series. Fails only when `today` is
// not a YYYY-MM-DD date.
std::expected<FinanceFlows, std::string> finance_flows(const FinanceInputs& inputs, std::string_view today,
                                                       std::optional<std::string> synced_at);

}  // namespace brelvix::domain
