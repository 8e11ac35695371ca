#include "domain/industry/blueprint_effects.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

const SkillIds kSkillIds{{"Advanced Laboratory Operation", 1}, {"Metallurgy", 2},   {"Research", 3},
                         {"Reprocessing", 4},                  {"Reprocessing Efficiency", 5},
                         {"Simple Ore Processing", 6},         {"Connections", 7}, {"Diplomacy", 8}};

TEST(ResearchTimeReduction, AddsTheKindsOwnSkill) {
  IndustryPilot pilot;
  pilot.skills = {{1, 5}, {2, 5}, {3, 4}};
  EXPECT_NEAR(research_time_reduction(kSkillIds, ResearchKind::material, pilot), 0.4, 1e-12);
  EXPECT_NEAR(research_time_reduction(kSkillIds, ResearchKind::time, pilot), 0.27, 1e-12);
  EXPECT_EQ(research_time_reduction({}, ResearchKind::material, pilot), 0);
}

TEST(BestOwnedBlueprint, OriginalsThenEfficiency) {
  BlueprintsByType owned{
      {100, {{"A", 1, 5, 10, 20}, {"B", 2, -1, 8, 16}, {"C", 3, 7, 10, 20}}},
      {200, {{"A", 4, 3, 10, 14}, {"B", 5, 3, 10, 18}, {"C", 6, 3, 9, 20}}},
      {300, {}},
  };
  BestBlueprint with_original = best_owned_blueprint(owned, 100);
  EXPECT_EQ(with_original.material_efficiency, 8);
  EXPECT_EQ(with_original.time_efficiency, 16);
  ASSERT_EQ(with_original.copies.size(), 3u);
  EXPECT_EQ(with_original.copies[0].item_id, 2);
  EXPECT_EQ(with_original.copies[1].item_id, 1);  // equal copies keep their order
  EXPECT_EQ(with_original.copies[2].item_id, 3);

  BestBlueprint copies = best_owned_blueprint(owned, 200);
  EXPECT_EQ(copies.copies[0].item_id, 5);
  EXPECT_EQ(copies.copies[1].item_id, 4);
  EXPECT_EQ(copies.copies[2].item_id, 6);

  for (int64_t unowned : {300, 400}) {
    BestBlueprint none = best_owned_blueprint(owned, unowned);
    EXPECT_EQ(none.material_efficiency, 10);
    EXPECT_EQ(none.time_efficiency, 20);
    EXPECT_TRUE(none.copies.empty());
  }
}

TEST(ReprocessYieldAndTax, StandingLowersTheStationsTake) {
  ReprocessingPlace station{0.5, kSkillIds, 1000035, true, 0.05};
  IndustryPilot pilot;
  pilot.skills = {{4, 5}, {5, 5}, {6, 5}};
  ReprocessingTerms plain = reprocess_yield_and_tax(station, pilot, "Simple Ore Processing");
  EXPECT_NEAR(plain.yield, 0.69575, 1e-12);
  EXPECT_DOUBLE_EQ(plain.tax, 0.05);  // no standing, no Connections
  EXPECT_NEAR(reprocess_yield_and_tax(station, pilot, std::nullopt).yield, 0.5 * 1.15 * 1.1, 1e-12);

  pilot.skills[7] = 5;  // Connections lifts a missing standing to 2
  EXPECT_NEAR(reprocess_yield_and_tax(station, pilot, std::nullopt).tax, 0.05 - 0.0075 * 2, 1e-12);

  pilot.standings[1000035] = 6.67;
  EXPECT_EQ(reprocess_yield_and_tax(station, pilot, std::nullopt).tax, 0);  // never below 0

  pilot.skills.erase(7);
  pilot.standings[1000035] = -2;
  pilot.skills[8] = 4;
  EXPECT_NEAR(reprocess_yield_and_tax(station, pilot, std::nullopt).tax, 0.05 + 0.0075 * 0.08, 1e-12);

  ReprocessingPlace untaxed{0.5, kSkillIds, 0, false, 0.05};
  EXPECT_EQ(reprocess_yield_and_tax(untaxed, pilot, std::nullopt).tax, 0);
}

}  // namespace
}  // namespace brelvix::domain
