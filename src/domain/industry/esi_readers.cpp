#include "domain/industry/esi_readers.hpp"

#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

std::string location_type_of(const nlohmann::json& asset) {
  const std::string* text = json_text(asset, "location_type");
  return text ? *text : std::string();
}

}  // namespace

PriceMap collect_adjusted_prices(const nlohmann::json& prices) {
  PriceMap adjusted;
  if (!prices.is_array()) return adjusted;
  for (const nlohmann::json& element : prices) {
    adjusted.insert_or_assign(json_integer(element, "type_id").value_or(0),
                              json_number(element, "adjusted_price").value_or(0));
  }
  return adjusted;
}

void read_asset_row(const nlohmann::json& asset, AssetLocations& locations) {
  locations.insert_or_assign(json_integer(asset, "item_id").value_or(0),
                             AssetLocation{json_integer(asset, "location_id").value_or(0),
                                           location_type_of(asset)});
}

}  // namespace brelvix::domain
