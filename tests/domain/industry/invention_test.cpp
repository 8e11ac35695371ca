/*
 * Checks the sums behind inventing a blueprint copy and building from it, and then the two choices
 * that rest on them: which decryptor pays best and which pilot should invent. The cost tests start
 * from one set of round inputs and change a field or two, so every expected figure can be worked
 * out by hand. Evaluating one option yields chance, costs and profit per unit; the decryptor
 * choice compares options by that last figure. The pilot tests first split the required skills
 * into science and encryption, because scoring a pilot needs that split. In both choices a tie
 * goes to the later candidate.
 */
#include "domain/industry/invention.hpp"

#include <cmath>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "domain/industry/inventor_choice.hpp"

namespace brelvix::domain {
namespace {

// Returns a reference into the table itself, which is why the loop binds by reference: callers
// take the address of the result, and the address of a loop copy would dangle. A misspelt name
// throws, so a test cannot go on with no decryptor by accident.
const Decryptor& decryptor(std::string_view name) {
  for (const Decryptor& d : DECRYPTORS) {
    if (d.name == name) return d;
  }
  throw std::runtime_error("no such decryptor");
}

TEST(InventionChance, ScalesBySkillsAndClamps) {
  // Both science levels share the divisor 30 and encryption has 40, so full skills give 1 + 0.3333
  // + 0.125 = 1.4583, and 0.34 becomes 0.4958.
  EXPECT_NEAR(invention_chance(0.34, 5, 5, 5, 1), 0.34 * (1 + 10.0 / 30 + 5.0 / 40), 1e-12);
  EXPECT_NEAR(invention_chance(0.34, 5, 5, 5, 1), 0.4958, 1e-4);
  // Levels are held to 0 to 5 before use: 7 and 9 count as 5, and -2 counts as 0.
  EXPECT_DOUBLE_EQ(invention_chance(0.34, 7, -2, 9, 1), invention_chance(0.34, 5, 0, 5, 1));
  // Unclamped this would be 0.5 x 1.4583 x 1.9, about 1.39, which is no probability.
  EXPECT_EQ(invention_chance(0.5, 5, 5, 5, 1.9), 1.0);
  EXPECT_EQ(invention_chance(-0.5, 5, 5, 5, 1), 0.0);
}

InventionCostInputs sample_inputs() {
  InventionCostInputs in;
  // Each pair is a quantity and a unit price, so one attempt uses up 2000 + 1500 = 3500 of inputs.
  in.invention_inputs = {{2, 1000}, {3, 500}};
  in.product_materials = {{1, 200}, {10, 30}};
  in.base_chance = 0.3;
  in.base_runs = 10;
  in.units_per_run = 1;
  in.estimated_item_value = 10000;
  in.invention_cost_index = 0.02;
  in.material_factor = 0.99;
  in.cost_factor = 0.97;
  in.cost_index = 0.05;
  in.facility_tax = 0.01;
  in.net_price = 5000;
  in.science_level_1 = 4;
  in.science_level_2 = 4;
  in.encryption_level = 4;
  return in;
}

TEST(EvaluateInventionOption, CostsOneInventedCopy) {
  InventionCostInputs in = sample_inputs();
  auto option = evaluate_invention_option(in, nullptr, 12345);  // the price is ignored without a decryptor
  ASSERT_TRUE(option);
  EXPECT_FALSE(option->decryptor);
  EXPECT_EQ(option->runs, 10);
  // A copy invented without a decryptor starts at ME 2 and TE 4; decryptors shift these two
  // values.
  EXPECT_EQ(option->me, 2);
  EXPECT_EQ(option->te, 4);
  // Three levels of 4 give 0.3 x 1.3667 = 0.41.
  double chance = 0.3 * (1 + 8.0 / 30 + 4.0 / 40);
  EXPECT_DOUBLE_EQ(option->chance, chance);
  // The attempt's fee is charged on 2% of the item value: 200 x 0.07 = 14, so an attempt costs
  // 3514. The cost factor of 0.97 plays no part here, unlike in the manufacturing fee below.
  double attempt = 0.02 * 10000 * (0.02 + 0.01 + 0.04) + 2000 + 1500;
  // Failed attempts must be paid for too, so one success costs 3514 / 0.41, about 8571.
  EXPECT_DOUBLE_EQ(option->invention_cost, attempt / chance);
  // 1 x 10 runs x 0.98 x 0.99 = 9.702 -> 10; 10 x 10 x 0.98 x 0.99 = 97.02 -> 98
  EXPECT_DOUBLE_EQ(option->material_cost, 10 * 200 + 98 * 30);
  // The cost factor scales only the cost index, not the tax or the fixed 0.04: 10000 x 0.0985 x 10
  // runs = 9850.
  EXPECT_DOUBLE_EQ(option->job_fee, 10000 * (0.97 * 0.05 + 0.01 + 0.04) * 10);
  EXPECT_EQ(option->units, 10);
  double total = option->invention_cost + option->material_cost + option->job_fee;
  EXPECT_DOUBLE_EQ(option->profit, 10 * 5000 - total);
  EXPECT_DOUBLE_EQ(option->profit_per_unit, option->profit / 10);
  EXPECT_DOUBLE_EQ(option->cost_per_unit, total / 10);
}

TEST(EvaluateInventionOption, DecryptorsShapeTheCopy) {
  InventionCostInputs in = sample_inputs();
  // With a single base run the expected runs show the decryptor's own bonus plus one, for example
  // 1 + 9 = 10 for Augmentation.
  in.base_runs = 1;
  struct Case { const char* name; int64_t runs; int32_t me; int32_t te; };
  constexpr Case kCases[] = {
      {"Accelerant Decryptor", 2, 4, 14},
      {"Attainment Decryptor", 5, 1, 8},
      {"Augmentation Decryptor", 10, 0, 6},
      {"Optimized Attainment Decryptor", 3, 3, 2},
      {"Optimized Augmentation Decryptor", 8, 4, 4},
      {"Parity Decryptor", 4, 3, 2},
      {"Process Decryptor", 1, 5, 10},
      {"Symmetry Decryptor", 3, 3, 12},
  };
  for (const Case& c : kCases) {
    auto option = evaluate_invention_option(in, &decryptor(c.name), 100);
    ASSERT_TRUE(option) << c.name;
    EXPECT_EQ(option->decryptor, c.name);
    EXPECT_EQ(option->runs, c.runs) << c.name;
    EXPECT_EQ(option->me, c.me) << c.name;
    EXPECT_EQ(option->te, c.te) << c.name;
  }
  // The last two values shift ME and TE: 2 + 20 is held at 10, and 4 - 30 is held at 0.
  Decryptor odd{"Odd", 1, 0, 20, -30};
  auto clamped = evaluate_invention_option(in, &odd, 1);
  EXPECT_EQ(clamped->me, 10);
  EXPECT_EQ(clamped->te, 0);
}

TEST(EvaluateInventionOption, EdgeCases) {
  InventionCostInputs in = sample_inputs();
  in.base_chance = 0.5;
  in.science_level_1 = in.science_level_2 = in.encryption_level = 5;
  // Full skills alone bring 0.5 to about 0.73, so the decryptor's multiplier has to carry it past
  // 1 for the clamp to show.
  auto certain = evaluate_invention_option(in, &decryptor("Optimized Attainment Decryptor"), 100);
  EXPECT_EQ(certain->chance, 1.0);
  // At certainty there is exactly one attempt to pay: 14 + 3500 of inputs + 100 for the decryptor,
  // 3614 in all.
  EXPECT_DOUBLE_EQ(certain->invention_cost, 0.02 * 10000 * 0.07 + 3500 + 100);

  // A base below one run still gives a copy with one run.
  in.base_runs = -4;
  EXPECT_EQ(evaluate_invention_option(in, nullptr, 0)->runs, 1);

  in = sample_inputs();
  in.base_runs = 20;
  in.product_materials = {{1, 10}};
  in.science_level_1 = 5;
  // Adds 3 to the base ME of 2, giving the factor 0.95 in 20 x 0.95 x 0.99 = 18.81. A material
  // never falls below one unit per run, hence 20 and not 19.
  Decryptor me5{"ME", 1, 0, 3, 0};
  EXPECT_EQ(evaluate_invention_option(in, &me5, 0)->material_cost, 20 * 10);  // 18.81 -> 19, raised to 20

  in = sample_inputs();
  // The cost per success divides by the chance, so a chance of 0 gives no option at all.
  in.base_chance = 0;
  EXPECT_FALSE(evaluate_invention_option(in, nullptr, 0));
  // NaN needs its own case because it fails every ordered comparison, so a plain test for "zero or
  // less" would let it through.
  in.base_chance = std::nan("");
  EXPECT_FALSE(evaluate_invention_option(in, nullptr, 0));
  in = sample_inputs();
  // No units means nothing to divide the profit by, so there is no option here either.
  in.units_per_run = 0;
  EXPECT_FALSE(evaluate_invention_option(in, nullptr, 0));
}

TEST(BestDecryptorOption, TriesOnlyPricedDecryptorsAtTheirFirstPrice) {
  InventionCostInputs in = sample_inputs();
  // A price of 0 means the decryptor has no price, the second Parity entry must not replace the
  // first, and a name outside the table is passed over.
  std::vector<DecryptorPrice> prices{{"Attainment Decryptor", 0},
                                     {"Parity Decryptor", 1e12},
                                     {"Parity Decryptor", 1},
                                     {"Unknown Decryptor", 1}};
  auto best = best_decryptor_option(in, prices);
  ASSERT_TRUE(best);
  EXPECT_FALSE(best->decryptor);  // Parity at its first, huge price loses; Attainment is not tried

  prices[0].second = 1;
  best = best_decryptor_option(in, prices);
  auto attainment = evaluate_invention_option(in, &decryptor("Attainment Decryptor"), 1);
  auto none = evaluate_invention_option(in, nullptr, 0);
  // Checks the premise first: Attainment must really earn more per unit, or the next line would
  // say nothing about the choice.
  ASSERT_GT(attainment->profit_per_unit, none->profit_per_unit);
  EXPECT_EQ(best->decryptor, "Attainment Decryptor");

  in.base_chance = 0;
  EXPECT_FALSE(best_decryptor_option(in, prices));
}

TEST(BestDecryptorOption, EqualProfitPerUnitGoesToTheLaterOption) {
  // With nothing to pay and a neutral decryptor, the options tie; the later one wins.
  InventionCostInputs in;
  in.base_chance = 0.5;
  in.base_runs = 1;
  in.units_per_run = 1;
  in.net_price = 100;
  // The price is above zero, so the decryptor counts as priced, yet it is far too small to change
  // a double near 100. One run earning 100 and three runs earning 300 both come to 100 per unit.
  std::vector<DecryptorPrice> prices{{"Symmetry Decryptor", 1e-300}};
  auto best = best_decryptor_option(in, prices);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->decryptor, "Symmetry Decryptor");
}

TEST(SplitInventionSkills, EncryptionByNameEverythingElseScience) {
  std::vector<SkillRequirement> skills{{11, 1}, {12, 2}, {13, 3}, {14, 1}};
  std::unordered_map<int64_t, std::string> names{
      {11, "Mechanical Engineering"}, {12, "Amarr Encryption Methods"}, {13, "Nanite Engineering"}};
  InventionSkillSplit split = split_invention_skills(skills, names);
  ASSERT_EQ(split.encryption.size(), 1u);
  EXPECT_EQ(split.encryption[0]->skill_id, 12);
  ASSERT_EQ(split.science.size(), 3u);
  EXPECT_EQ(split.science[0]->skill_id, 11);
  EXPECT_EQ(split.science[1]->skill_id, 13);
  EXPECT_EQ(split.science[2]->skill_id, 14);  // unnamed counts as science
  // The match on the name is case-sensitive, so the lower-case spelling lands in science.
  EXPECT_TRUE(split_invention_skills(skills, {{12, "amarr encryption methods"}}).encryption.empty());
}

class InventorChoice : public ::testing::Test {
 protected:
  std::vector<SkillRequirement> skills{{11, 3}, {12, 2}, {13, 1}};
  std::unordered_map<int64_t, std::string> names{{12, "Caldari Encryption Methods"}};
  // Must stay below the other two members: members are initialised in the order they are declared,
  // and this one reads both.
  InventionSkillSplit split = split_invention_skills(skills, names);
};

TEST_F(InventorChoice, BestQualifyingPilotLaterWinsTies) {
  // The first pilot has high levels but lacks skill 13, so good scores elsewhere must not make up
  // for a missing requirement.
  std::vector<InventionPilot> pilots{
      {"Missing one", {{11, 5}, {12, 5}}},
      {"Exact", {{11, 3}, {12, 2}, {13, 1}}},
      {"Strong", {{11, 5}, {12, 5}, {13, 4}}},
      {"Strong twin", {{11, 5}, {12, 5}, {13, 4}}},
      {"Exact twin", {{11, 3}, {12, 2}, {13, 1}}},
  };
  auto chosen = choose_inventor(pilots, skills, split, 0.3);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->pilot->name, "Strong twin");
  // Science levels follow the order of the requirements: skill 11 gives 5 and skill 13 gives 4, so
  // the chance is 0.3 x (1 + 9/30 + 5/40) = 0.4275.
  EXPECT_EQ(chosen->science_level_1, 5);
  EXPECT_EQ(chosen->science_level_2, 4);
  EXPECT_EQ(chosen->encryption_level, 5);
  EXPECT_DOUBLE_EQ(chosen->chance, invention_chance(0.3, 5, 4, 5, 1));

