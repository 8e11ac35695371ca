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

std::optional<double> read_cost_index(const nlohmann::json& systems, int64_t system_id, std::string_view activity,
                                      CostIndexEntry entry) {
  if (!systems.is_array()) return std::nullopt;
  for (const nlohmann::json& system : systems) {
    if (json_integer(system, "solar_system_id") != system_id) continue;
    const nlohmann::json* indices = json_member(system, "cost_indices");
    if (!indices || !indices->is_array()) return std::nullopt;
    for (const nlohmann::json& index : *indices) {
      const std::string* named = json_text(index, "activity");
      if (!named || *named != activity) continue;
      std::optional<double> value = json_number(index, "cost_index");
      if (entry == CostIndexEntry::first_of_activity) return value.value_or(0);
      if (value) return value;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

StructureRecord read_structure_record(const nlohmann::json& record) {
  const std::string* name = json_text(record, "name");
  return {json_i64(record, "solar_system_id"), name ? *name : std::string()};
}

}  // namespace brelvix::domain
