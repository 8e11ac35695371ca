// The player's filters over the flip scan's rows (margins, volume, price, junk categories,
// falling prices, own types, category, name search, ISK a day, bait) and the sizing of each
// order against the wallet. Also the filters' stored JSON form, the `flip_filters`
// preference: an object by key, or an array in field order.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/market/flip_rows.hpp"

namespace brelvix::domain {

// Fields in their stored array order; the defaults are the filters a reset gives.
struct FlipFilters {
  std::string cat;  // only this category; empty for all
  double min_margin = 5;  // %
  double max_margin = 40;  // %, 0 for no upper limit
  double min_vol = 25;  // units a day
  double max_price = 0;  // millions of ISK, 0 for no limit
  double share = 10;  // % of a day's volume one flip may take
  double min_day = 0.5;  // millions of ISK a day
  bool hide_bait = true;
  bool hide_junk = true;
  bool hide_falling = true;  // a 7-day trend below -10 %
  bool hide_mine = true;  // types the player is already buying
  double stock_days = 3;  // days of sales one buy order covers
  double wallet_cap = 10;  // % of the wallet one item may take, 0 for no budget

  // Clamps every number into its range (a value that is not finite becomes the range's low
  // end) and cuts the category to 100 characters.
  void normalise();

  bool operator==(const FlipFilters&) const = default;
};

// The field numbers of the stored array form, 1 to 13.
enum class FlipFilterField {
  cat = 1,
  min_margin,
  max_margin,
  min_vol,
  max_price,
  share,
  min_day,
  hide_bait,
  hide_junk,
  hide_falling,
  hide_mine,
  stock_days,
  wallet_cap,
};

// The field a stored key names; none for keys the reader ignores.
std::optional<FlipFilterField> visit_flip_filters_key(std::string_view key);

// The readers take values as they are (normalise enforces ranges) and fail on a value of the
// wrong JSON type: numbers for the numbers, true or false for the flags, a string for cat;
// null is a wrong type. Missing keys and trailing array fields take their defaults.
std::expected<FlipFilters, std::string> deserialize_flip_filters_map(const nlohmann::json& object);
std::expected<FlipFilters, std::string> deserialize_flip_filters_seq(const nlohmann::json& array);

// An object or an array as above; any other JSON value is an error.
std::expected<FlipFilters, std::string> deserialize_flip_filters(const nlohmann::json& value);

// The stored text, where a key given twice is an error too.
std::expected<FlipFilters, std::string> parse_flip_filters(std::string_view text);

// An object with all thirteen keys.
nlohmann::json serialize_flip_filters(const FlipFilters& filters);

// A flip row that passed the filters, sized for the wallet.
struct FlipPick {
  FlipRow row;
  double units_per_day = 0;  // with the filters' share
  double isk_per_day = 0;
  int64_t quantity = 0;
  double cost = 0;
  double profit = 0;
};

// Tests one row; `lowered_search` is already trimmed and lower-cased, `mine` holds the types
// the player is buying. A compared value that is not a number passes its test.
std::optional<FlipPick> apply_flip_filters(const FlipFilters& filters, const std::unordered_set<int64_t>& mine,
                                           std::string_view lowered_search, std::optional<double> budget,
                                           const FlipRow& row);

// The picks in display order: most ISK a day first, equal values in row order. Each item's
// budget is `wallet_cap` % of a known, positive wallet.
std::vector<FlipPick> filter_flip_rows(std::span<const FlipRow> rows, const FlipFilters& filters,
                                       std::string_view search, std::optional<double> wallet,
                                       const std::unordered_set<int64_t>& mine);

}  // namespace brelvix::domain
