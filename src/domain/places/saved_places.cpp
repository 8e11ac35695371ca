/*
 * Gathers the places a player can pick, built-in and bookmarked, and edits the stored bookmark
 * list. Trade hubs, homes and jump clones are built from constants and resolved clone data, while
 * bookmarks are read from JSON; both become SavedPlace records that saved_place_groups arranges
 * for display. Editing works on the raw JSON elements instead, so entries that can't be read as
 * places aren't lost when another is saved or removed. The edits return a new list and leave the
 * one passed in untouched.
 */
#include "domain/places/saved_places.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include <fmt/format.h>

#include "base/text.hpp"
#include "domain/hubs.hpp"
#include "domain/json_fields.hpp"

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

// A whole JSON number as it stands; a larger one or a fraction truncated toward zero and
// clamped; a text of an optional sign and digits only. Anything else doesn't read.
std::optional<int64_t> stored_id(const nlohmann::json& element, std::string_view name) {
  auto it = element.find(name);
  if (it == element.end()) return std::nullopt;
  // Tested before is_number_integer, which is true for unsigned values too; reading those as
  // int64_t would wrap a large one to a negative id.
  if (it->is_number_unsigned()) {
    uint64_t value = it->get<uint64_t>();
    return value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? static_cast<int64_t>(value)
                                                                               : std::numeric_limits<int64_t>::max();
  }
  if (it->is_number_integer()) return it->get<int64_t>();
  if (it->is_number()) {
    double value = std::trunc(it->get<double>());
    // NaN fails both range comparisons below and would reach the cast, where the result is
    // undefined.
    if (std::isnan(value)) return std::nullopt;
    // This literal rounds to 2^63 as a double, one above the largest int64_t, so `>=` catches the
    // first value that the cast couldn't hold.
    constexpr double HIGHEST = 9223372036854775807.0;
    if (value >= HIGHEST) return std::numeric_limits<int64_t>::max();
    if (value <= -HIGHEST) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
  }
  if (it->is_string()) return base::parse_i64(it->get_ref<const std::string&>());
  return std::nullopt;
}

// Display order of the groups; those of rank 3 are ordered among themselves by name.
int group_rank(std::string_view group) {
  if (group == TRADE_HUBS_GROUP) return 0;
  if (group == HOME_GROUP) return 1;
  if (group == JUMP_CLONES_GROUP) return 2;
  return 3;
}

}  // namespace

// Leaves `character` empty and `removable` false; callers that need otherwise set them afterwards.
SavedPlace SavedPlace::make(std::string key, std::string name, int64_t location_id, int64_t system_id,
                            std::string group) {
  return SavedPlace{std::move(key), std::move(name), std::move(group), "", location_id, system_id, false};
}

std::vector<nlohmann::json> saved_place_to_json(const std::vector<nlohmann::json>& bookmarks, const SavedPlace& place) {
  // Saving at a location that is already bookmarked replaces the entry and moves it to the end of
  // the list.
  std::vector<nlohmann::json> list = without_location(bookmarks, place.location_id);
  // `key` and `removable` aren't stored: saved_places_from_json derives the key from the location
  // and marks each bookmark removable.
  list.push_back({{"name", place.name},
                  {"location_id", place.location_id},
                  {"system_id", place.system_id},
                  {"group", place.group},
                  {"character", place.character}});
  return list;
}

int64_t home_location_id(const nlohmann::json& clones) {
  const nlohmann::json* home = json_member(clones, "home_location");
  // 0 stands for no home, whether the member is missing or its id isn't an integer.
  return home ? json_integer(*home, "location_id").value_or(0) : 0;
}

std::vector<int64_t> jump_clone_location_ids(const nlohmann::json& clones) {
  std::vector<int64_t> ids;
  const nlohmann::json* list = json_member(clones, "jump_clones");
  if (!list || !list->is_array()) return ids;
  for (const nlohmann::json& clone : *list) {
    // Repeated ids are kept here; built_in_places is where a pilot's duplicates are dropped.
    if (auto id = json_integer(clone, "location_id")) ids.push_back(*id);
  }
  return ids;
}

