// What one successful LP scan leaves for the LP store screen: the pilots' balances, every offer
// worth redeeming with its value and who can pay for it, what the scan learned of each
// corporation, and the figures the screen plans and explains with. Built once by the scan,
// then only read.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "domain/hubs.hpp"
#include "domain/lp/lp_valuation.hpp"

namespace brelvix::domain {

// Pilots are known by name only here.
struct LpBalance {
  std::string pilot;
  int64_t corporation_id = 0;
  int64_t loyalty_points = 0;  // at least 1
};

struct LpCorporation {
  std::string name;     // empty when reading its details failed
  std::string faction;  // from the agents, else from ESI, else "Other"; empty on a failed read
  std::string offers_error;  // why the store's offers couldn't be read; empty when they were
  std::optional<std::string> station;  // the high-security hand-in station (or its system)
  std::optional<int32_t> home_jumps;   // from the industry home, within 80 high-security jumps
  int64_t station_id = 0;              // meaningful only with a station
  std::optional<int32_t> hub_jumps;    // none without a high-security route or a station
  int64_t offer_count = 0;             // as the store listed them; 0 when its read failed
};

struct LpRequiredItem {
  std::string name;  // the type id in decimal when the universe has no name
  int64_t quantity = 0;
  double unit_price = 0;  // the hub's sell price; 0 without one
};

struct LpHolder {
  std::string pilot;
  int64_t loyalty_points = 0;
  int64_t affordable = 0;  // whole redemptions the points pay for
};

// An offer worth redeeming: its listing or its instant profit is above 0.
struct ValuedLpOffer : LpOffer {
  std::string name;
  std::string category;                // never "Blueprint"
  std::vector<LpRequiredItem> inputs;  // in the store's order
  std::vector<LpHolder> holders;       // most points first, ties in balance order; never empty
  LpOfferValue value;                  // one redemption at the final prices
  double unit_price = 0;               // the lower of the hub's sell price and its 30-day average
  double daily_volume = 0;             // 0 without sales figures
  int64_t sellable = 0;  // redemptions a week of hub sales absorbs at the player's share
};

struct LpScanResult {
  std::vector<LpBalance> balances;    // pilots in store order, each pilot's in ESI order
  std::vector<ValuedLpOffer> offers;  // best listing profit per LP first
  std::string trader;                 // the first pilot whose role is "trader"; empty without one
  std::string home_name = "home";
  std::vector<std::string> notes;                 // one per pilot whose login or balances failed
  std::map<int64_t, LpCorporation> corporations;  // every corporation of balances and offers
  bool offers_to_value = true;  // false when the stores read have no offer the scan can value
  TradeHub hub = TRADE_HUBS[0];
  double scanned_at = 0;  // Unix seconds
  double elapsed_secs = 0;
  double share = 0.1;      // of the hub's sales the player expects to win
  double listing_fee = 0;  // (broker fee % + sales tax %) / 100
};

}  // namespace brelvix::domain
