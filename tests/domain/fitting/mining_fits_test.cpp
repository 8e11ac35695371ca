// What a lost mining ship mined, and which hulls make up each class of mining ship.
#include "domain/fitting/mining_fits.hpp"

#include <gtest/gtest.h>

#include "domain/fitting/fixture_tables.hpp"

namespace brelvix::domain {
namespace {

// The ids are local to these tests. UNGROUPED is left out of the tables on purpose, so looking it
// up finds neither a group nor a name. CITIZEN and FREQUENCY get groups of their own, whose names
// merely contain "Mining Laser".
constexpr int64_t MINER = 1, STRIP_MINER = 2, ICE_HARVESTER = 3, GAS_SCOOP = 4, HARVESTER = 5, MINING_DRONE = 6,
                  ICE_DRONE = 7, VELDSPAR_CRYSTAL = 8, MOON_CRYSTAL = 9, MERCOXIT_CRYSTAL = 10, STEEL_PLATE = 11,
                  CITIZEN = 12, FREQUENCY = 13, UNGROUPED = 99;
// NOT_VENTURE shares group 25 with VENTURE and COMBAT_FRIGATE and differs from VENTURE only in the
// case of its name, so the group number alone cannot tell the three apart.
constexpr int64_t VENTURE = 20, PROSPECT = 21, RETRIEVER = 22, HULK = 23, PORPOISE = 24, ORCA = 25, COMBAT_FRIGATE = 26,
                  NOT_VENTURE = 27;

// Builds the tables on the first call and hands out the same constant object afterwards, so the
// tests share it and none of them can change it for another.
const DogmaTables& tables() {
  static const DogmaTables built = [] {
    DogmaTables t = testing::TablesBuilder()
                        .type(MINER, "Miner I", 54, 7)
                        .type(STRIP_MINER, "Strip Miner I", 464, 7)
                        .type(ICE_HARVESTER, "Ice Harvester I", 464, 7)
                        .type(GAS_SCOOP, "Gas Cloud Scoop I", 737, 7)
                        .type(HARVESTER, "Gas Cloud Harvester I", 4138, 7)
                        .type(MINING_DRONE, "Mining Drone I", 101, 18)
                        .type(ICE_DRONE, "Ice Harvesting Drone I", 101, 18)
                        .type(VELDSPAR_CRYSTAL, "Veldspar Mining Crystal I", 482, 8)
                        .type(MOON_CRYSTAL, "Ubiquitous Moon Ore Mining Crystal I", 482, 8)
                        .type(MERCOXIT_CRYSTAL, "Mercoxit Mining Crystal I", 663, 8)
                        .type(STEEL_PLATE, "200mm Steel Plates I", 329, 7)
                        .type(CITIZEN, "Civilian Miner", 5001, 7)
                        .type(FREQUENCY, "Ice Frequency Laser", 5002, 7)
                        .type(VENTURE, "Venture", 25, 6)
                        .type(NOT_VENTURE, "venture", 25, 6)
                        .type(COMBAT_FRIGATE, "Rifter", 25, 6)
                        .type(PROSPECT, "Prospect", 1283, 6)
                        .type(RETRIEVER, "Retriever", 463, 6)
                        .type(HULK, "Hulk", 543, 6)
                        .type(PORPOISE, "Porpoise", 941, 6)
                        .type(ORCA, "Orca", 883, 6)
                        .build();
    // The type calls above pass group numbers only, so the group names are set here. A type whose
    // group has no entry in this list would be classed without a group name to go by.
    const std::pair<int64_t, const char*> names[] = {
        {54, "Mining Laser"}, {464, "Strip Miner"}, {737, "Gas Cloud Scoops"}, {4138, "Gas Cloud Harvesters"},
        {101, "Mining Drone"}, {482, "Mining Crystal"}, {663, "Mercoxit Mining Crystal"}, {329, "Armor Plate"},
        {5001, "Citizen Mining Laser"}, {5002, "Frequency Mining Laser"}, {25, "Frigate"},
        {1283, "Expedition Frigate"}, {463, "Mining Barge"}, {543, "Exhumer"}, {941, "Industrial Command Ship"},
        {883, "Capital Industrial Ship"}};
    for (auto [group, name] : names) t.group_names[group] = name;
    return t;
  }();
  return built;
}

// Fixes everything but the items: the hull is a Venture in each case, so a difference in the
// result can come only from what was fitted or carried.
ZkillLoss loss_with(std::vector<ZkillItem> items) { return {1, "t", VENTURE, std::move(items), 0, false}; }

TEST(MiningFits, EachItemIsClassedByItsGroupAndName) {
  using C = MiningModuleClass;
  // Several pairs share a group and still differ, so the type's name has to decide: in 464 the
  // Strip Miner is ore and the Ice Harvester ice, in 101 the same holds for the two drones, and in
  // 482 the Veldspar crystal is none while the moon ore crystal is moon_crystal. UNGROUPED gives
  // none instead of failing.
  const std::pair<int64_t, C> cases[] = {
      {MINER, C::ore_module},         {STRIP_MINER, C::ore_module},       {ICE_HARVESTER, C::ice_module},
      {GAS_SCOOP, C::gas_module},     {HARVESTER, C::gas_module},         {MINING_DRONE, C::ore_module},
      {ICE_DRONE, C::ice_module},     {VELDSPAR_CRYSTAL, C::none},        {MOON_CRYSTAL, C::moon_crystal},
      {MERCOXIT_CRYSTAL, C::mercoxit_crystal}, {STEEL_PLATE, C::none},    {CITIZEN, C::ore_module},
      {FREQUENCY, C::ice_module},     {UNGROUPED, C::none},
  };
  for (auto [type, want] : cases) EXPECT_EQ(classify_mining_module(tables(), type), want) << type;
}

TEST(MiningFits, TheKindOfALossFollowsItsModulesAndTheCrystalsCarried) {
  using K = std::optional<MiningKind>;
  struct Case {
    std::vector<ZkillItem> items;
    K want;
    const char* what;
  };
  // Together the cases fix the precedence gas, ice, mercoxit, moon, ore. A module counts when
  // fitted or in the drone bay but not in the cargo, while a crystal counts from the cargo too. A
  // crystal only refines an ore module: with no such module there is no kind at all, even with a
  // crystal in HiSlot0.
  const Case cases[] = {
      {{{"HiSlot0", GAS_SCOOP, 1}, {"HiSlot1", ICE_HARVESTER, 1}}, MiningKind::gas, "gas before ice"},
      {{{"HiSlot0", ICE_HARVESTER, 1}, {"HiSlot1", MINER, 1}}, MiningKind::ice, "ice before ore"},
      {{{"HiSlot0", MINER, 1}, {"Cargo", MERCOXIT_CRYSTAL, 2}, {"Cargo", MOON_CRYSTAL, 1}}, MiningKind::mercoxit,
       "an ore laser with a Mercoxit crystal"},
      {{{"HiSlot0", STRIP_MINER, 1}, {"Cargo", MOON_CRYSTAL, 1}}, MiningKind::moon, "a moon crystal carried"},
      {{{"HiSlot0", STRIP_MINER, 1}, {"Cargo", VELDSPAR_CRYSTAL, 1}}, MiningKind::ore, "an ore crystal"},
      {{{"DroneBay", MINING_DRONE, 5}}, MiningKind::ore, "mining drones alone"},
      {{{"Cargo", MOON_CRYSTAL, 1}, {"HiSlot0", MERCOXIT_CRYSTAL, 1}}, std::nullopt, "crystals alone"},
      {{{"Cargo", MINER, 1}, {"Cargo", GAS_SCOOP, 1}, {"LoSlot0", STEEL_PLATE, 1}}, std::nullopt,
       "lasers in the cargo"},
      {{}, std::nullopt, "nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(loss_mining_kind(tables(), loss_with(c.items)), c.want) << c.what;

  // Four items give two classes: the Miner in the cargo is skipped, the one in HiSlot0 gives
  // ore_module, the carried crystal gives moon_crystal, and the plate has no class to add.
  std::vector<ZkillItem> items = {{"Cargo", MINER, 1}, {"HiSlot0", MINER, 1}, {"Cargo", MOON_CRYSTAL, 1},
                                  {"LoSlot0", STEEL_PLATE, 1}};
  EXPECT_EQ(collect_loss_mining_classes(tables(), items),
            (std::vector<MiningModuleClass>{MiningModuleClass::ore_module, MiningModuleClass::moon_crystal}));
}

TEST(MiningFits, CargoCrystalsAreCrystalsInTheCargoHold) {
  // Both the slot and the type must fit, and the slot text is compared exactly, so "cargo" fails.
  // The Veldspar crystal counts here although classify_mining_module gives it none.
  const std::pair<ZkillItem, bool> cases[] = {
      {{"Cargo", VELDSPAR_CRYSTAL, 1}, true}, {{"Cargo", MOON_CRYSTAL, 4}, true},
      {{"Cargo", MERCOXIT_CRYSTAL, 1}, true}, {{"HiSlot0", MOON_CRYSTAL, 1}, false},
      {{"Cargo", MINER, 1}, false},          {{"cargo", VELDSPAR_CRYSTAL, 1}, false},
  };
  for (const auto& [item, want] : cases) EXPECT_EQ(is_cargo_crystal(tables(), item), want) << item.slot << item.type_id;
}

TEST(MiningFits, ShipClassesByGroupAndTheVentureByName) {
  struct Case {
    std::string_view ship_class;
    std::vector<int64_t> ships;
  };
  // The ships of each case stand in the order of every_ship below, because the found list is
  // compared element by element. Class names match exactly: "All" and the empty text select
  // nothing.
  const Case cases[] = {
      {"all", {VENTURE, PROSPECT, RETRIEVER, HULK, PORPOISE, ORCA}},
      {"frigates", {VENTURE, PROSPECT}},
      {"barges", {RETRIEVER}},
      {"exhumers", {HULK}},
      {"command", {PORPOISE, ORCA}},
      {"All", {}},
      {"", {}},
  };
  // NOT_VENTURE, COMBAT_FRIGATE and MINER belong to no expected list, so a match on the frigate
  // group alone, or on a name without regard to case, would show up as an extra entry.
  const int64_t every_ship[] = {VENTURE, NOT_VENTURE, COMBAT_FRIGATE, PROSPECT, RETRIEVER, HULK, PORPOISE, ORCA, MINER};
  for (const Case& c : cases) {
    std::vector<int64_t> found;
    for (int64_t ship : every_ship) {
      // The name is dereferenced without a check, so any id added to every_ship must also be in
      // tables().
      if (is_mining_ship_of_class(tables(), c.ship_class, ship, *tables().type_name(ship))) found.push_back(ship);
    }
    EXPECT_EQ(found, c.ships) << c.ship_class;
  }
}

TEST(MiningFits, KindsReadAsTheMiningLedgerReadsThem) {
  // Goes from text to kind and back to text for each row. Two rows with the same kind would fail
  // here, since the way back could return only one of their texts.
  for (const MiningKindRow& row : MINING_KINDS) {
    auto kind = mining_kind_from_text(row.value);
    // Must be an ASSERT: the next line dereferences the kind, which is empty when the text is not
    // recognised.
    ASSERT_TRUE(kind) << row.value;
    EXPECT_EQ(mining_kind_row(*kind).value, row.value);
  }
  // The match is exact, so a capital letter or a trailing space is enough to be refused.
  for (std::string_view other : {"", "Ore", "xyz", "ore "}) EXPECT_FALSE(mining_kind_from_text(other)) << other;
}

}  // namespace
}  // namespace brelvix::domain
