/*
 * Checks how a ship fit's attributes are worked out from the modifiers of its modules, charges,
 * implants, skills and drones. Each test builds small tables with TablesBuilder, describes a Fit,
 * passes both to DogmaFit::build and reads values with eval_attribute. The items are addressed by
 * position: the character first, then the ship, and after it the modules in the order of the fit,
 * so a change to a fit can shift the numbers used in the checks. The last test covers
 * AttributeMemo alone.
 */
#include <gtest/gtest.h>

#include "domain/fitting/dogma_fit.hpp"
#include "domain/fitting/fixture_tables.hpp"

namespace brelvix::domain {
namespace {

using testing::group_modifier;
using testing::item_modifier;
using testing::owner_modifier;
using testing::skill_modifier;
using testing::TablesBuilder;

// This is the ship's type id in the tables. eval_attribute wants an item's position instead, which
// is SHIP_ITEM for the ship.
constexpr int64_t SHIP = 100;
constexpr int64_t PENALISED = 1000, STACKABLE = 1001, FACTOR = 2000, PLAIN = 3000, OTHER = 3001;
constexpr int64_t MODULE_CATEGORY = 7, IMPLANT_CATEGORY = 20;

// One source type per factor: a module (or implant) whose passive effect applies `operation`
// with its FACTOR attribute to the ship's PENALISED and STACKABLE attributes.
DogmaTables stacking_tables(int64_t category, std::initializer_list<double> factors, int64_t operation = 4) {
  TablesBuilder builder;
  // PENALISED and STACKABLE differ only in the last flag, so any difference between their results
  // comes from the stacking penalty.
  builder.attribute(PENALISED, 0, false).attribute(STACKABLE, 0, true).attribute(FACTOR, 0, true);
  builder.type(SHIP, "Ship", 25, 6, {{PENALISED, 100}, {STACKABLE, 100}});
  builder.effect(1, 0,
                 {item_modifier("shipID", PENALISED, FACTOR, operation),
                  item_modifier("shipID", STACKABLE, FACTOR, operation)});
  // The ids count up from 200 in the order of the factors, and fit_with_sources relies on that to
  // name the same types.
  int64_t id = 200;
  for (double factor : factors) builder.type(id++, "Source", 60, category, {{FACTOR, factor}}, {1});
  return builder.build();
}

// The count must not be above the number of factors given to stacking_tables, because the ids past
// it have no type there.
Fit fit_with_sources(size_t count, bool as_implants) {
  Fit fit{SHIP, {}, {}, {}, {}};
  for (size_t i = 0; i < count; ++i) {
    if (as_implants) fit.implants.push_back(200 + static_cast<int64_t>(i));
    else fit.modules.push_back({200 + static_cast<int64_t>(i), STATE_ONLINE, std::nullopt});
  }
  return fit;
}

struct StackingCase {
  const char* name;
  int64_t category;
  // The list only refers to its values. They live as long as the table of cases it is initialised
  // in, so a copy of a case must not outlive that table.
  std::initializer_list<double> factors;
  int64_t operation;
  double penalised;
  double stackable;
};

TEST(DogmaStacking, WeakensEachFurtherModuleOfOneSignOnly) {
  // Among modules the strongest change of a sign counts in full and the next ones by falling
  // weights, whatever their order in the fit: of 1.10, 1.20 and 1.15, 1.20 is whole, 0.15 is
  // weighted by 0.869 and 0.10 by 0.571. Implants escape this, so they reach 1.1 * 1.2 * 1.15 =
  // 1.518. A bonus and a malus don't weaken each other. A percentage of 20 acts as 1.2 and a
  // division by 0.8 as 1.25, before weighting; a division by zero changes nothing.
  const StackingCase cases[] = {
      {"three module bonuses",
       MODULE_CATEGORY,
       {1.10, 1.20, 1.15},
       4,
       100 * 1.20 * (1 + 0.15 * 0.8691199808003975) * (1 + 0.10 * 0.5705831435105602),
       151.8},
      {"three implant bonuses", IMPLANT_CATEGORY, {1.10, 1.20, 1.15}, 4, 151.8, 151.8},
      {"two maluses", MODULE_CATEGORY, {0.9, 0.8}, 4, 100 * 0.8 * (1 + (0.9 - 1) * 0.8691199808003975), 72},
      {"a bonus and a malus", MODULE_CATEGORY, {1.1, 0.9}, 4, 99, 99},
      {"percent bonuses", MODULE_CATEGORY, {10, 20}, 6, 100 * 1.2 * (1 + 0.1 * 0.8691199808003975), 132},
      {"divisions", MODULE_CATEGORY, {0.5, 0.8}, 5, 100 * 2 * (1 + 0.25 * 0.8691199808003975), 250},
      {"division by zero", MODULE_CATEGORY, {0.0}, 5, 100, 100},
  };
  for (const auto& c : cases) {
    auto tables = stacking_tables(c.category, c.factors, c.operation);
    auto fit = fit_with_sources(c.factors.size(), c.category == IMPLANT_CATEGORY);
    auto dogma = DogmaFit::build(tables, fit);
    EXPECT_NEAR(dogma.eval_attribute(SHIP_ITEM, PENALISED), c.penalised, 1e-9) << c.name;
    EXPECT_NEAR(dogma.eval_attribute(SHIP_ITEM, STACKABLE), c.stackable, 1e-9) << c.name;
  }
  // These totals are written as plain figures, so they also check the weights used in the formulas
  // above.
  auto tables = stacking_tables(MODULE_CATEGORY, {1.10, 1.20, 1.15});
  EXPECT_NEAR(DogmaFit::build(tables, fit_with_sources(3, false)).eval_attribute(SHIP_ITEM, PENALISED),
              143.38, 0.005);
  tables = stacking_tables(MODULE_CATEGORY, {0.9, 0.8});
  EXPECT_NEAR(DogmaFit::build(tables, fit_with_sources(2, false)).eval_attribute(SHIP_ITEM, PENALISED), 73.05,
              0.005);
}

TEST(DogmaOperations, RunInTheGameOrderWithAssignmentsFirstAndLast) {
  // Sources in item order: add 10, multiply by 2, assign 50 before (-1), then the later assign
  // of 40 wins over the earlier one of 30.
  TablesBuilder builder;
  builder.attribute(PLAIN, 0, true).attribute(FACTOR, 0, true);
  builder.type(SHIP, "Ship", 25, 6, {{PLAIN, 1}});
  // Effect ids are 10 plus the operation: 12 adds, 10 multiplies, 9 assigns before and 17 assigns
  // after.
  for (int64_t op : {2, 0, -1, 7}) builder.effect(10 + op, 0, {item_modifier("shipID", PLAIN, FACTOR, op)});
  builder.type(201, "Add", 60, 7, {{FACTOR, 10}}, {12});
  builder.type(202, "Mul", 60, 7, {{FACTOR, 2}}, {10});
  builder.type(203, "Preassign", 60, 7, {{FACTOR, 50}}, {9});
  auto tables = builder.build();
  Fit fit{SHIP, {{201, 1, {}}, {202, 1, {}}, {203, 1, {}}}, {}, {}, {}};
  // (50 * 2) + 10: the pre-assignment replaces the base before the multiplication.
  EXPECT_DOUBLE_EQ(DogmaFit::build(tables, fit).eval_attribute(SHIP_ITEM, PLAIN), 110);

  // The new tables reuse type ids 201 to 203, so the same fit serves for both halves of the test.
  builder = TablesBuilder();
  builder.attribute(PLAIN, 0, true).attribute(FACTOR, 0, true);
  builder.type(SHIP, "Ship", 25, 6, {{PLAIN, 1}});
  builder.effect(17, 0, {item_modifier("shipID", PLAIN, FACTOR, 7)});
  builder.effect(12, 0, {item_modifier("shipID", PLAIN, FACTOR, 2)});
  builder.type(201, "Assign 30", 60, 7, {{FACTOR, 30}}, {17});
  builder.type(202, "Assign 40", 60, 7, {{FACTOR, 40}}, {17});
  builder.type(203, "Add", 60, 7, {{FACTOR, 1000}}, {12});
  tables = builder.build();
  // The final assignment also throws away the 1000 added before it.
  EXPECT_DOUBLE_EQ(DogmaFit::build(tables, fit).eval_attribute(SHIP_ITEM, PLAIN), 40);
}

TEST(DogmaBaseValue, FallsBackToTheDefaultThenZeroAndSkillsReadTheLevel) {
  TablesBuilder builder;
  builder.attribute(PLAIN, 7, true).attribute(FACTOR, 0, true).attribute(280, 0, true);
  builder.type(SHIP, "Ship", 25, 6, {{OTHER, 3}});
  // This would add 1 to the level if levels could be modified, making 5 of the trained 4.
  builder.effect(1, 0, {item_modifier("itemID", 280, FACTOR, 2)});
  builder.type(3300, "Gunnery", 255, 16, {{FACTOR, 1}, {280, 1}}, {1});
  builder.type(3301, "Untrained", 255, 16, {{280, 2}});
  auto tables = builder.build();
  Fit fit{SHIP, {}, {}, {}, {{3300, 4}, {3301, 0}}};
  auto dogma = DogmaFit::build(tables, fit);
  // OTHER was never declared as an attribute, yet the value listed on the type is used. PLAIN
  // isn't on the type and gives its default of 7, and an id known nowhere gives 0.
  EXPECT_EQ(dogma.eval_attribute(SHIP_ITEM, OTHER), 3);
  EXPECT_EQ(dogma.eval_attribute(SHIP_ITEM, PLAIN), 7);
  EXPECT_EQ(dogma.eval_attribute(SHIP_ITEM, 999999), 0);
  // Skills sit after the ship in id order; the level ignores the modifier aimed at it.
  EXPECT_EQ(dogma.items()[2].type_id, 3300);
  EXPECT_EQ(dogma.eval_attribute(2, 280), 4);
  // The trained level wins over the 2 that the type lists, even when it is 0.
  EXPECT_EQ(dogma.eval_attribute(3, 280), 0);
}

TEST(DogmaCycles, CutTheInnerReadAtTheBaseValue) {
  TablesBuilder builder;
  builder.attribute(PLAIN, 0, true).attribute(OTHER, 0, true);
  builder.type(SHIP, "Ship", 25, 6);
  builder.effect(1, 0, {item_modifier("itemID", PLAIN, PLAIN, 2)});
  builder.effect(2, 0, {item_modifier("itemID", PLAIN, OTHER, 2), item_modifier("itemID", OTHER, PLAIN, 2)});
  builder.type(201, "Self", 60, 7, {{PLAIN, 5}}, {1});
  builder.type(202, "Pair", 60, 7, {{PLAIN, 5}, {OTHER, 3}}, {2});
  auto tables = builder.build();
  Fit fit{SHIP, {{201, 1, {}}, {202, 1, {}}}, {}, {}, {}};
  auto dogma = DogmaFit::build(tables, fit);
  // The attribute adds itself: the outer read starts at 5 and the inner one stops at the base, so
  // 5 + 5 = 10.
  EXPECT_EQ(dogma.eval_attribute(2, PLAIN), 10);
  // PLAIN = 5 + OTHER, OTHER = 3 + PLAIN read at its base 5 inside the cycle.
  EXPECT_EQ(dogma.eval_attribute(3, PLAIN), 13);
  // This is 3 plus PLAIN's base of 5, the value OTHER had inside the read of PLAIN. The same rule
  // begun at OTHER would give 3 + (5 + 3) = 11, so swapping these two reads could change the
  // results.
  EXPECT_EQ(dogma.eval_attribute(3, OTHER), 8);
}

TEST(DogmaEffects, ApplyByTheItemsState) {
  // One module type with an effect of each category adding 1, 10, 100, 1000 and 10000.
  TablesBuilder builder;
  builder.attribute(PLAIN, 0, true);
  builder.type(SHIP, "Ship", 25, 6);
  // Each category adds its own power of ten, so the digits of the sum show which effects applied.
  // In this order, categories 0, 4, 1 and 5 join one by one as the state rises from 0 to 3. The
  // last one, category 2, never applies, so 10000 is in no expected sum.
  const int64_t categories[] = {0, 4, 1, 5, 2};
  std::initializer_list<int64_t> effects = {20, 21, 22, 23, 24};
  for (int k = 0; k < 5; ++k) {
    builder.attribute(4000 + k, 0, true);
    builder.effect(20 + k, categories[k], {item_modifier("shipID", PLAIN, 4000 + k, 2)});
  }
  builder.type(201, "Module", 60, 7, {{4000, 1}, {4001, 10}, {4002, 100}, {4003, 1000}, {4004, 10000}},
               effects);
  builder.type(202, "Charge", 83, 8, {{4000, 1}, {4001, 10}, {4002, 100}, {4003, 1000}, {4004, 10000}},
               effects);
  builder.type(300, "Drone", 100, 18, {{4000, 1}, {4001, 10}, {4002, 100}, {4003, 1000}, {4004, 10000}},
               effects);
  auto tables = builder.build();
  const std::pair<uint8_t, double> module_cases[] = {{0, 1}, {1, 11}, {2, 111}, {3, 1111}};
  for (auto [state, want] : module_cases) {
    Fit fit{SHIP, {{201, state, {}}}, {}, {}, {}};
    EXPECT_EQ(DogmaFit::build(tables, fit).eval_attribute(SHIP_ITEM, PLAIN), want) << int(state);
  }
  // A charge takes its module's state: the same effects count twice.
  for (auto [state, want] : module_cases) {
    Fit fit{SHIP, {{201, state, 202}}, {}, {}, {}};
    EXPECT_EQ(DogmaFit::build(tables, fit).eval_attribute(SHIP_ITEM, PLAIN), 2 * want) << int(state);
  }
  // A drone in space but not active behaves like a module in state 1, and an active one like state
  // 2.
  for (auto [active, want] : {std::pair{false, 11.0}, std::pair{true, 111.0}}) {
    Fit fit{SHIP, {}, {}, {{300, active}}, {}};
    EXPECT_EQ(DogmaFit::build(tables, fit).eval_attribute(SHIP_ITEM, PLAIN), want) << active;
  }
}

TEST(DogmaTargets, FollowTheModifierKindAndItsFilter) {
  constexpr int64_t SKILL = 3300, OTHER_SKILL = 3301, GUN_GROUP = 55;
  TablesBuilder builder;
  // PLAIN starts at 1 and the sources multiply it by different primes, so the factors of a result
  // tell which modifiers reached the item.
  builder.attribute(PLAIN, 1, true).attribute(FACTOR, 0, true).attribute(182, 0, true);
  builder.type(SHIP, "Ship", 25, 6);
  // The two modifiers without a group or skill to filter by must reach nothing; otherwise the
  // other gun would not stay at 1.
  builder.effect(1, 0,
                 {group_modifier(GUN_GROUP, PLAIN, FACTOR, 0),
                  {"shipID", "LocationGroupModifier", PLAIN, FACTOR, 0, std::nullopt, std::nullopt},
                  {"shipID", "LocationRequiredSkillModifier", PLAIN, FACTOR, 0, std::nullopt, std::nullopt}});
  // Here -1 stands for the skill that carries the effect, so both modifiers go to items whose
  // attribute 182 names SKILL.
  builder.effect(2, 0, {skill_modifier(-1, PLAIN, FACTOR, 0), owner_modifier(-1, PLAIN, FACTOR, 0)});
  // otherID links a module and its charge both ways: the gun takes the ammo's 5 and the ammo the
  // gun's 3.
  builder.effect(3, 0, {item_modifier("otherID", PLAIN, FACTOR, 0)});
  builder.type(201, "Gun", GUN_GROUP, 7, {{182, SKILL}, {FACTOR, 3}}, {3});
  builder.type(202, "Ammo", 83, 8, {{182, SKILL}, {FACTOR, 5}}, {3});
  builder.type(203, "Other gun", 56, 7, {{182, OTHER_SKILL}, {FACTOR, 7}}, {3});
  builder.type(204, "Group bonus", 60, 7, {{FACTOR, 2}}, {1});
  builder.type(300, "Drone", 100, 18, {{182, SKILL}});
  builder.type(SKILL, "Skill", 255, 16, {{FACTOR, 11}}, {2});
  auto tables = builder.build();
  Fit fit{SHIP, {{201, 1, 202}, {203, 1, {}}, {204, 1, {}}}, {}, {{300, true}}, {{SKILL, 5}}};
  auto dogma = DogmaFit::build(tables, fit);
  // Items: character, ship, gun 2, other gun 3, group bonus 4, ammo 5, skill 6, drone 7.
  ASSERT_EQ(dogma.items()[5].kind, ItemKind::charge);
  EXPECT_EQ(dogma.items()[5].module_item, 2u);
  EXPECT_TRUE(dogma.item_requires_skill(5, SKILL));
  EXPECT_FALSE(dogma.item_requires_skill(3, SKILL));
  EXPECT_EQ(dogma.eval_attribute(2, PLAIN), 2 * 11 * 5);   // group, skill, its charge's otherID
  EXPECT_EQ(dogma.eval_attribute(5, PLAIN), 11 * 11 * 3);  // location and owner skill, its gun
  EXPECT_EQ(dogma.eval_attribute(3, PLAIN), 1);            // no charge for otherID, other group and skill
  EXPECT_EQ(dogma.eval_attribute(7, PLAIN), 11);           // the owner modifier reaches drones
}

// A set implant strengthens the secondary effect (548) of every implant the pilot carries, its
// own included, by its set multiplier (838), as the data's character-anchored group modifier on
// implants says; each secondary effect then lifts the shield booster's amount (68) by 548 %.
TEST(DogmaTargets, CharacterLocationModifiersReachTheImplants) {
  constexpr int64_t SHIELD_OPERATION = 3416, BOOSTER = 400, ALPHA = 20121, BETA = 20157, IMPLANT_GROUP = 300;
  TablesBuilder builder;
  builder.attribute(68, 0, true).attribute(548, 0, true).attribute(838, 0, true).attribute(182, 0, true);
  builder.type(SHIP, "Ship", 25, 6);
  // Anchored to the character and filtered by group, this multiplies attribute 548 of the implants
  // by 838.
  builder.effect(1397, 0, {{"charID", "LocationGroupModifier", 548, 838, 4, IMPLANT_GROUP, std::nullopt}});
  builder.effect(4, 0, {skill_modifier(SHIELD_OPERATION, 68, 548, 6)});
  builder.type(BOOSTER, "Small Shield Booster II", 40, 7, {{68, 100}, {182, SHIELD_OPERATION}});
  builder.type(ALPHA, "High-grade Crystal Alpha", IMPLANT_GROUP, IMPLANT_CATEGORY, {{548, 3}, {838, 1.15}},
               {1397, 4});
  builder.type(BETA, "High-grade Crystal Beta", IMPLANT_GROUP, IMPLANT_CATEGORY, {{548, 3}, {838, 1.15}},
               {1397, 4});
  auto tables = builder.build();
  struct Case {
    const char* name;
    std::vector<int64_t> implants;
    double boost;
  };
  const Case cases[] = {
      {"two of the set", {ALPHA, BETA}, 100 * (1 + 3 * 1.15 * 1.15 / 100) * (1 + 3 * 1.15 * 1.15 / 100)},
      {"one alone", {ALPHA}, 100 * (1 + 3 * 1.15 / 100)},
  };
  for (const auto& c : cases) {
    Fit fit{SHIP, {{BOOSTER, STATE_ACTIVE, {}}}, c.implants, {}, {}};
    EXPECT_NEAR(DogmaFit::build(tables, fit).eval_attribute(2, 68), c.boost, 1e-9) << c.name;
  }
}

TEST(AttributeMemo, KeepsEveryValueAcrossGrowth) {
  AttributeMemo memo;
  // The 5000 entries are meant to make the memo grow many times. Attribute ids in steps of 7 leave
  // gaps between the keys.
  for (uint32_t item = 0; item < 100; ++item) {
    for (int64_t attribute = 0; attribute < 50; ++attribute) memo.insert({item, attribute * 7}, item + attribute);
  }
  for (uint32_t item = 0; item < 100; ++item) {
    for (int64_t attribute = 0; attribute < 50; ++attribute) {
      // Values are looked up only after the last insert, so the test doesn't ask for a pointer to
      // stay valid while the memo grows.
      const double* value = memo.find({item, attribute * 7});
      ASSERT_TRUE(value);
      EXPECT_EQ(*value, item + attribute);
    }
  }
  // Both keys are near misses: an attribute between two stored ones, and the first item past the
  // last.
  EXPECT_FALSE(memo.find({0, 1}));
  EXPECT_FALSE(memo.find({100, 0}));
}

}  // namespace
}  // namespace brelvix::domain
