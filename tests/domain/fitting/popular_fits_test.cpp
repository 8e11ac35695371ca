// Grouping a hull's losses by their fitted modules.
#include "domain/fitting/popular_fits.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "fitted_items.hpp"

namespace brelvix::domain {
namespace {

constexpr int64_t OTHER_GUN = 2881, OTHER_AMMO = 21898, PLATE = 1999;

ZkillLoss loss(int64_t id, std::string time, double value, std::vector<ZkillItem> items) {
  return {id, std::move(time), 587, std::move(items), value, false};
}

// Three equal guns in neighbouring slots from first on, with ammo in the cargo and one plate.
// Changing first or ammo must leave the fit's key the same; changing a type id in a fitted slot
// must not.
std::vector<ZkillItem> guns_at(int first, int64_t ammo) {
  std::vector<ZkillItem> items;
  for (int slot = first; slot < first + 3; ++slot) items.push_back({fmt::format("HiSlot{}", slot), GUN, 1});
  items.push_back({"Cargo", ammo, 300});
  items.push_back({"LoSlot0", PLATE, 1});
  return items;
}

TEST(PopularFitKey, ModulesPerKindOfSlotInByteOrder) {
  ZkillLoss fitted = loss(1, "t", 0, guns_at(3, AMMO));
  // The guns sit in HiSlot3 to HiSlot5 and this module in MedSlot2, yet the key carries no slot
  // numbers. The cargo and the drones leave no trace in it either.
  fitted.items.push_back({"MedSlot2", 438, 1});
  fitted.items.push_back({"DroneBay", DRONE, 5});
  EXPECT_EQ(popular_fit_key(fitted), "HiSlot:2873,2873,2873|LoSlot:1999|MedSlot:438");
}

TEST(GroupPopularFits, SlotsAmmoAndDronesNeverSplitAGroupButAModuleDoes) {
  std::vector<ZkillItem> with_drones = guns_at(3, OTHER_AMMO);
  with_drones.push_back({"DroneBay", DRONE, 2});
  std::vector<ZkillItem> other = guns_at(0, AMMO);
  other[0].type_id = OTHER_GUN;
  // Losses 5 and 4 differ in slots, ammo and drones but share a key. Loss 3 swaps one gun and so
  // stands alone, and loss 2 has only cargo and drones, which gives it no modules to group by.
  std::vector<ZkillLoss> losses = {
      loss(5, "2026-12-05T00:00:00Z", 10e6, guns_at(0, AMMO)),
      loss(4, "2026-12-04T00:00:00Z", 30e6, with_drones),
      loss(3, "2026-12-06T00:00:00Z", 1e6, other),
      loss(2, "2026-12-01T00:00:00Z", 1e6, {{"Cargo", AMMO, 1}, {"DroneBay", DRONE, 5}}),
  };
  auto fits = group_popular_fits(losses);
  ASSERT_EQ(fits.size(), 2u) << "the loss with nothing fitted is left out";
  EXPECT_EQ(fits[0].count, 2u);
  // With two values the median is their mean: (10e6 + 30e6) / 2 = 20e6.
  EXPECT_EQ(fits[0].median_value, 20e6);
  EXPECT_EQ(fits[0].example.killmail_id, 4) << "the older loss that shows its drones";
  // Loss 3 is the newest of all, yet its group comes second: the count is compared before the
  // date.
  EXPECT_EQ(fits[1].count, 1u);
  EXPECT_EQ(fits[1].example.killmail_id, 3);
}

TEST(GroupPopularFits, EqualCountsPutTheNewerExampleFirst) {
  std::vector<ZkillItem> other = guns_at(0, AMMO);
  other[0].type_id = OTHER_GUN;
  // The older loss is passed first, so keeping the input order would fail; the time has to break
  // the tie.
  auto fits = group_popular_fits(std::vector<ZkillLoss>{loss(1, "2026-12-01T00:00:00Z", 1, guns_at(0, AMMO)),
                                                        loss(2, "2026-12-02T00:00:00Z", 1, other)});
  ASSERT_EQ(fits.size(), 2u);
  EXPECT_EQ(fits[0].example.killmail_id, 2);
}

TEST(SummarisePopularFit, TheMedianOfTheGroupsValues) {
  struct Case {
    std::vector<double> values;
    double median;
  };
  // The first case is unsorted: 9, 1, 5 million sort to 1, 5, 9 with 5 in the middle. An even
  // count averages the middle two, and a single value is its own median.
  const Case cases[] = {{{9e6, 1e6, 5e6}, 5e6}, {{10e6, 30e6}, 20e6}, {{7}, 7}};
  for (const Case& c : cases) {
    std::vector<ZkillLoss> losses;
    for (double value : c.values) losses.push_back(loss(1, "t", value, guns_at(0, AMMO)));
    EXPECT_EQ(summarise_popular_fit(losses).median_value, c.median);
  }
}

}  // namespace
}  // namespace brelvix::domain
