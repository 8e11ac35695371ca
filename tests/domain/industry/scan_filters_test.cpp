/*
 * Checks the filters and readers that prepare data for a scan of what can be built: which products
 * count, which pilot may build them, which minerals the common ores give, and which contracts are
 * duplicates. Lookups go by id or by name through maps, and an entry missing from a map means "no"
 * rather than an error. The last two tests cover lenient reading, where a badly typed value
 * becomes 0 or empty text and the row is still stored.
 */
#include "domain/industry/scan_filters.hpp"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "domain/industry/esi_readers.hpp"

namespace brelvix::domain {
namespace {

// Takes the category first, although the row stores the group before it, so the two arguments swap
// places. The id 500 must match the product id of the blueprint used in the test.
TypeInfoRow product(std::string category, std::string group, std::optional<int64_t> meta = 1, bool market = true) {
  return {500, "Product", std::move(group), std::move(category), 1, 10, meta, market};
}

TEST(IsBuildableProduct, KeepsTradedTechOneOutsideTheExclusions) {
  struct Case { TypeInfoRow row; bool want; const char* what; };
  // Ship groups are matched as part of the name, in exact case: "Jump Freighter" is caught through
  // "Freighter", but "Supercarrier" has a small c and does not contain "Carrier", so it needs its
  // own entry. Categories must match in full.
  const Case kCases[] = {
      {product("Module", "Shield Hardener"), true, "plain module"},
      {product("Module", "Shield Hardener", std::nullopt), true, "no meta group"},
      {product("Module", "Shield Hardener", 2), false, "tech II"},
      {product("Module", "Shield Hardener", 1, false), false, "not on the market"},
      {product("Structure", "Citadel"), false, "structure"},
      {product("Structure Module", "Service Module"), true, "categories compare whole"},
      {product("Planetary Commodities", "Refined Commodities"), false, "planetary"},
      {product("Ship", "Freighter"), false, "freighter"},
      {product("Ship", "Jump Freighter"), false, "freighter anywhere in the group"},
      {product("Ship", "Supercarrier"), false, "supercarrier by its own entry"},
      {product("Ship", "Battleship"), true, "subcapital hull"},
      {product("Module", "Carrier Upgrade"), true, "ship groups count only for ships"},
  };
  ManufacturingBlueprint blueprint{{{34, 1}}, {}, 900, 500, 1, 60};
  for (const Case& c : kCases) EXPECT_EQ(is_buildable_product({{500, c.row}}, blueprint), c.want) << c.what;
  // Without a row for the product's own id nothing is known about it, so it is left out; a row for
  // another product does not help.
  EXPECT_FALSE(is_buildable_product({}, blueprint));
  EXPECT_FALSE(is_buildable_product({{501, product("Module", "X")}}, blueprint));
}

TEST(PilotCanBuild, NeedsIndustryAndEveryRequiredSkill) {
  const SkillIds ids{{"Industry", 3380}};
  // Lists no required skills, so it shows that Industry is demanded even when the blueprint does
  // not ask for it.
  ManufacturingBlueprint plain{{{34, 1}}, {}, 900, 500, 1, 60};
  ManufacturingBlueprint skilled{{{34, 1}}, {{3380, 1}, {3395, 3}, {9999, 0}}, 901, 501, 1, 60};
  IndustryPilot builder;
  builder.skills = {{3380, 1}, {3395, 3}};
  IndustryPilot weak;
  // Industry at 5 does not make up for skill 3395, which is 2 where the blueprint needs 3.
  weak.skills = {{3380, 5}, {3395, 2}};
  IndustryPilot no_industry;
  // Having the skill at level 0 is the same as not having it: at least level 1 is needed.
  no_industry.skills = {{3380, 0}};

  EXPECT_TRUE(pilot_can_build(ids, plain, builder));
  EXPECT_TRUE(pilot_can_build(ids, skilled, builder));  // an untrained skill required at 0 passes
  EXPECT_FALSE(pilot_can_build(ids, skilled, weak));
  EXPECT_FALSE(pilot_can_build(ids, plain, no_industry));
  EXPECT_FALSE(pilot_can_build(ids, plain, IndustryPilot{}));
  // The id of Industry is found by name. If the name is not in the map, nobody qualifies, whatever
  // their skills.
  EXPECT_FALSE(pilot_can_build({}, plain, builder));
  EXPECT_FALSE(pilot_can_build({{"Mass Production", 3387}}, plain, builder));
}

TEST(CollectOreMaterials, OnlyTheSixCommonOresByExactName) {
  // The third entry belongs to the Veldspar group but has another name, so it does not count.
  // Plagioclase has a fitting name but no entry in the reprocessing map below, so it adds nothing.
  TypeInfoMap types{
      {1230, {1230, "Veldspar", "Veldspar", "Asteroid", 100, 0.1, 1, true}},
      {1228, {1228, "Scordite", "Scordite", "Asteroid", 100, 0.15, 1, true}},
      {17470, {17470, "Concentrated Veldspar", "Veldspar", "Asteroid", 100, 0.1, 1, true}},
      {22, {22, "arkonor", "Arkonor", "Asteroid", 100, 16, 1, true}},
      {18, {18, "Plagioclase", "Plagioclase", "Asteroid", 100, 0.35, 1, true}},
  };
  ReprocessMap reprocess{{1230, {{34, 400}}}, {1228, {{34, 150}, {35, 90}}}, {17470, {{36, 1}}}, {22, {{40, 1}}}};
  // Type 34 comes from both Veldspar and Scordite but appears once; 36 and 40 would show that a
  // wrong ore had slipped in.
  EXPECT_EQ(collect_ore_materials(types, reprocess), (TypeIdSet{34, 35}));
}

TEST(DedupeCourierContracts, KeepsTheFirstOfEachIssueRouteAndWholeReward) {
  // The key is the issue date, start, end and the reward without its fraction. Status, volume and
  // collateral are not part of it, so the second entry is dropped although all three differ. A
  // swapped route is a different contract.
  std::vector<CourierContract> contracts{
      {"2026-12-01", "outstanding", {}, 1, 2, 100, 1e6, 5e6},
      {"2026-12-01", "in_progress", {}, 1, 2, 900, 2e6, 5e6 + 0.4},  // same contract seen by a second pilot
      {"2026-12-01", "outstanding", {}, 2, 1, 100, 1e6, 5e6},
      {"2026-12-02", "outstanding", {}, 1, 2, 100, 1e6, 5e6},
      {"2026-12-01", "outstanding", {}, 1, 2, 100, 1e6, 6e6},
      {"2026-12-01", "outstanding", {}, 1, 2, 100, 1e6, std::nan("")},
      {"2026-12-01", "outstanding", {}, 1, 2, 100, 1e6, 0.5},  // NaN and 0.5 both key as 0
  };
  dedupe_courier_contracts(contracts);
  // Seven contracts lose the second and the last, and the rest keep their order, which the checks
  // by position below rely on.
  ASSERT_EQ(contracts.size(), 5u);
  EXPECT_EQ(contracts[0].status, "outstanding");
  EXPECT_EQ(contracts[1].end_location_id, 1);
  EXPECT_EQ(contracts[2].issued, "2026-12-02");
  EXPECT_EQ(contracts[3].reward, 6e6);
  EXPECT_TRUE(std::isnan(contracts[4].reward));
}

TEST(CollectAdjustedPrices, ReadsLeniently) {
  auto prices = collect_adjusted_prices(nlohmann::json::parse(R"([
      {"type_id": 34, "adjusted_price": 4.5},
      {"type_id": 35, "adjusted_price": 9},
      {"type_id": 36},
      {"type_id": 34.5, "adjusted_price": 1.0},
      {"type_id": 35, "adjusted_price": 10.25},
      {"type_id": 18446744073709551615, "adjusted_price": 3.0},
      {"type_id": 37, "adjusted_price": "7"},
      "junk"])"));
  // Three entries fall on key 0, because 34.5, the oversized id and "junk" all read as id 0. The
  // last one wins, so the price there goes from 1 to 3 and ends at 0. Type 35 likewise ends at
  // 10.25.
  EXPECT_EQ(prices, (PriceMap{{34, 4.5}, {35, 10.25}, {36, 0}, {0, 0}, {37, 0}}));
  EXPECT_TRUE(collect_adjusted_prices(nlohmann::json::object()).empty());
}

TEST(ReadAssetRow, MapsItemToLocation) {
  AssetLocations locations;
  read_asset_row(nlohmann::json::parse(R"({"item_id": 7, "location_id": 60003760, "location_type": "station"})"),
                 locations);
  // 7.0 is not a whole-number value in JSON and 3 is not text, so this row is stored with location
  // 0 and an empty type.
  read_asset_row(nlohmann::json::parse(R"({"item_id": 8, "location_id": 7.0, "location_type": 3})"), locations);
  read_asset_row(nlohmann::json::parse(R"({"item_id": 7, "location_id": 8, "location_type": "item"})"), locations);
  // No object, so it reads as a row of defaults and is stored under item 0.
  read_asset_row(nlohmann::json::parse(R"([1, 2])"), locations);
  // The size is checked before the lookups, since indexing a map adds a key that is not there and
  // would hide a missing row.
  ASSERT_EQ(locations.size(), 3u);
  EXPECT_EQ(locations[7].location_id, 8);
  EXPECT_EQ(locations[7].location_type, "item");
  EXPECT_EQ(locations[8].location_id, 0);
  EXPECT_EQ(locations[8].location_type, "");
  EXPECT_EQ(locations[0].location_id, 0);
}

}  // namespace
}  // namespace brelvix::domain
