/*
 * Checks the steps that lead to a planet's production layout. find_self_contained_chains tells
 * what a planet can make from its own resources, chain_input_requirements turns a product rate
 * into raw resources and factory shares, and plan_pi_chain fits such a chain into the power and
 * CPU of a command center level. Recipe loops, useless figures and levels that are too low must
 * end in a refusal and not in a layout.
 */
#include "domain/pi/chain_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "domain/pi/pi_fixtures.hpp"

namespace brelvix::domain {
namespace {

using testing::schematic;
using testing::two_step_chain;
using Layout = std::vector<std::pair<int64_t, uint32_t>>;

TEST(SelfContainedChains, KeepOnlyWhatThePlanetMakesFromItsOwnResources) {
  PiRecipes recipes = {
      schematic(1, 10, {{1, 1}}),
      schematic(2, 20, {{2, 1}}),
      schematic(3, 30, {{10, 1}, {20, 1}}),
      schematic(4, 40, {{3, 1}}),            // needs a resource the planet lacks
      schematic(5, 50, {{40, 1}, {10, 1}}),  // and so does this
      schematic(6, 60, {{1, 1}}, {"Gas"}),   // runs on another planet type only
      schematic(7, 70, {}, {"Lava", "Barren"}),
  };
  auto made = find_self_contained_chains("Barren", {1, 2}, schematics_by_output(recipes));
  // The planet's own resources 1 and 2 are part of the result, and 70 is in it because a recipe
  // without inputs lacks nothing.
  EXPECT_EQ(made, (std::unordered_set<int64_t>{1, 2, 10, 20, 30, 70}));
  // Planet types are compared by exact case, so "barren" runs no schematic and only the given
  // resources remain.
  EXPECT_EQ(find_self_contained_chains("barren", {1, 2}, schematics_by_output(recipes)),
            (std::unordered_set<int64_t>{1, 2}));
}

TEST(ChainRequirements, AreWorkedOutPerUnitOfProduct) {
  PiRecipes recipes = two_step_chain();
  ChainRequirements needs;
  ASSERT_TRUE(chain_input_requirements(30, 1.0, schematics_by_output(recipes), needs));
  // One unit of 30 takes 40 / 5 = 8 of type 10, and each of those takes 3000 / 20 = 150 raw, which
  // makes 1200. A factory turns out 40 of type 10 an hour, so 8 take 0.2 of it.
  EXPECT_EQ(needs.raw, (std::map<int64_t, double>{{1, 1200}, {2, 1200}}));
  EXPECT_EQ(needs.factories, (std::map<int64_t, double>{{100, 0.2}, {200, 0.2}, {300, 0.2}}));

  // A type reached through two branches accumulates; so does a second call.
  recipes.push_back(schematic(400, 40, {{10, 10}, {30, 1}}, {"Barren"}, 1, 3600));
  ChainRequirements shared;
  ASSERT_TRUE(chain_input_requirements(40, 1.0, schematics_by_output(recipes), shared));
  // Type 40 takes 10 of type 10 directly and 8 more through one unit of 30, so schematic 100 is
  // needed for 18 / 40 = 0.45 of a factory.
  EXPECT_DOUBLE_EQ(shared.factories.at(100), 10.0 / 40 + 8.0 / 40);
  EXPECT_DOUBLE_EQ(shared.raw.at(1), 3000 * (10.0 / 40 + 8.0 / 40) * 2);
  // Type 1 has no schematic, so the 5 units are booked as raw on top of what the struct already
  // holds. Pass a fresh struct to start from zero.
  ASSERT_TRUE(chain_input_requirements(1, 5, schematics_by_output(recipes), shared));
  EXPECT_DOUBLE_EQ(shared.raw.at(1), 3000 * (10.0 / 40 + 8.0 / 40) * 2 + 5);
}

TEST(ChainRequirements, AChainThatLeadsBackIntoItselfIsRefused) {
  PiRecipes recipes = {schematic(1, 10, {{20, 1}}), schematic(2, 20, {{30, 1}, {10, 1}}),
                       schematic(3, 30, {{5, 1}})};
  ChainRequirements needs;
  EXPECT_FALSE(chain_input_requirements(10, 1.0, schematics_by_output(recipes), needs));
  EXPECT_FALSE(plan_pi_chain(10, schematics_by_output(recipes), {}, 5, 400));
}

TEST(PlanPiChain, TheWorkedColonyAtLevelFour) {
  PiRecipes recipes = two_step_chain();
  SchematicsByOutput index = schematics_by_output(recipes);
  SchematicTierMap tiers = schematic_tiers(recipes, {{1, 0}, {2, 0}, {10, 1}, {20, 1}, {30, 2}});
  auto plan = plan_pi_chain(30, index, tiers, 4, 400);
  ASSERT_TRUE(plan);
  // Seven heads at 400 bring 2800 of raw resource 2, and 2800 / 1200 is 7 / 3. The eighth head on
  // resource 1 can't raise the rate, as both are needed in equal amounts.
  EXPECT_NEAR(plan->rate, 7.0 / 3, 1e-6);
  EXPECT_LE(plan->rate * 1200 / 400, 7 + 1e-9);
  EXPECT_EQ(plan->extractors, (Layout{{1, 8}, {2, 7}}));
  EXPECT_EQ(plan->factories, (Layout{{100, 1}, {200, 1}, {300, 1}}));
  EXPECT_EQ(plan->power_used, 16725);
  EXPECT_EQ(plan->cpu_used, 7325);
  EXPECT_EQ(plan->power_cap, 17000);
  EXPECT_EQ(plan->cpu_cap, 21315);

  for (int level : {-1, 0, 1}) EXPECT_FALSE(plan_pi_chain(30, index, tiers, level, 400)) << level;
  auto five = plan_pi_chain(30, index, tiers, 5, 400);
  // Levels above 5 are held to 5, so level 7 gives the same plan and the same power cap.
  auto seven = plan_pi_chain(30, index, tiers, 7, 400);
  ASSERT_TRUE(five && seven);
  EXPECT_EQ(seven->rate, five->rate);
  EXPECT_EQ(seven->extractors, five->extractors);
  EXPECT_EQ(seven->power_cap, 19000);
}

struct OneExtractorCase {
  int level;
  double rate;
  uint32_t heads;
  double power;
};

// A tier 4 factory costs so much CPU that a second one never fits at level 1: the rate stops at
// what one factory makes and the spare power goes into heads, never beyond ten.
TEST(PlanPiChain, SpareCapacityTopsUpHeadsWithoutRaisingTheRate) {
  PiRecipes recipes = {schematic(1, 10, {{1, 1500}}, {"Barren"}, 20, 1800)};
  // At level 1 the single factory makes 40 an hour from 3000 raw, for which 8 heads would do; the
  // ninth is the top-up. At level 5 the limit is ten heads: 4000 raw at 75 a unit gives 53.3.
  const OneExtractorCase cases[] = {{1, 40, 9, 8760}, {5, 4000.0 / 75, 10, 9765}};
  for (const auto& c : cases) {
    auto plan = plan_pi_chain(10, schematics_by_output(recipes), {{1, 4}}, c.level, 400);
    ASSERT_TRUE(plan) << c.level;
    EXPECT_NEAR(plan->rate, c.rate, 1e-6) << c.level;
    EXPECT_EQ(plan->extractors, (Layout{{1, c.heads}})) << c.level;
    EXPECT_EQ(plan->power_used, c.power) << c.level;
  }
}

TEST(PlanPiChain, FiguresOutsideTheGameGiveNothingOrASaneLayout) {
  PiRecipes recipes = two_step_chain();
  SchematicsByOutput index = schematics_by_output(recipes);
  for (double per_head : {0.0, -5.0, std::nan("")}) {
    EXPECT_FALSE(plan_pi_chain(30, index, {}, 5, per_head)) << per_head;
  }
  EXPECT_FALSE(plan_pi_chain(30, index, {}, 5, std::numeric_limits<double>::max()));

  // With extraction to spare, the factories the power grid carries set the rate.
  auto plan = plan_pi_chain(30, index, schematic_tiers(recipes, {{30, 2}}), 4, 1e12);
  ASSERT_TRUE(plan);
  // Four final factories at 5 an hour make 20, which takes 160 of each input, just what four
  // factories of 40 an hour deliver. One head each is still placed.
  EXPECT_NEAR(plan->rate, 20, 1e-6);
  EXPECT_EQ(plan->extractors, (Layout{{1, 1}, {2, 1}}));
  EXPECT_EQ(plan->factories, (Layout{{100, 4}, {200, 4}, {300, 4}}));

  // A recipe with no output and no cycle time has no rate to divide by and must give no plan.
  PiRecipes broken = {schematic(1, 10, {{1, 3000}}, {"Barren"}, 0, 0)};
  EXPECT_FALSE(plan_pi_chain(10, schematics_by_output(broken), {}, 5, 400));
}

}  // namespace
}  // namespace brelvix::domain
