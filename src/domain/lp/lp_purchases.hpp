// Spending one pilot's balance with one corporation over its store's offers: greedily, best
// ISK per LP first, never more redemptions of an offer than the hub can absorb.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brelvix::domain {

// One offer as the planner sees it; the caller picks which profit and which sales window.
struct LpCandidate {
  int64_t lp_cost = 0;
  double profit = 0;     // ISK per redemption
  int64_t sellable = 0;  // redemptions the hub absorbs in the window
};

struct LpPurchase {
  size_t index = 0;   // the candidate's position in the caller's list
  int64_t count = 0;  // redemptions
};

// The positions in [first, end) whose row costs LP, makes a profit and can be sold, ascending.
std::vector<size_t> lp_offer_candidates(const std::vector<LpCandidate>& candidates, size_t first,
                                        size_t end);

// Best profit per LP first (equal ratios by position); each candidate takes what the remaining
// balance and its sellable count allow before the next is considered. Points left over are
// not reported.
std::vector<LpPurchase> plan_lp_purchases(int64_t balance,
                                          const std::vector<LpCandidate>& candidates);

}  // namespace brelvix::domain