  PilotInventionChance first = score_inventor(pilots[1], split, 0.3);
  // Leaves only the last pilot, whose score equals the one already held, so this shows that a tie
  // also replaces the starting candidate.
  std::span<const InventionPilot> rest(pilots.begin() + 4, pilots.end());
  EXPECT_EQ(best_invention_chance_of_pilots(first, rest, skills, split, 0.3).pilot->name, "Exact twin");
}

TEST_F(InventorChoice, NoQualifyingPilotAndSingleScienceSkill) {
  // "Close" is a single level short, with 2 in skill 11 where 3 is required.
  std::vector<InventionPilot> pilots{{"Blank", {}}, {"Close", {{11, 2}, {12, 2}, {13, 1}}}};
  EXPECT_FALSE(choose_inventor(pilots, skills, split, 0.3));

  std::vector<SkillRequirement> one{{11, 0}};
  InventionSkillSplit one_split = split_invention_skills(one, names);
  auto chosen = choose_inventor(pilots, one, one_split, 0.3);
  ASSERT_TRUE(chosen);  // level 0 asks nothing, even of a pilot without skills
  // Both pilots qualify, and level 2 lifts this one to 0.3 x (1 + 2/30) = 0.32 against 0.3. The
  // second science skill and the encryption skill do not exist here and count as level 0.
  EXPECT_EQ(chosen->pilot->name, "Close");
  EXPECT_EQ(chosen->science_level_1, 2);
  EXPECT_EQ(chosen->science_level_2, 0);
  EXPECT_EQ(chosen->encryption_level, 0);
}

}  // namespace
}  // namespace brelvix::domain
