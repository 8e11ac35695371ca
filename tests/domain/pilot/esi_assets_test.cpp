/*
 * Checks the path from ESI's asset JSON to totals per place. Elements are read one by one into
 * assets, unreadable ones are dropped, and each remaining stack is then traced through its holders
 * to the outermost place, where quantities are summed by type. Holders are found by item id among
 * the same assets, so the tracing needs the whole list and not a single page.
 */
#include "domain/pilot/esi_assets.hpp"

#include <simdjson.h>

#include <cstring>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brelvix::domain {
namespace {

using nlohmann::json;

// An empty want means that the element is no asset at all, as opposed to one whose optional fields
// fell back to defaults.
struct ReadCase {
  const char* element;
  std::optional<EsiAsset> want;
};

// Both readers, the one of joined answers and the one of streamed pages, read every case alike.
TEST(EsiAssets, ReadsOneAssetLeniently) {
  // The three ids are required and must be integers that fit int64_t, so 9223372036854775808, one
  // past the maximum, drops the asset. Every other field falls back by itself: a quantity that is
  // missing, mistyped, fractional, too large or below 1 becomes 1, a flag that is no boolean
  // becomes false, and a text that is no string becomes empty.
  const ReadCase cases[] = {
      {R"({"item_id":1,"type_id":34,"location_id":60003760,"location_type":"station","quantity":5,
           "is_blueprint_copy":false,"location_flag":"Hangar","is_singleton":true})",
       EsiAsset{1, 34, 60003760, "station", 5, false, "Hangar", true}},
      {R"({"item_id":-7,"type_id":34,"location_id":-1})", EsiAsset{-7, 34, -1, "", 1, false, "", false}},
      {R"({"item_id":1,"type_id":34,"location_id":2,"quantity":0})", EsiAsset{1, 34, 2, "", 1, false, "", false}},
      {R"({"item_id":1,"type_id":34,"location_id":2,"quantity":-4})", EsiAsset{1, 34, 2, "", 1, false, "", false}},
      {R"({"item_id":1,"type_id":34,"location_id":2,"quantity":2.5})", EsiAsset{1, 34, 2, "", 1, false, "", false}},
      {R"({"item_id":1,"type_id":34,"location_id":2,"quantity":18446744073709551615})",
       EsiAsset{1, 34, 2, "", 1, false, "", false}},
      {R"({"item_id":1,"type_id":34,"location_id":2,"is_singleton":"true","is_blueprint_copy":1,
           "location_type":7,"location_flag":null})",
       EsiAsset{1, 34, 2, "", 1, false, "", false}},
      {R"({"item_id":1.5,"type_id":34,"location_id":2})", std::nullopt},
      {R"({"item_id":1,"location_id":2})", std::nullopt},
      {R"({"item_id":1,"type_id":"34","location_id":2})", std::nullopt},
      {R"({"item_id":9223372036854775808,"type_id":34,"location_id":2})", std::nullopt},
      // Of a key named twice the last counts, even when it is mistyped.
      {R"({"item_id":1,"type_id":34,"location_id":2,"location_id":3,"quantity":4,"quantity":"4"})",
       EsiAsset{1, 34, 3, "", 1, false, "", false}},
      {R"({"item_id":1,"type_id":34,"type_id":null,"location_id":2})", std::nullopt},
      {R"({"item_id":1,"type_id":34,"location_id":2,"is_singleton":true,"is_singleton":0})",
       EsiAsset{1, 34, 2, "", 1, false, "", false}},
      {R"([1,2,3])", std::nullopt},
      {R"("asset")", std::nullopt},
  };
  simdjson::dom::parser parser;
  for (const ReadCase& c : cases) {
    EXPECT_EQ(read_esi_asset(json::parse(c.element)), c.want) << c.element;
    // The element is only a view into the parser's document, which the next parse replaces, so it
    // must be read within the same turn of the loop.
    simdjson::dom::element element;
    ASSERT_EQ(parser.parse(c.element, std::strlen(c.element)).get(element), simdjson::SUCCESS) << c.element;
    EXPECT_EQ(read_esi_asset(element), c.want) << "streamed: " << c.element;
  }
}

