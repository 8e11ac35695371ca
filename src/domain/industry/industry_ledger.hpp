// What the pilots' manufacturing really earned, per product: the units of each finished job,
// and the wallet sales no earlier purchase covered matched first in, first out to the jobs
// that had finished by the sale's day, with the sales fees and the batches' costs.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "domain/finance/trade_lots.hpp"

namespace brelvix::domain {

struct LedgerEntry {
  int64_t built = 0;
  int64_t sold = 0;  // units of sales matched to the product's batches
  double revenue = 0;
  double fees = 0;  // broker fee and sales tax on `revenue`
  double cost_of_sold = 0;
  double unsold_at_cost = 0;  // batch cost not yet sold, never below 0
};

double ledger_profit(const LedgerEntry& entry);
// Profit over revenue; 0 without revenue.
double ledger_margin(const LedgerEntry& entry);
// What a unit cost to build: the sold units' cost, or before any sale the batches' cost over
// the units built; none when nothing was built.
std::optional<double> ledger_unit_cost(const LedgerEntry& entry);

// `sales` come from finance_match_lots, so units bought and resold never reach a batch;
// `fee_rate` is the fraction of a sale paid as fees. Keyed by product type id.
std::map<int64_t, LedgerEntry> build_industry_ledger(const std::vector<IndustryJobRow>& jobs,
                                                     const std::vector<MatchedSale>& sales, double fee_rate);

}  // namespace brelvix::domain
