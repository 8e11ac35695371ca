// One order of a region's market as ESI lists it ("/markets/{region_id}/orders"), read
// strictly: an element without a usable order id or type id is no order at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Whole, not forward-declared: beside the nlohmann overload, clang weighs nlohmann's
// conversion to the element type, which needs it complete.
#include <simdjson.h>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

struct MarketOrder {
  int64_t order_id = 0;
  int64_t type_id = 0;
  double price = 0;  // ISK per unit
  bool is_buy_order = false;
  int64_t volume_remain = 0;
  int64_t location_id = 0;  // station or structure
  std::optional<std::string> issued;  // as ESI sent it, unparsed
};

// Gives nothing when the order id reads as 0, or the type id is missing, not a JSON integer
// or 0. Other integer fields read 0 when fractional, mistyped or beyond the signed range. Of
// a key named twice the last counts. The same rules over a page element as simdjson read it
// (the region's pages stream through core/esi/esi_page_rows.hpp).
std::optional<MarketOrder> read_market_order(const nlohmann::json& element);
std::optional<MarketOrder> read_market_order(const simdjson::dom::element& element);

// The orders of a list answer in its order, elements that don't read skipped; a body that is
// not an array has none.
std::vector<MarketOrder> read_market_orders(const nlohmann::json& body);

}  // namespace brelvix::domain
