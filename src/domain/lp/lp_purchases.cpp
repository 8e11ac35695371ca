/*
 * Spends a balance in a single pass over the offers. lp_offer_candidates narrows the rows to
 * usable positions, and plan_lp_purchases sorts those positions rather than the rows, so each
 * purchase still carries the caller's index.
 */
#include "domain/lp/lp_purchases.hpp"

#include <algorithm>

namespace brelvix::domain {
namespace {

double profit_per_lp(const LpCandidate& candidate) {
  return candidate.profit / static_cast<double>(candidate.lp_cost);
}

}  // namespace

std::vector<size_t> lp_offer_candidates(const std::vector<LpCandidate>& candidates, size_t first,
                                        size_t end) {
  std::vector<size_t> positions;
  for (size_t i = first; i < std::min(end, candidates.size()); ++i) {
    const LpCandidate& row = candidates[i];
    if (row.lp_cost > 0 && row.profit > 0 && row.sellable > 0) positions.push_back(i);
  }
  return positions;
}

std::vector<LpPurchase> plan_lp_purchases(int64_t balance,
                                          const std::vector<LpCandidate>& candidates) {
  std::vector<size_t> order = lp_offer_candidates(candidates, 0, candidates.size());
  // Candidates have a profit and a cost above 0, so no ratio is NaN and > is a total order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return profit_per_lp(candidates[a]) > profit_per_lp(candidates[b]);
  });
  std::vector<LpPurchase> plan;
  int64_t remaining = balance;
  for (size_t index : order) {
    const LpCandidate& row = candidates[index];
    // With 10000 points, a cost of 3000 and 5 sellable, min(3, 5) buys 3 and leaves 1000 for later
    // rows.
    int64_t count = std::min(remaining / row.lp_cost, row.sellable);
    // A row too dear for the remaining points doesn't end the walk, as a later one may cost less.
    if (count <= 0) continue;
    plan.push_back({index, count});
    remaining -= count * row.lp_cost;
  }
  return plan;
}

}  // namespace brelvix::domain
