/*
 * Fetches ESI's price list and merges it into a price map that may already hold better prices. The
 * two steps are separate, so one fetched array can serve several maps.
 */
#include "app/readmodel/esi_prices.hpp"

#include <limits>
#include <unordered_set>

#include "core/esi/esi_client.hpp"

namespace brelvix::app {
namespace {

// Only a JSON integer within the signed range names a type.
std::optional<int64_t> element_type_id(const nlohmann::json& element) {
  auto it = element.find("type_id");
  if (it == element.end()) return std::nullopt;
  // Tested first because is_number_integer is also true for unsigned values. Those above the
  // signed maximum are refused here, since the cast would turn them into other ids.
  if (it->is_number_unsigned()) {
    uint64_t value = it->get<uint64_t>();
    if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(value);
  }
  if (it->is_number_integer()) return it->get<int64_t>();
  return std::nullopt;
}

std::optional<double> number_member(const nlohmann::json& element, const char* name) {
  auto it = element.find(name);
  if (it == element.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

}  // namespace

std::optional<nlohmann::json> fetch_esi_market_prices() {
  auto client = core::EsiClient::anonymous();
  if (!client) return std::nullopt;
  auto prices = client->get_json("/markets/prices");
  if (!prices || !prices->is_array()) return std::nullopt;
  return std::move(*prices);
}

void add_esi_prices(const nlohmann::json& market_prices, std::span<const int64_t> requested, EsiPriceRule rule,
                    PriceMap& prices) {
  if (!market_prices.is_array()) return;
  const std::unordered_set<int64_t> wanted(requested.begin(), requested.end());
  for (const nlohmann::json& element : market_prices) {
    if (!element.is_object()) continue;
    auto type_id = element_type_id(element);
    // Prices already in the map win, and so does the first priced element when a type appears
    // twice in the array.
    if (!type_id || prices.contains(*type_id) || !wanted.contains(*type_id)) continue;
    std::optional<double> price = number_member(element, "average_price");
    // Only an absent or non-numeric average falls back: average 0 with adjusted 5 keeps the 0,
    // which the next line then rejects.
    if (!price && rule == EsiPriceRule::AverageElseAdjusted) price = number_member(element, "adjusted_price");
    if (price && *price > 0) prices.emplace(*type_id, *price);
  }
}

}  // namespace brelvix::app
