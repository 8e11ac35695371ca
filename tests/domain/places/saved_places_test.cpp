/*
 * Checks the places offered to the user: saved ones read from stored JSON, built-in ones made from
 * the trade hubs and each pilot's home and jump clones, and the grouping of them for display. The
 * key tells the kinds apart by prefix, with the location id or the pilot's name after it. Clone
 * answers from ESI give only location ids, which have to be resolved to a name and a system before
 * built_in_places can use them.
 */
#include "domain/places/saved_places.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using nlohmann::json;

std::vector<std::string> keys(const std::vector<SavedPlace>& places) {
  std::vector<std::string> out;
  for (const SavedPlace& place : places) out.push_back(place.key);
  return out;
}

TEST(SavedPlaces, StoredElementsReadLenientlyOrNotAtAll) {
  // A name must be a string, though it may be empty, and both ids are required. Ids may be numbers
  // or signed digits in a string. 1e30 and the largest unsigned value are clamped to the int64_t
  // maximum, which is why two of the four places that remain share a key.
  const std::vector<json> elements = json::parse(R"([
    {"name":"Home base","location_id":60003760,"system_id":30000142,"group":"Trade","character":"Ava"},
    {"name":"","location_id":"60008494","system_id":"+30002187"},
    {"name":"big","location_id":1e30,"system_id":-2.9},
    {"name":"unsigned","location_id":18446744073709551615,"system_id":1,"group":""},
    {"location_id":1,"system_id":2},
    {"name":"letters","location_id":"6000x","system_id":2},
    {"name":"no system","location_id":1},
    {"name":"lone sign","location_id":"-","system_id":2},
    {"name":7,"location_id":1,"system_id":2},
    "junk"])").get<std::vector<json>>();
  std::vector<SavedPlace> places = saved_places_from_json(elements);
  ASSERT_EQ(places.size(), 4u);
  EXPECT_EQ(keys(places), (std::vector<std::string>{"c:60003760", "c:60008494", "c:9223372036854775807", "c:9223372036854775807"}));
  EXPECT_EQ(places[0].group, "Trade");
  EXPECT_EQ(places[0].character, "Ava");
  EXPECT_TRUE(places[0].removable);
  EXPECT_EQ(places[1].group, "My bookmarks");
  EXPECT_EQ(places[1].system_id, 30002187);
  EXPECT_EQ(places[2].system_id, -2) << "a fraction truncates toward zero";
  EXPECT_EQ(places[3].group, "My bookmarks") << "an empty group is none";
}

TEST(SavedPlaces, BuiltInPlacesListEachPilotsHomeAndClonesOnce) {
  // A place whose system is 0 is left out, as are Nowhere and Bo's home. A clone at the pilot's
  // home is dropped too, even when that home isn't listed: Bo's Dodixie clone shares the id of his
  // unlisted home. Being a trade hub drops nothing, so Amarr still appears as a clone, once for
  // each pilot.
  std::vector<PilotPlaces> pilots = {
      {"Ava", ResolvedPlace{"Jita 4-4", 60003760, 30000142},
       {{"Jita 4-4", 60003760, 30000142}, {"Amarr", 60008494, 30002187}, {"Amarr", 60008494, 30002187}, {"Nowhere", 5, 0}}},
      {"Bo", ResolvedPlace{"Lost", 60011866, 0}, {{"Dodixie", 60011866, 30002659}, {"Amarr", 60008494, 30002187}}},
  };
  std::vector<SavedPlace> places = built_in_places(pilots);
  EXPECT_EQ(keys(places), (std::vector<std::string>{"hub:60003760", "hub:60008494", "hub:60011866", "hub:60004588",
                                                    "hub:60005686", "home:Ava", "jc:Ava:60008494", "jc:Bo:60008494"}));
  EXPECT_EQ(places[5].group, "Home");
  EXPECT_EQ(places[5].character, "Ava");
  EXPECT_EQ(places[6].group, "Jump clones");
  EXPECT_FALSE(places[6].removable);
  EXPECT_EQ(places[0].name, "Jita IV - Moon 4 - Caldari Navy Assembly Plant");
}

TEST(SavedPlaces, GroupsComeBuiltInFirstThenByLoweredName) {
  auto place = [](std::string group) { return SavedPlace::make("k", "n", 1, 1, std::move(group)); };
  // Groups that differ only in case stay separate. Alpha and ALPHA are equal once lowered, and the
  // one met first comes first.
  std::vector<SavedPlace> places = {place("zeta"), place("Jump clones"), place("Alpha"), place("beta"), place("Home"),
                                    place("Trade hubs"), place("ALPHA"), place("zeta")};
  std::vector<std::string> names;
  for (const PlaceGroup& group : saved_place_groups(places)) names.push_back(group.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Trade hubs", "Home", "Jump clones", "Alpha", "ALPHA", "beta", "zeta"}));
  // Both places in zeta end up in one group although they were far apart in the list.
  EXPECT_EQ(saved_place_groups(places).back().places.size(), 2u);
}

TEST(SavedPlaces, CloneAnswersGiveTheHomeAndEachCloneLocation) {
  // Clones without an integer location id are skipped and the rest keep their order.
  json clones = json::parse(R"({"home_location":{"location_id":60003760},
    "jump_clones":[{"location_id":60008494},{"location_id":1.5},{"name":"x"},{"location_id":1035466617946}]})");
  EXPECT_EQ(home_location_id(clones), 60003760);
  EXPECT_EQ(jump_clone_location_ids(clones), (std::vector<int64_t>{60008494, 1035466617946}));
  // A home id of 0 means that there is none, so an answer of an unexpected shape looks the same as
  // a pilot without a home.
  for (const char* odd : {R"({"jump_clones":{}})", "[]", "null", R"({"home_location":7})"}) {
    EXPECT_TRUE(jump_clone_location_ids(json::parse(odd)).empty()) << odd;
    EXPECT_EQ(home_location_id(json::parse(odd)), 0) << odd;
  }
}

}  // namespace
}  // namespace brelvix::domain
