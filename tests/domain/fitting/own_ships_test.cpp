// A pilot's assembled ships out of its asset list.
#include "domain/fitting/own_ships.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "domain/fitting/fixture_tables.hpp"
#include "fitted_items.hpp"

namespace brelvix::domain {
namespace {

constexpr int64_t STATION = 60003760, RIFTER = 587, CARRIER = 23757, BOX = 17366;

// Only the Rifter and the Archon have category 6, the ships. The container has category 2, so it
// can hold a ship without being listed as one.
DogmaTables asset_tables() {
  testing::TablesBuilder b;
  b.type(RIFTER, "Rifter", 25, 6).type(CARRIER, "Archon", 547, 6).type(GUN, "Gun", 55, 7);
  b.type(AMMO, "EMP S", 83, 8).type(DRONE, "Warrior II", 100, 18).type(BOX, "Station Container", 448, 2);
  return b.build();
}

// The defaults describe a single assembled item; stacks and packaged ships pass false. The
// location is either a station or the item id of another asset, which is how the tests nest
// things.
EsiAsset asset(int64_t item, int64_t type, int64_t location, std::string flag, bool assembled = true, int64_t quantity = 1) {
  return {item, type, location, "item", quantity, false, std::move(flag), assembled};
}

TEST(ListAssembledShips, ShipsWithTheirHoldsWhereverTheySit) {
  // Item 5 comes last in the input to show that the result is sorted. Item 16 sits in ship 10
  // under a flag that is no slot or hold, and item 40 is a ship that is not assembled.
  std::vector<EsiAsset> assets = {
      asset(10, RIFTER, STATION, "Hangar"),
      asset(11, GUN, 10, "HiSlot0"),
      asset(12, AMMO, 10, "HiSlot0", false, 100),
      asset(13, AMMO, 10, "Cargo", false, 500),
      asset(14, DRONE, 10, "DroneBay", false, 3),
      asset(15, GUN, 10, "HiSlotX"),
      asset(16, GUN, 10, "Hangar"),
      asset(20, BOX, STATION, "Hangar"),
      asset(21, RIFTER, 20, "Unlocked"),  // in a container in the station
      asset(22, DRONE, 21, "DroneBay", false, 5),
      asset(30, CARRIER, STATION, "Hangar"),
      asset(31, RIFTER, 30, "ShipHangar"),
      asset(40, RIFTER, STATION, "Hangar", false),  // packaged
      asset(5, RIFTER, STATION, "Hangar"),
  };
  auto ships = list_assembled_ships(assets, asset_tables());
  ASSERT_EQ(ships.size(), 5u);
  std::vector<int64_t> order;
  for (const AssembledShip& ship : ships) order.push_back(ship.item_id);
  // The four Rifters (type 587) come before the Archon (type 23757), with item ids rising among
  // them. Sorting by item id alone would put 30 before 31.
  EXPECT_EQ(order, (std::vector<int64_t>{5, 10, 21, 31, 30}));
  const AssembledShip& fitted = ships[1];
  EXPECT_EQ(fitted.location_id, STATION);
  // The 100 rounds loaded in HiSlot0 turn into cargo and stay apart from the 500 already there
  // instead of merging into 600. The gun flagged "Hangar" is gone, while the unknown slot
  // "HiSlotX" is kept.
  std::vector<ShipItem> items = {{"Cargo", AMMO, 100}, {"Cargo", AMMO, 500}, {"DroneBay", DRONE, 3},
                                 {"HiSlot0", GUN, 1}, {"HiSlotX", GUN, 1}};
  EXPECT_EQ(fitted.items, items);
  EXPECT_EQ(ships[2].location_id, STATION) << "the container's station";
  EXPECT_EQ(ships[2].items, (std::vector<ShipItem>{{"DroneBay", DRONE, 5}}));
  EXPECT_EQ(ships[3].location_id, STATION) << "where the carrier is";

  EXPECT_EQ(ship_items_to_esi_json(ships[2].items),
            nlohmann::json::parse(R"([{"flag":"DroneBay","type_id":2488,"quantity":5}])"));
}

TEST(ListAssembledShips, AChainLongerThanTenStopsAfterTenMoves) {
  // Twelve boxes, each inside the next: 100 in 101, up to 111 in 112. The ship starts in 100, and
  // ten moves lead to 110, so the search ends there although the chain goes on. The limit also
  // bounds the walk should locations ever form a loop.
  std::vector<EsiAsset> assets;
  for (int64_t box = 100; box < 112; ++box) assets.push_back(asset(box, BOX, box + 1, "Unlocked"));
  assets.push_back(asset(1, RIFTER, 100, "Unlocked"));
  auto ships = list_assembled_ships(assets, asset_tables());
  ASSERT_EQ(ships.size(), 1u);
  EXPECT_EQ(ships[0].location_id, 110);
}

}  // namespace
}  // namespace brelvix::domain