TEST(EsiAssets, AListSkipsWhatItCannotReadAndKeepsTheOrder) {
  // The second entry has a fractional item id, the third has none and the fourth is no object,
  // which leaves the first and the last.
  auto assets = parse_esi_assets(json::parse(R"([
    {"item_id":3,"type_id":34,"location_id":9},
    {"item_id":1.5,"type_id":35,"location_id":9},
    {"type_id":36,"location_id":9},
    "junk",
    {"item_id":1,"type_id":37,"location_id":9}])"));
  ASSERT_EQ(assets.size(), 2u);
  EXPECT_EQ(assets[0].item_id, 3);
  EXPECT_EQ(assets[1].type_id, 37);
  // A root that is no array gives an empty list, even when it is a single object.
  for (const char* other : {R"({"item_id":1})", "null", "12", R"("x")"}) {
    EXPECT_TRUE(parse_esi_assets(json::parse(other)).empty()) << other;
  }
}

// The wanted map goes from the outermost place to the type and then to the summed quantity.
struct RootCase {
  const char* name;
  const char* assets;
  RootAssetLocations want;
};

TEST(EsiAssets, EveryStackCountsUnderItsOutermostPlace) {
  // In the first case both stacks of type 34 end in the station, giving 50 + 5 = 55, and the ship
  // and the container count there as one each. A blueprint copy is never counted but still serves
  // as a holder, so what lies inside it gets out. When two stacks share an id, both are counted
  // where they lie, but contents follow the later one.
  const RootCase cases[] = {
      {"an item in a container in a ship in a station",
       R"([{"item_id":100,"type_id":587,"location_id":60003760},
           {"item_id":200,"type_id":3467,"location_id":100},
           {"item_id":300,"type_id":34,"location_id":200,"quantity":50},
           {"item_id":301,"type_id":34,"location_id":100,"quantity":5}])",
       {{60003760, {{34, 55}, {587, 1}, {3467, 1}}}}},
      {"a container not in the list is its own place",
       R"([{"item_id":300,"type_id":34,"location_id":1030000000001,"quantity":2}])",
       {{1030000000001, {{34, 2}}}}},
      {"a cycle stops after ten moves",
       // 1 -> 2 -> 1 ...: ten moves from item 1's place (2) end on 2 again.
       R"([{"item_id":1,"type_id":34,"location_id":2},{"item_id":2,"type_id":35,"location_id":1}])",
       {{2, {{34, 1}}}, {1, {{35, 1}}}}},
      {"only blueprint copies", R"([{"item_id":1,"type_id":691,"location_id":60003760,"is_blueprint_copy":true}])",
       {}},
      {"a copy still leads outward",
       R"([{"item_id":1,"type_id":691,"location_id":60003760,"is_blueprint_copy":true},
           {"item_id":2,"type_id":34,"location_id":1}])",
       {{60003760, {{34, 1}}}}},
      {"the later of two stacks with one id wins the index",
       R"([{"item_id":1,"type_id":587,"location_id":60003760},{"item_id":1,"type_id":587,"location_id":60008494},
           {"item_id":2,"type_id":34,"location_id":1}])",
       {{60003760, {{587, 1}}}, {60008494, {{34, 1}, {587, 1}}}}},
  };
  for (const RootCase& c : cases) {
    EXPECT_EQ(root_asset_locations(parse_esi_assets(json::parse(c.assets))), c.want) << c.name;
  }
}

TEST(EsiAssets, AChainDeeperThanTenMovesStopsOnTheTenthHolder) {
  json list = json::array();
  // Item k sits in item k+1, up to item 12, which sits in station 5.
  for (int64_t k = 0; k <= 12; ++k) list.push_back({{"item_id", 100 + k}, {"type_id", 34}, {"location_id", 101 + k}});
  // The loop put item 112 in place 113, which no item has as its id. Station 5 replaces it as the
  // recognisable end of the chain.
  list.back()["location_id"] = 5;
  // Item 102 is the first to get out: it starts at 103, nine moves bring it to 112 and the tenth
  // to station 5. Items 102 to 112 make the 11 counted there.
  auto roots = root_asset_locations(parse_esi_assets(list));
  // Item 100 starts at 101 and moves ten times, to 111; item 101 reaches 112; the rest get out.
  EXPECT_EQ(roots, (RootAssetLocations{{5, {{34, 11}}}, {111, {{34, 1}}}, {112, {{34, 1}}}}));
}

}  // namespace
}  // namespace brelvix::domain
