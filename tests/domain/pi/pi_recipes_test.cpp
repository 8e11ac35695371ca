#include "domain/pi/pi_recipes.hpp"

#include <gtest/gtest.h>

#include "domain/pi/pi_fixtures.hpp"

namespace brelvix::domain {
namespace {

using testing::schematic;

TEST(PiRecipes, RawIdsAreTheResourcesTheNameMapKnows) {
  TypeIdsByName ids = {{"Base Metals", 2267}, {"Noble Metals", 2270}, {"Felsic Magma", 2307}};
  EXPECT_EQ(planet_raw_ids(PLANET_RESOURCES[0], ids), (std::vector<int64_t>{2267, 2270}));
  EXPECT_EQ(raw_resource_ids(ids), (std::unordered_set<int64_t>{2267, 2270, 2307}));
  EXPECT_TRUE(raw_resource_ids({}).empty());
}

TEST(PiRecipes, TheLaterSchematicOfOneProductWins) {
  PiRecipes recipes = {schematic(1, 50, {}), schematic(2, 60, {}), schematic(3, 50, {})};
  SchematicsByOutput index = schematics_by_output(recipes);
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index.at(50)->id, 3);
  EXPECT_EQ(index.at(60)->id, 2);
}

TEST(CommodityTiers, ClimbFromTheRawResources) {
  PiRecipes recipes = {
      schematic(10, 3, {{1, 3000}}),         // from a raw resource
      schematic(11, 4, {}),                  // without inputs
      schematic(12, 5, {{3, 40}, {2, 40}}),  // a tier 1 and a raw
      schematic(13, 6, {{5, 10}, {4, 10}}),  // up one more
      schematic(14, 7, {{99, 10}}),          // an input nobody makes
      schematic(15, 8, {{7, 10}, {3, 10}}),  // made from that
      schematic(16, 9, {{12, 1}}),           // a loop that never starts
      schematic(17, 12, {{9, 1}}),
  };
  TierMap tiers = commodity_tiers({1, 2}, schematics_by_output(recipes));
  TierMap want = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 3}};
  EXPECT_EQ(tiers, want);
}

TEST(CommodityTiers, ASchematicWithoutInputsIsTierOneWithoutRawResources) {
  PiRecipes recipes = {schematic(1, 40, {})};
  EXPECT_EQ(commodity_tiers({}, schematics_by_output(recipes)), (TierMap{{40, 1}}));
}

// A raw resource that is also made from its own product would climb a tier each pass.
TEST(CommodityTiers, ALoopThroughARawResourceEndsWithoutTiersOnIt) {
  PiRecipes recipes = {
      schematic(1, 1, {{11, 1}}),          schematic(2, 11, {{1, 1}}),
      schematic(3, 12, {{11, 1}, {2, 1}}),  // made from the loop
      schematic(4, 13, {{2, 1}}),          schematic(5, 14, {{13, 1}}),
  };
  TierMap tiers = commodity_tiers({1, 2}, schematics_by_output(recipes));
  EXPECT_EQ(tiers, (TierMap{{2, 0}, {13, 1}, {14, 2}}));
}

TEST(CommodityTiers, MaxInputTierFoldsFromTheStart) {
  TierMap tiers = {{1, 0}, {2, 3}, {3, 1}};
  EXPECT_EQ(max_input_tier({{1, 5}, {3, 5}}, tiers, 0), 1);
  EXPECT_EQ(max_input_tier({{1, 5}, {2, 5}}, tiers, 1), 3);
  EXPECT_EQ(max_input_tier({}, tiers, 2), 2);
}

}  // namespace
}  // namespace brelvix::domain
