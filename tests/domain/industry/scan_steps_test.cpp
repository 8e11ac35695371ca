/*
 * Checks that each item lying in a hangar is matched with the pilot who gets the most out of
 * reprocessing it. Two pilots with opposite skills share four items, so a single best pilot for
 * the whole hangar would fail. The skills that count depend on the item: ore, ice, or anything
 * else, which falls under scrapmetal.
 */
#include "domain/industry/scan_steps.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

constexpr int64_t REPROCESSING = 1, REPROCESSING_EFFICIENCY = 2, SIMPLE_ORE = 3, ICE = 4, SCRAPMETAL = 5;
// Skills are found through these names, so the small ids above can be chosen freely as long as the
// pilots use the same ones.
const SkillIds kSkillIds{{"Reprocessing", REPROCESSING},
                         {"Reprocessing Efficiency", REPROCESSING_EFFICIENCY},
                         {"Simple Ore Processing", SIMPLE_ORE},
                         {"Ice Processing", ICE},
                         {"Scrapmetal Processing", SCRAPMETAL}};

constexpr int64_t VELDSPAR = 1230, CLEAR_ICICLE = 16262, SHIELD_BOOSTER = 399, RIFTER = 587;

TEST(HomeReprocessables, EachItemGoesToWhoeverTheItemsOwnSkillsFavour) {
  IndustryPilot miner;
  miner.name = "Miner";
  miner.skills = {{REPROCESSING, 5}, {REPROCESSING_EFFICIENCY, 5}, {SIMPLE_ORE, 5}, {ICE, 5}};
  IndustryPilot salvager;
  salvager.name = "Salvager";
  salvager.skills = {{SCRAPMETAL, 5}};
  const IndustryPilot pilots[] = {miner, salvager};
  const TypeInfoMap types{
      {VELDSPAR, {VELDSPAR, "Veldspar", "Veldspar", "Asteroid", 100, 0.1, 1, true}},
      {CLEAR_ICICLE, {CLEAR_ICICLE, "Clear Icicle", "Ice", "Asteroid", 1, 1000, 1, true}},
      {SHIELD_BOOSTER, {SHIELD_BOOSTER, "Small Shield Booster I", "Shield Booster", "Module", 1, 5, 1, true}},
      {RIFTER, {RIFTER, "Rifter", "Frigate", "Ship", 1, 27289, 1, true}},
  };
  const ReprocessMap reprocess{{VELDSPAR, {{34, 400}}}, {CLEAR_ICICLE, {{16272, 69}}},
                               {SHIELD_BOOSTER, {{34, 50}}}, {RIFTER, {{34, 32000}}}};
  const LocationStock hangar{{VELDSPAR, 4000}, {CLEAR_ICICLE, 300}, {SHIELD_BOOSTER, 20}, {RIFTER, 1}};
  // No tax is set, so the net yields below are simply the yields from base and skills.
  const ReprocessingPlace untaxed{.base_yield = 0.5, .skill_ids = kSkillIds};

  std::vector<HomeReprocessable> found = list_home_reprocessables(hangar, reprocess, types, pilots, untaxed);
  ASSERT_EQ(found.size(), 4u);
  struct Want {
    int64_t type_id;
    const char* pilot;
    double yield;
  };
  // Ore and ice give the miner 0.5 x 1.15 x 1.1 x 1.1 = 0.69575. The module and the ship give the
  // salvager 0.5 x 1.1 = 0.55. If the general reprocessing skills counted for those two, the miner
  // would reach 0.6325 and win them.
  const Want wants[] = {{VELDSPAR, "Miner", 0.69575}, {CLEAR_ICICLE, "Miner", 0.69575},
                        {SHIELD_BOOSTER, "Salvager", 0.55}, {RIFTER, "Salvager", 0.55}};
  // Results are compared by position, so they must come out in the order of the table; the size
  // check above keeps the index within it.
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].type_id, wants[i].type_id) << i;
    EXPECT_EQ(found[i].best_pilot, wants[i].pilot) << wants[i].type_id;
    EXPECT_NEAR(found[i].best_net_yield, wants[i].yield, 1e-12) << wants[i].type_id;
  }
}

}  // namespace
}  // namespace brelvix::domain
