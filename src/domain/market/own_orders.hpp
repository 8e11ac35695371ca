// The pilots' own open orders as ESI lists them ("/characters/{id}/orders"), read leniently:
// a member that doesn't read counts as 0 (or false), so every element of the list is an
// order. The My orders tab and the order alerts keep those at the hub; the staples count the
// units their buy orders still want.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

struct OwnOrder {
  int64_t order_id = 0;
  int64_t type_id = 0;
  int64_t location_id = 0;
  double price = 0;
  bool is_buy_order = false;
  bool operator==(const OwnOrder&) const = default;
};

// Integers read 0 when missing, fractional, of another JSON type or beyond the signed range;
// the price is any JSON number, else 0; only JSON true makes a buy order.
OwnOrder read_own_order(const nlohmann::json& element);

// Every element of a list answer in its order; none when the answer is not an array.
std::vector<OwnOrder> read_own_orders(const nlohmann::json& answer);

// The units a buy order still wants: its "volume_remain" when that is a JSON integer above 0,
// else 0.
int64_t units_still_wanted(const nlohmann::json& element);

// What the pilots' order lists tell the staples: every order id (buy or sell, anywhere), and
// per staple the units on its buy orders at the hub station.
struct StapleOrderTally {
  std::unordered_set<int64_t> own_order_ids;
  std::unordered_map<int64_t, int64_t> units_on_order;
};

// Adds one pilot's answer to the tally; an answer that is not an array adds nothing.
void tally_staple_orders(const nlohmann::json& answer, int64_t station_id, const std::unordered_set<int64_t>& staples,
                         StapleOrderTally& tally);

}  // namespace brelvix::domain
