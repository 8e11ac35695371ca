// One spending plan per LP balance of the last scan, so that all pilots together never plan to
// list more of an item than the player's share of a week of hub sales. The LP store screen
// builds them on every render; nothing stores them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "domain/lp/lp_scan_result.hpp"

namespace brelvix::domain {

struct LpPurchaseLine {
  const ValuedLpOffer* offer = nullptr;  // into the scan result; valid while it is
  int64_t count = 0;                     // redemptions, at least 1
};

struct LpBalancePlan {
  std::string pilot;
  int64_t corporation_id = 0;
  int64_t loyalty_points = 0;
  std::vector<LpPurchaseLine> lines;
};

// The largest balance plans first (equal ones in the result's order) and each later balance
// sees every item's weekly market reduced by what the earlier ones planned, across
// corporations.
std::vector<LpBalancePlan> group_lp_balances(const LpScanResult& result);

}  // namespace brelvix::domain
