/*
 * Sums job units and batch costs per product, books the sales that finance_type_lots matches to
 * those batches, and last sets what is left unsold. Profit, margin and unit cost are worked out on
 * demand from a finished entry.
 */
#include "domain/industry/industry_ledger.hpp"

#include <algorithm>
#include <unordered_map>

namespace brelvix::domain {

double ledger_profit(const LedgerEntry& entry) { return entry.revenue - entry.fees - entry.cost_of_sold; }

double ledger_margin(const LedgerEntry& entry) {
  return entry.revenue > 0 ? ledger_profit(entry) / entry.revenue : 0;
}

std::optional<double> ledger_unit_cost(const LedgerEntry& entry) {
  if (entry.sold > 0) return entry.cost_of_sold / static_cast<double>(entry.sold);
  // Before any sale cost_of_sold is 0, so a built entry's unsold_at_cost is still its whole batch
  // cost: 3,000 ISK over 10 units gives 300 each.
  if (entry.built > 0) return entry.unsold_at_cost / static_cast<double>(entry.built);
  return std::nullopt;
}

std::map<int64_t, LedgerEntry> build_industry_ledger(const std::vector<IndustryJobRow>& jobs,
                                                     const std::vector<MatchedSale>& sales, double fee_rate) {
  std::map<int64_t, LedgerEntry> ledger;
  std::unordered_map<int64_t, double> batch_cost;
  for (const IndustryJobRow& job : jobs) {
    LedgerEntry& entry = ledger[job.product_type_id];
    entry.built += job.units;
    // A job of no units is no batch: nothing can be sold from it, so its cost is left out.
    if (job.units > 0) batch_cost[job.product_type_id] += job.cost;
  }
  const std::vector<std::pair<int64_t, double>> matched = finance_type_lots(sales, jobs);
  // matched[i] belongs to sales[i], so both must keep their order; the shorter list ends the loop.
  for (size_t i = 0; i < sales.size() && i < matched.size(); ++i) {
    const auto& [units, cost] = matched[i];
    auto entry = ledger.find(sales[i].type_id);
    // Looked up with find, so a sale of a product without a job adds no entry.
    if (units <= 0 || entry == ledger.end()) continue;
    const double revenue = static_cast<double>(units) * sales[i].unit_price;
    entry->second.sold += units;
    entry->second.revenue += revenue;
    entry->second.fees += fee_rate * revenue;
    entry->second.cost_of_sold += cost;
  }
  for (auto& [type_id, entry] : ledger) {
    auto total = batch_cost.find(type_id);
    // The last step, since it needs the final cost_of_sold.
    entry.unsold_at_cost = std::max(0.0, (total == batch_cost.end() ? 0.0 : total->second) - entry.cost_of_sold);
  }
  return ledger;
}

}  // namespace brelvix::domain
