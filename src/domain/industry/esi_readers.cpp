/*
 * Extracts typed values from ESI answers: adjusted prices, asset rows and locations, cost indices
 * and structure records. One template reads an asset row from either JSON library through
 * JsonAccess, so both overloads follow the same field rules. The location map is filled one row at
 * a time by the caller.
 */
#include "domain/industry/esi_readers.hpp"

#include <nlohmann/json.hpp>

#include "domain/json_access.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

// Every member met is assigned, a mistyped one its default, so of a key named twice the last
// counts whichever JSON reader met it.
template <class Value>
AssetRow asset_row(const Value& element) {
  using Access = JsonAccess<Value>;
  AssetRow row;
  Access::each_member(element, [&row](std::string_view key, const Value& value) {
    if (key == "item_id") {
      row.item_id = Access::integer(value).value_or(0);
    } else if (key == "location_id") {
      row.location_id = Access::integer(value).value_or(0);
    } else if (key == "location_type") {
      row.location_type = Access::text(value).value_or("");
    } else if (key == "type_id") {
      row.type_id = Access::integer(value).value_or(0);
    } else if (key == "quantity") {
      row.quantity = Access::integer(value).value_or(0);
    } else if (key == "is_singleton") {
      // Compared with true because the reader gives an optional; an absent value then counts as
      // false.
      row.is_singleton = Access::boolean(value) == true;
    }
  });
  return row;
}

}  // namespace

PriceMap collect_adjusted_prices(const nlohmann::json& prices) {
  PriceMap adjusted;
  if (!prices.is_array()) return adjusted;
  for (const nlohmann::json& element : prices) {
    // An element without a readable type id isn't skipped but lands under key 0.
    adjusted.insert_or_assign(json_integer(element, "type_id").value_or(0),
                              json_number(element, "adjusted_price").value_or(0));
  }
  return adjusted;
}

// The optional returned here always holds a row, since even an unreadable element gives one with
// default fields.
std::optional<AssetRow> read_asset_row(const nlohmann::json& asset) { return asset_row(asset); }
std::optional<AssetRow> read_asset_row(const simdjson::dom::element& asset) { return asset_row(asset); }

void enter_asset_location(const AssetRow& row, AssetLocations& locations) {
  // Keyed by item id, so when a location is itself an item, its id can be looked up in the same
  // map to find the next container.
  locations.insert_or_assign(row.item_id, AssetLocation{row.location_id, row.location_type});
}

void read_asset_row(const nlohmann::json& asset, AssetLocations& locations) {
  enter_asset_location(asset_row(asset), locations);
}

std::optional<double> read_cost_index(const nlohmann::json& systems, int64_t system_id, std::string_view activity,
                                      CostIndexEntry entry) {
  if (!systems.is_array()) return std::nullopt;
  for (const nlohmann::json& system : systems) {
    // A missing system id is an empty optional, which equals no number, so such elements are
    // passed over.
    if (json_integer(system, "solar_system_id") != system_id) continue;
    const nlohmann::json* indices = json_member(system, "cost_indices");
    // The first element with the system's id decides, and a later one for the same system isn't
    // tried.
    if (!indices || !indices->is_array()) return std::nullopt;
    for (const nlohmann::json& index : *indices) {
      const std::string* named = json_text(index, "activity");
      if (!named || *named != activity) continue;
      std::optional<double> value = json_number(index, "cost_index");
      // The two modes differ when an activity is listed twice, first with a text index and then
      // with 0.05: first_of_activity stops at the first entry and returns 0, while
      // first_with_number goes on and returns 0.05.
      if (entry == CostIndexEntry::first_of_activity) return value.value_or(0);
      if (value) return value;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

StructureRecord read_structure_record(const nlohmann::json& record) {
  // The name is borrowed from the record and copied into the result, so the result doesn't depend
  // on the JSON staying alive.
  const std::string* name = json_text(record, "name");
  return {json_i64(record, "solar_system_id"), name ? *name : std::string()};
}

}  // namespace brelvix::domain
