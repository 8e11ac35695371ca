/*
 * Checks the functions that turn ore groups, skill levels, standings and hull groups into skill
 * names, yields and volumes. Each test calls its function with literal values and shares no state
 * with the others, so their order does not matter. Levels outside 0 to 5 are tried too, because
 * the functions clamp them rather than fail.
 */
#include "domain/industry/skill_effects.hpp"

#include <optional>
#include <string_view>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

TEST(OreProcessingSkill, IsTheSkillTheOreGroupNames) {
  struct Case { std::string_view group; std::optional<std::string_view> want; };
  const Case kCases[] = {
      {"Veldspar", "Simple Ore Processing"},
      {"Mordunium", "Simple Ore Processing"},
      {"Ytirium", "Coherent Ore Processing"},
      {"Dark Ochre", "Variegated Ore Processing"},
      {"Kylixium", "Variegated Ore Processing"},
      {"Ueganite", "Complex Ore Processing"},
      {"Mercoxit", "Mercoxit Ore Processing"},
      {"Talassonite", "Abyssal Ore Processing"},
      {"Ice", "Ice Processing"},
      {"Ubiquitous Moon Asteroids", "Ubiquitous Moon Ore Processing"},
      {"Exceptional Moon Asteroids", "Exceptional Moon Ore Processing"},
      {"Mutanite", std::nullopt},
      {"Mineral", std::nullopt},
  };
  for (const Case& c : kCases) EXPECT_EQ(ore_processing_skill(c.group), c.want) << c.group;
}

// The ore flag follows the category and the skill follows the group, so Mutanite counts as ore and
// still has no skill.
TEST(ReprocessedItem, OnlyTheAsteroidCategoryIsOre) {
  ReprocessedItem moon = reprocessed_item("Asteroid", "Rare Moon Asteroids");
  EXPECT_TRUE(moon.ore);
  EXPECT_EQ(moon.processing_skill, "Rare Moon Ore Processing");
  ReprocessedItem mutanite = reprocessed_item("Asteroid", "Mutanite");
  EXPECT_TRUE(mutanite.ore);
  EXPECT_EQ(mutanite.processing_skill, std::nullopt);
  // A module named after an ore group is still a module.
  ReprocessedItem module = reprocessed_item("Module", "Veldspar");
  EXPECT_FALSE(module.ore);
  EXPECT_EQ(module.processing_skill, std::nullopt);
}

TEST(ScrapmetalYield, TwoPercentALevel) {
  // Levels clamp to 0 to 5, so 9 gives the same 0.5 * (1 + 5 * 0.02) = 0.55 as 5, and -1 leaves
  // the base yield alone.
  EXPECT_DOUBLE_EQ(scrapmetal_yield(0.5, 5), 0.55);
  EXPECT_DOUBLE_EQ(scrapmetal_yield(0.5, 9), 0.55);
  EXPECT_DOUBLE_EQ(scrapmetal_yield(0.5, -1), 0.5);
}

TEST(ReprocessYield, MultipliesTheClampedSkills) {
  EXPECT_DOUBLE_EQ(reprocess_yield(0.5, 5, 5, 5, 0), 0.5 * 1.15 * 1.1 * 1.1);
  EXPECT_NEAR(reprocess_yield(0.5, 5, 5, 5, 0), 0.69575, 1e-12);
  EXPECT_DOUBLE_EQ(reprocess_yield(0.5, 7, 7, 7, 0), reprocess_yield(0.5, 5, 5, 5, 0));
  EXPECT_DOUBLE_EQ(reprocess_yield(0.5, -1, -1, -1, 0), 0.5);
  // The last argument is a percentage on top: 4 makes 0.5 * 1.04 = 0.52.
  EXPECT_DOUBLE_EQ(reprocess_yield(0.5, 0, 0, 0, 4), 0.52);
}

TEST(EffectiveStanding, ClosesTheGapToTen) {
  // Each level closes 4% of the distance to 10: 2 + 8 * 0.2 = 3.6. A negative standing takes its
  // level from the last argument instead: -2 + 12 * 0.16 = -0.08.
  EXPECT_DOUBLE_EQ(effective_standing(2.0, 5, 0), 3.6);
  EXPECT_NEAR(effective_standing(-2.0, 5, 4), -0.08, 1e-12);
  EXPECT_DOUBLE_EQ(effective_standing(0.0, 5, 0), 2.0);  // 0 uses Connections
  EXPECT_DOUBLE_EQ(effective_standing(0.0, 9, 0), 2.0);
}

TEST(PackagedVolume, ShipsTakeTheirHullClassVolume) {
  struct Case { std::string_view category; std::string_view group; double want; };
  // 42 is the fallback passed in, and it comes back for a group without a volume of its own. Names
  // match exactly, so "ship" in small letters gets it too.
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
