/*
 * Shares one week of hub demand among the LP balances of a scan. group_lp_balances sorts pointers
 * to the balances, then plan_balance takes them in turn, makes candidates of the matching offers
 * and lets plan_lp_purchases choose. The `taken` map runs through all these calls and grows with
 * each planned line, so the order of the balances decides who gets a scarce item. Plan lines point
 * into result.offers, so the result must outlive the plans.
 */
#include "domain/lp/lp_balance_plans.hpp"

#include "base/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "domain/lp/lp_purchases.hpp"

namespace brelvix::domain {
namespace {

constexpr double DAYS_PLANNED = 7;  // the week of hub sales the page speaks of

// Units of each type the balances handled so far plan to list.
using TakenUnits = std::unordered_map<int64_t, double>;


// At 100 units a day, a share of 0.1 and 20 units taken, 70 - 20 leaves 50; at 15 units per
// redemption that floors to 3.
int64_t sellable_redemptions(const ValuedLpOffer& offer, double share, const TakenUnits& taken) {
  auto it = taken.find(offer.type_id);
  double free_units = std::max(
      offer.daily_volume * share * DAYS_PLANNED - (it == taken.end() ? 0 : it->second), 0.0);
  return base::saturating_floor(free_units / static_cast<double>(std::max<int64_t>(offer.quantity, 1)));
}

LpBalancePlan plan_balance(const LpBalance& balance, const LpScanResult& result,
                           TakenUnits& taken) {
  // Both lists are filled in step, so purchase.index, a position in `candidates`, also finds the
  // offer.
  std::vector<const ValuedLpOffer*> offers;
  std::vector<LpCandidate> candidates;
  for (const ValuedLpOffer& offer : result.offers) {
    if (offer.corporation_id != balance.corporation_id) continue;
    offers.push_back(&offer);
    candidates.push_back({offer.lp_cost, listing_profit(offer.value),
                          sellable_redemptions(offer, result.share, taken)});
  }
  LpBalancePlan plan{balance.pilot, balance.corporation_id, balance.loyalty_points, {}};
  for (const LpPurchase& purchase : plan_lp_purchases(balance.loyalty_points, candidates)) {
    const ValuedLpOffer* offer = offers[purchase.index];
    plan.lines.push_back({offer, purchase.count});
    taken[offer->type_id] +=
        static_cast<double>(offer->quantity) * static_cast<double>(purchase.count);
  }
  return plan;
}

}  // namespace

std::vector<LpBalancePlan> group_lp_balances(const LpScanResult& result) {
  std::vector<const LpBalance*> order;
  for (const LpBalance& balance : result.balances) order.push_back(&balance);
  std::stable_sort(order.begin(), order.end(), [](const LpBalance* a, const LpBalance* b) {
    return a->loyalty_points > b->loyalty_points;
  });
  TakenUnits taken;
  std::vector<LpBalancePlan> plans;
  plans.reserve(order.size());
  for (const LpBalance* balance : order) plans.push_back(plan_balance(*balance, result, taken));
  return plans;
}

}  // namespace brelvix::domain
