// The places of the Places page and the player's saved places as the `bookmarks` preference
// stores them: the built-in places (the trade hubs, each pilot's home and jump clones), the
// reading of the saved ones, their grouping for the page, and the two list edits. Pure: the
// page and the actions read and write the preference.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
inline constexpr std::string_view TRADE_HUBS_GROUP = "Trade hubs";
inline constexpr std::string_view HOME_GROUP = "Home";
inline constexpr std::string_view JUMP_CLONES_GROUP = "Jump clones";

// A location resolved for one pilot.
struct ResolvedPlace {
  std::string name;
  int64_t location_id = 0;
  int64_t system_id = 0;
};

struct PilotPlaces {
  std::string pilot;
  std::optional<ResolvedPlace> home;
  std::vector<ResolvedPlace> jump_clones;  // in the order of the pilot's clones
};

struct PlaceGroup {
  std::string name;
  std::vector<SavedPlace> places;
};

// The home's `location_id` of a clones answer; 0 when it isn't a signed 64-bit integer.
int64_t home_location_id(const nlohmann::json& clones);

// The integer `location_id` of each of the answer's `jump_clones`, in order; others skipped.
std::vector<int64_t> jump_clone_location_ids(const nlohmann::json& clones);

// The five trade hub stations, in the hubs' order.
std::vector<SavedPlace> trade_hub_places();

// The trade hubs, then each pilot's home (when its system is known) and its jump clones, each
// location once per pilot and none at the pilot's home.
std::vector<SavedPlace> built_in_places(std::span<const PilotPlaces> pilots);

// The readable saved places of the stored array, in order; other elements are skipped.
std::vector<SavedPlace> saved_places_from_json(std::span<const nlohmann::json> elements);

// Groups by exact name in order of first appearance, then "Trade hubs", "Home", "Jump clones"
// and the others by ASCII-lowered name, equals keeping their order.
std::vector<PlaceGroup> saved_place_groups(const std::vector<SavedPlace>& places);

// The stored list with `place` saved last, replacing any entry of the same location.
std::vector<nlohmann::json> saved_place_to_json(const std::vector<nlohmann::json>& bookmarks, const SavedPlace& place);

// The stored list without the entries of that location.
std::vector<nlohmann::json> saved_places_to_json(const std::vector<nlohmann::json>& bookmarks, int64_t location_id);

}  // namespace brelvix::domain
