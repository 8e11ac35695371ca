// Which faction a Synchronizer belongs to, its ship bonuses with their direction, and the rigs
// that may come out to make room for it.
#include "domain/fitting/synchronizer.hpp"

#include <gtest/gtest.h>

#include "domain/fitting/lab_universe.hpp"

namespace brelvix::domain {
namespace {

using namespace testing::lab;

TEST(SynchronizerFaction, ComesFromTheFirstRigAttributeOnARigOfTheGroup) {
  // Type 1 carries the counters of two factions, and the one with attribute 6317 wins over 6380.
  // Type 4 has a counter attribute but sits in group 782, so the group has to be checked as well.
  DogmaTables tables = testing::TablesBuilder()
                           .type(1, "two counters", 5140, 7, {{6317, 0}, {6380, 0}})
                           .type(2, "no counter", 5140, 7, {{1547, 1}})
                           .type(3, "no attributes", 5140, 7)
                           .type(4, "another group", 782, 7, {{6316, 0}})
                           .type(5, "Domination", 5140, 7, {{6381, 3}})
                           .build();
  struct Case {
    int64_t type;
    const char* want;  // nullptr: no faction
  };
  // Type 99 is not in the tables, so an unknown id must give a null pointer just like a rig
  // without a counter.
  for (Case c : {Case{1, "Caldari Navy"}, {2, nullptr}, {3, nullptr}, {4, nullptr}, {5, "Domination"}, {99, nullptr}}) {
    const SynchronizerFaction* faction = synchronizer_faction(tables, c.type);
    if (!c.want) {
      EXPECT_EQ(faction, nullptr) << c.type;
    } else {
      // Must stop the test on null, since the next line reads through the pointer.
      ASSERT_NE(faction, nullptr) << c.type;
      EXPECT_EQ(faction->name, c.want);
    }
  }
}

TEST(SynchronizerBonuses, HaveADirectionOnlyForAPostPercentOfAKnownAttribute) {
  testing::TablesBuilder b;
  b.attribute(37, 0, true).attribute(552, 0, true).attribute(6317, 0, true);
  for (int64_t id : {9500, 9501, 9502, 9503, 9504, 6529}) b.attribute(id, 0, true);
  using testing::item_modifier;
  // The first modifier adds the counter 6317 to the rig's own 9500; the others carry the rig's
  // attributes to the ship. Operator 6 is the post-percent one, so 9504, which arrives by operator
  // 7 and on the unregistered attribute 9999, has no direction.
  b.effect(1, 0,
           {item_modifier("itemID", 9500, 6317, 2), item_modifier("shipID", 37, 9500, 6),
            item_modifier("shipID", 552, 9500, 6), item_modifier("shipID", 37, 9501, 6),
            item_modifier("shipID", 37, 9502, 6), item_modifier("shipID", 552, 9503, 6),
            item_modifier("shipID", 37, 9504, 7), item_modifier("shipID", 37, 6529, 6),
            item_modifier("shipID", 9999, 9504, 6)});
  // Each fitted module that has 6313 adds its value to the counter 6317 on rigs of group 5140, so
  // two modules of value 1 bring it from 0 to 2.
  b.effect(2, 0, {testing::group_modifier(5140, 6317, 6313, 2)});
  b.type(100, "Hull", 25, 6);
  b.type(200, "Rig", 5140, 7, {{6317, 0}, {9500, 5}, {9501, 0}, {9502, -3}, {9503, -3}, {9504, 4}, {6529, 1}}, {1});
  b.type(300, "Caldari Navy module", 59, 7, {{6313, 1}}, {2});
  DogmaTables tables = b.build();
  tables.attributes[552].high_is_good = false;  // a smaller signature is better

  Fit fit;
  fit.ship_type_id = 100;
  // The order matters for the numbers used below: these three become items 2, 3 and 4 of the
  // DogmaFit, which makes the rig item 4.
  fit.modules = {{300, STATE_ONLINE, {}}, {300, STATE_ONLINE, {}}, {200, STATE_ONLINE, {}}};
  DogmaFit dogma = DogmaFit::build(tables, fit);
  EXPECT_EQ(dogma.eval_attribute(4, 6317), 2);  // two matching modules
  std::vector<SynchronizerBonus> bonuses = list_synchronizer_bonuses(tables, dogma, 4);
  ASSERT_EQ(bonuses.size(), 5u);
  struct Want {
    int64_t attribute;
    double value;
    BonusEffect effect;
    bool scales;
  };
  // 9500 is 5 plus the counter's 2, so 7, and it alone scales because only it is fed by the
  // counter. The same -3 is bad on attribute 37 but good on 552, where less is better. A value of
  // 0 is neutral. 9500 reaches two ship attributes but is listed once, and 6529 is not listed at
  // all, which leaves five.
  const Want want[] = {{9500, 7, BonusEffect::Good, true},       {9501, 0, BonusEffect::Neutral, false},
                       {9502, -3, BonusEffect::Bad, false},      {9503, -3, BonusEffect::Good, false},
                       {9504, 4, BonusEffect::Neutral, false}};
  for (size_t i = 0; i < bonuses.size(); ++i) {
    EXPECT_EQ(bonuses[i].attribute, want[i].attribute) << i;
    EXPECT_EQ(bonuses[i].value, want[i].value) << i;
    EXPECT_EQ(bonuses[i].effect, want[i].effect) << i;
    EXPECT_EQ(bonuses[i].scales, want[i].scales) << i;
  }
  EXPECT_TRUE(list_synchronizer_bonuses(tables, dogma, 2).empty());  // a module, not a Synchronizer
}

TEST(RigRemovalSets, LeaveAFreeSlotAndKeepAFittedSynchronizerOut) {
  DogmaTables tables = lab_universe();
  using Sets = std::vector<std::vector<size_t>>;
  // Five modules that are not rigs fill indices 0 to 4, so the rigs added by with() start at 5.
  // The sets hold indices into the fit's whole module list, not rig numbers.
  const std::vector<int64_t> front{GYROSTABILIZER, GYROSTABILIZER, GYROSTABILIZER, AFTERBURNER, AUTOCANNON};
  auto with = [&](std::vector<int64_t> rigs) {
    std::vector<int64_t> modules = front;
    modules.insert(modules.end(), rigs.begin(), rigs.end());
    return rifter_fit(modules);
  };
  struct Case {
    const char* name;
    Fit fit;
    uint64_t slots;
    Sets want;
  };
  // Sets are ordered by size and then by index. With three rigs in three slots the empty set is
  // missing, as nothing would be free; with two rigs it is allowed. A fitted Synchronizer has to
  // come out, so 6 is in each of that case's sets. With no slots no removal can help, and the list
  // is empty.
  const Case cases[] = {
      {"three rigs", with({BURST_AERATOR, DAMPENING_RIG, HUNGRY_RIG}), 3,
       {{5}, {6}, {7}, {5, 6}, {5, 7}, {6, 7}, {5, 6, 7}}},
      {"a Synchronizer at 6", with({BURST_AERATOR, CALDARI_SYNC_S, HUNGRY_RIG}), 3, {{6}, {5, 6}, {6, 7}, {5, 6, 7}}},
      {"two rigs, three slots", with({BURST_AERATOR, DAMPENING_RIG}), 3, {{}, {5}, {6}, {5, 6}}},
      {"no rigs, one slot", with({}), 1, {{}}},
      {"no rigs, two slots", with({}), 2, {{}}},
      {"no rigs, no slots", with({}), 0, {}},
      {"three rigs, no slots", with({BURST_AERATOR, DAMPENING_RIG, HUNGRY_RIG}), 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(list_rig_removal_sets(tables, c.fit, c.slots), c.want) << c.name;

  // Only the first eight rigs can ever come out.
  Fit many = rifter_fit(std::vector<int64_t>(10, BURST_AERATOR));
  // Ten rigs in eleven slots leave one free, so the empty set counts as well, and the eight
  // removable rigs give 2^8 = 256 subsets. Rigs 8 and 9 appear in none of them.
  Sets sets = list_rig_removal_sets(tables, many, 11);
  EXPECT_EQ(sets.size(), 256u);
  EXPECT_EQ(sets.front(), std::vector<size_t>{});
  EXPECT_EQ(sets.back(), (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(SelectItemsByMask, ReadsBitsByPositionModulo64) {
  std::vector<size_t> items(70);
  for (size_t i = 0; i < items.size(); ++i) items[i] = 100 + i;
  // Bit 1 is set, and it stands for position 1 and also for 65, since 65 mod 64 = 1. That selects
  // 100 + 1 and 100 + 65.
  EXPECT_EQ(select_items_by_mask(0b10, items, 0, 70), (std::vector<size_t>{101, 165}));
  // The end is exclusive: positions 2 to 64 are looked at, which leaves out both 1 and 65.
  // Position 64 reads bit 0, which is clear.
  EXPECT_EQ(select_items_by_mask(0b10, items, 2, 65), std::vector<size_t>{});
  EXPECT_EQ(select_items_by_mask(0b101, items, 0, 3), (std::vector<size_t>{100, 102}));
}

}  // namespace
}  // namespace brelvix::domain
