#include "domain/industry/skill_effects.hpp"

#include <optional>
#include <string_view>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

TEST(OreProcessingSkill, FindsTheBaseOreWordInAnyCase) {
  struct Case { std::string_view name; std::optional<std::string_view> want; };
  const Case kCases[] = {
      {"Veldspar", "Simple Ore Processing"},
      {"Dense Veldspar", "Simple Ore Processing"},
      {"Compressed Concentrated VELDSPAR", "Simple Ore Processing"},
      {"Jet Ochre", std::nullopt},
      {"Onyx DARK OCHRE", "Variegated Ore Processing"},
      {"Hedbergite", "Coherent Ore Processing"},
      {"Bistot", "Complex Ore Processing"},
      {"Magma Mercoxit", "Mercoxit Ore Processing"},
      {"Tritanium", std::nullopt},
  };
  for (const Case& c : kCases) EXPECT_EQ(ore_processing_skill(c.name), c.want) << c.name;
}

TEST(ReprocessYield, MultipliesTheClampedSkills) {
  EXPECT_DOUBLE_EQ(reprocess_yield(0.5, 5, 5, 5, 0), 0.5 * 1.15 * 1.1 * 1.1);
  EXPECT_NEAR(reprocess_yield(0.5, 5, 5, 5, 0), 0.69575, 1e-12);
  EXPECT_DOUBLE_EQ(reprocess_yield(0.5, 7, 7, 7, 0), reprocess_yield(0.5, 5, 5, 5, 0));
  EXPECT_DOUBLE_EQ(reprocess_yield(0.5, -1, -1, -1, 0), 0.5);
  EXPECT_DOUBLE_EQ(reprocess_yield(0.5, 0, 0, 0, 4), 0.52);
}

TEST(EffectiveStanding, ClosesTheGapToTen) {
  EXPECT_DOUBLE_EQ(effective_standing(2.0, 5, 0), 3.6);
  EXPECT_NEAR(effective_standing(-2.0, 5, 4), -0.08, 1e-12);
  EXPECT_DOUBLE_EQ(effective_standing(0.0, 5, 0), 2.0);  // 0 uses Connections
  EXPECT_DOUBLE_EQ(effective_standing(0.0, 9, 0), 2.0);
}

TEST(PackagedVolume, ShipsTakeTheirHullClassVolume) {
  struct Case { std::string_view category; std::string_view group; double want; };
  const Case kCases[] = {
      {"Ship", "Battlecruiser", 15000},
      {"Ship", "Attack Battlecruiser", 15000},
      {"Ship", "Heavy Assault Cruiser", 10000},
      {"Ship", "Assault Frigate", 2500},
      {"Ship", "Shuttle", 500},
      {"Ship", "Mining Barge", 3750},
      {"Ship", "Deep Space Transport", 20000},
      {"Ship", "Black Ops", 42},
      {"ship", "Cruiser", 42},
      {"Module", "Cruiser", 42},
  };
  for (const Case& c : kCases) EXPECT_EQ(packaged_volume(c.category, c.group, 42), c.want) << c.group;
}

}  // namespace
}  // namespace brelvix::domain
