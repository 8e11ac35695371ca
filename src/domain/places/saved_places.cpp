#include "domain/places/saved_places.hpp"

#include <algorithm>

namespace brelvix::domain {
namespace {

// Only a whole number in the signed 64-bit range names a location to replace or remove.
bool has_location(const nlohmann::json& element, int64_t location_id) {
  if (!element.is_object()) return false;
  auto it = element.find("location_id");
  if (it == element.end()) return false;
  if (it->is_number_integer()) return it->get<int64_t>() == location_id;
  if (it->is_number_unsigned()) {
    auto value = it->get<uint64_t>();
    return value <= static_cast<uint64_t>(INT64_MAX) && static_cast<int64_t>(value) == location_id;
  }
  return false;
}

std::vector<nlohmann::json> without_location(const std::vector<nlohmann::json>& bookmarks, int64_t location_id) {
  std::vector<nlohmann::json> kept;
  std::copy_if(bookmarks.begin(), bookmarks.end(), std::back_inserter(kept),
               [&](const nlohmann::json& element) { return !has_location(element, location_id); });
  return kept;
}

}  // namespace

SavedPlace SavedPlace::make(std::string key, std::string name, int64_t location_id, int64_t system_id,
                            std::string group) {
  return SavedPlace{std::move(key), std::move(name), std::move(group), "", location_id, system_id, false};
}

std::vector<nlohmann::json> saved_place_to_json(const std::vector<nlohmann::json>& bookmarks, const SavedPlace& place) {
  std::vector<nlohmann::json> list = without_location(bookmarks, place.location_id);
  list.push_back({{"name", place.name},
                  {"location_id", place.location_id},
                  {"system_id", place.system_id},
                  {"group", place.group},
                  {"character", place.character}});
  return list;
}

std::vector<nlohmann::json> saved_places_to_json(const std::vector<nlohmann::json>& bookmarks, int64_t location_id) {
  return without_location(bookmarks, location_id);
}

}  // namespace brelvix::domain