std::vector<SavedPlace> trade_hub_places() {
  std::vector<SavedPlace> places;
  for (const HubStationRow& hub : HUB_STATIONS) {
    places.push_back(SavedPlace::make(fmt::format("hub:{}", hub.station_id), std::string(hub.station_name),
                                      hub.station_id, hub.system_id, std::string(TRADE_HUBS_GROUP)));
  }
  return places;
}

std::vector<SavedPlace> built_in_places(std::span<const PilotPlaces> pilots) {
  std::vector<SavedPlace> places = trade_hub_places();
  for (const PilotPlaces& pilot : pilots) {
    // Fresh for each pilot, so two pilots with clones in one station each get an entry, told apart
    // by the pilot in the key.
    std::unordered_set<int64_t> seen;
    if (pilot.home) {
      // Marked before the system is checked, so a clone at the home location is left out even when
      // the home has system 0 and isn't listed itself.
      seen.insert(pilot.home->location_id);
      if (pilot.home->system_id != 0) {
        SavedPlace home = SavedPlace::make("home:" + pilot.pilot, pilot.home->name, pilot.home->location_id,
                                           pilot.home->system_id, std::string(HOME_GROUP));
        home.character = pilot.pilot;
        places.push_back(std::move(home));
      }
    }
    for (const ResolvedPlace& clone : pilot.jump_clones) {
      // The system test must come first: a clone with system 0 is then not marked as seen, and a
      // later one at the same location with a known system is still listed.
      if (clone.system_id == 0 || !seen.insert(clone.location_id).second) continue;
      SavedPlace place = SavedPlace::make(fmt::format("jc:{}:{}", pilot.pilot, clone.location_id), clone.name,
                                          clone.location_id, clone.system_id, std::string(JUMP_CLONES_GROUP));
      place.character = pilot.pilot;
      places.push_back(std::move(place));
    }
  }
  return places;
}

std::vector<SavedPlace> saved_places_from_json(std::span<const nlohmann::json> elements) {
  std::vector<SavedPlace> places;
  for (const nlohmann::json& element : elements) {
    if (!element.is_object()) continue;
    auto name = element.find("name");
    if (name == element.end() || !name->is_string()) continue;
    std::optional<int64_t> location_id = stored_id(element, "location_id");
    std::optional<int64_t> system_id = stored_id(element, "system_id");
    if (!location_id || !system_id) continue;
    auto group = element.find("group");
    // A missing, non-text or empty group puts the bookmark under MY_BOOKMARKS_GROUP.
    bool named_group = group != element.end() && group->is_string() && !group->get_ref<const std::string&>().empty();
    SavedPlace place = SavedPlace::make(fmt::format("c:{}", *location_id), name->get<std::string>(), *location_id,
                                        *system_id, named_group ? group->get<std::string>() : std::string(MY_BOOKMARKS_GROUP));
    auto character = element.find("character");
    if (character != element.end() && character->is_string()) place.character = character->get<std::string>();
    place.removable = true;
    places.push_back(std::move(place));
  }
  return places;
}

std::vector<PlaceGroup> saved_place_groups(const std::vector<SavedPlace>& places) {
  std::vector<PlaceGroup> groups;
  for (const SavedPlace& place : places) {
    auto group = std::ranges::find(groups, place.group, &PlaceGroup::name);
    // The insertion may move the vector's storage, so `group` is taken again from its result.
    // Names match exactly here: "Ore" and "ore" make two groups.
    if (group == groups.end()) group = groups.insert(groups.end(), PlaceGroup{place.group, {}});
    group->places.push_back(place);
  }
  // Stable, so groups whose names differ only in ASCII case keep the order in which they first
  // appeared. Custom groups "beta" and "Alpha" come out as Alpha, beta, after the ranked ones.
  std::ranges::stable_sort(groups, [](const PlaceGroup& a, const PlaceGroup& b) {
    int rank_a = group_rank(a.name);
    int rank_b = group_rank(b.name);
    if (rank_a != rank_b) return rank_a < rank_b;
    return base::ascii_lower(a.name) < base::ascii_lower(b.name);
  });
  return groups;
}

// Removes the bookmarks at `location_id`; with no match the result equals the input.
std::vector<nlohmann::json> saved_places_to_json(const std::vector<nlohmann::json>& bookmarks, int64_t location_id) {
  return without_location(bookmarks, location_id);
}

}  // namespace brelvix::domain
