// The places of the Places page and the player's saved places as the `bookmarks` preference
// stores them. Pure: the actions read and write the preference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace brelvix::domain {

struct SavedPlace {
  std::string key;
  std::string name;
  std::string group;
  std::string character;
  int64_t location_id = 0;
  int64_t system_id = 0;
  bool removable = false;  // the player's own saved places; never stored

  static SavedPlace make(std::string key, std::string name, int64_t location_id, int64_t system_id,
                         std::string group);
};

inline constexpr std::string_view MY_BOOKMARKS_GROUP = "My bookmarks";

// The stored list with `place` saved last, replacing any entry of the same location.
std::vector<nlohmann::json> saved_place_to_json(const std::vector<nlohmann::json>& bookmarks, const SavedPlace& place);

// The stored list without the entries of that location.
std::vector<nlohmann::json> saved_places_to_json(const std::vector<nlohmann::json>& bookmarks, int64_t location_id);

}  // namespace brelvix::domain
