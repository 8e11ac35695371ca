// Item names, categories and the room one unit takes in a courier's hold: the universe
// database's volume, except for ships, which travel packaged and whose packaged volume ESI
// gives (fetched once per ship type and kept for good). The hauling scan and the pilots'
// assets tab read it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::app {

struct ItemVolume {
  std::string name;
  std::string category_name;
  double volume = 0;  // m³ of one unit
  friend bool operator==(const ItemVolume&, const ItemVolume&) = default;
};
using ItemVolumes = std::unordered_map<int64_t, ItemVolume>;

// Only the ids the universe database knows; empty when it can't be opened. A ship whose ESI
// type can't be had keeps the database volume.
ItemVolumes read_item_volumes(std::span<const int64_t> type_ids);

// The `packaged_volume` of an ESI type body when it is a JSON number.
std::optional<double> esi_packaged_volume(const nlohmann::json& type_body);

}  // namespace brelvix::app
