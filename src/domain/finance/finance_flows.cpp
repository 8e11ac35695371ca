/*
 * Sorts journal entries and matched sales into flow buckets, and adds the worth rows and the
 * net-worth series. Each kept amount can go two ways: into the windows and pilot flows, judged
 * with all given pilots as own, and into the solo flows, judged with its character alone as own.
 * The windows must be worked out first, because the start of the 30-day window limits both kinds
 * of per-character flow. Sales skip the transfer test and take both ways alike.
 */
#include "domain/finance/finance_flows.hpp"

#include <algorithm>
#include <compare>
#include <set>

#include "domain/finance/day_text.hpp"

namespace brelvix::domain {
namespace {

// The bucket of a journal entry, or none when it is left out: market entries reach the flows
// through the transactions. Which transfers are left out depends on who counts as own.
std::optional<std::pair<FlowBucket, double>> classify_entry(const JournalRow& row) {
  const std::string& kind = row.ref_type;
  // Amounts are positive when received but these buckets are positive when paid, so a fee of -500
  // is recorded as 500.
  if (kind == "brokers_fee") return std::pair{FlowBucket::broker_paid, -row.amount};
  if (kind == "transaction_tax") return std::pair{FlowBucket::tax_paid, -row.amount};
  if (kind == "bounty_prizes" || kind == "ess_escrow_transfer" || kind == "agent_mission_reward" ||
      kind == "agent_mission_time_bonus_reward") {
    return std::pair{FlowBucket::missions, row.amount};
  }
  if (kind == "market_escrow" || kind == "market_transaction") return std::nullopt;
  // A NaN amount fails the test and counts as spending.
  return std::pair{row.amount >= 0 ? FlowBucket::other_income : FlowBucket::spending, row.amount};
}

// A transfer between two own pilots is no income; `is_own` says who is own.
template <class IsOwn>
bool between_own(const JournalRow& row, IsOwn is_own) {
  // Both parties must be own, and only these two kinds are tested; an entry of another kind counts
  // even between own pilots.
  const std::string& kind = row.ref_type;
  return (kind == "player_donation" || kind == "corporation_account_withdrawal") && is_own(row.first_party_id) &&
         is_own(row.second_party_id);
}

PilotWorthRow worth_row(const PilotRef& pilot, const std::map<int64_t, NetworthSnapshot>& snapshots) {
  // The values fill the members in declaration order: name, account, snapshot date, character id.
  // The four amounts stay 0 unless a snapshot is found.
  PilotWorthRow row{pilot.name, pilot.account.empty() ? "Unassigned" : pilot.account, std::nullopt,
                    pilot.character_id};
  if (auto found = snapshots.find(pilot.character_id); found != snapshots.end()) {
    const NetworthSnapshot& snapshot = found->second;
    row.snapshot_date = snapshot.date;
    row.wallet = snapshot.wallet;
    row.assets = snapshot.assets;
    row.sell_orders = snapshot.sell_orders;
    row.buy_escrow = snapshot.buy_escrow;
  }
  return row;
}

}  // namespace

std::vector<PilotWorthRow> finance_worth_rows(const std::vector<PilotRef>& pilots,
                                              const std::map<int64_t, NetworthSnapshot>& latest_snapshots) {
  std::vector<PilotWorthRow> rows;
  rows.reserve(pilots.size());
  for (const PilotRef& pilot : pilots) rows.push_back(worth_row(pilot, latest_snapshots));
  std::stable_sort(rows.begin(), rows.end(), [](const PilotWorthRow& a, const PilotWorthRow& b) {
    // `strong_order` ranks NaN too, so the sort keeps a valid ordering where a plain `>` on NaN
    // would break it.
    return std::strong_order(pilot_worth(a), pilot_worth(b)) > 0;
  });
  return rows;
}

double pilot_worth(const PilotWorthRow& row) { return row.wallet + row.assets + row.sell_orders + row.buy_escrow; }

double fleet_worth(const std::vector<PilotWorthRow>& rows) {
  double total = 0;
  for (const PilotWorthRow& row : rows) total += pilot_worth(row);
  return total;
}

std::expected<FinanceFlows, std::string> finance_flows(const FinanceInputs& inputs, std::string_view today,
                                                       std::optional<std::string> synced_at) {
  auto windows = finance_windows(today);
  if (!windows) return std::unexpected(windows.error());
  // Index 2 is the 30-day window; this relies on the order in which `finance_windows` returns
  // them.
  const std::string& month_start = (*windows)[2].start;

  std::set<int64_t> own_ids;
  for (const PilotRef& pilot : inputs.pilots) own_ids.insert(pilot.character_id);

  FinanceFlows result;
  result.synced_at = std::move(synced_at);
  // Creates each window up front, so one without any amounts still appears, with zeros.
  for (const FlowWindow& window : *windows) result.window_flows[window.label] = Flow{};
  auto record = [&](std::string_view date, int64_t character_id, FlowBucket bucket, double amount) {
    finance_window_bucket(result.window_flows, result.pilot_flows, *windows, month_start, day_of(date),
                          character_id, bucket, amount);
  };
  // Applies the same 30-day limit as the pilot flows; days compare as text because YYYY-MM-DD
  // sorts by date.
  auto record_solo = [&](std::string_view date, int64_t character_id, FlowBucket bucket, double amount) {
    if (day_of(date) >= month_start) flow_add(result.solo_flows[character_id], bucket, amount);
  };

  auto is_own = [&own_ids](int64_t id) { return own_ids.contains(id); };
  for (const JournalRow& row : inputs.journal) {
    auto kept = classify_entry(row);
    if (!kept) continue;
    if (!between_own(row, is_own)) record(row.date, row.character_id, kept->first, kept->second);
    // With only the row's character as own, a donation from pilot 1 to pilot 2 is left out of the
    // shared flows but still counts in the solo flow of the character whose entry it is.
    auto is_self = [&row](int64_t id) { return id == row.character_id; };
    if (!between_own(row, is_self)) record_solo(row.date, row.character_id, kept->first, kept->second);
  }
  // A sale counts alike with any own pilots.
  auto record_sale = [&](const MatchedSale& sale, FlowBucket bucket, double amount) {
    record(sale.date, sale.character_id, bucket, amount);
    record_solo(sale.date, sale.character_id, bucket, amount);
  };

  std::vector<MatchedSale> sales = finance_match_lots(inputs.transactions);
  // `built` is read by the index of `sales`, so the order of `sales` must not change between here
  // and the loop.
  std::vector<std::pair<int64_t, double>> built = finance_type_lots(sales, inputs.industry_jobs);
  for (size_t i = 0; i < sales.size(); ++i) {
    const MatchedSale& sale = sales[i];
    auto [built_units, build_cost] = built[i];
    double industry_revenue = static_cast<double>(built_units) * sale.unit_price;
    // The revenue of built units moves from trading to industry, so it is not counted twice. With
    // 10 units at 100, a profit of 700, a cost of 300 and 4 built units costing 250, industry
    // revenue is 400: trading gets 300 and industry 150.
    record_sale(sale, FlowBucket::trading_gross, sale.profit - industry_revenue);
    if (industry_revenue > 0) record_sale(sale, FlowBucket::industry, industry_revenue - build_cost);
    // Fees are estimated on both sides of the trade, the sale and its matched cost: 1000 + 300 at
    // a fraction of 0.01 gives 13.
    double traded_value = static_cast<double>(sale.quantity) * sale.unit_price + sale.cost;
    record_sale(sale, FlowBucket::broker_matched, traded_value * inputs.broker_fraction);
  }

  result.pilots = finance_worth_rows(inputs.pilots, inputs.latest_snapshots);

  result.networth_series = finance_networth_series(inputs.networth_rows, own_ids);
  return result;
}

}  // namespace brelvix::domain
