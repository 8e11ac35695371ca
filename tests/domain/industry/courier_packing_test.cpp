/*
 * Checks how items are split into courier contracts that respect a volume limit and a collateral
 * limit. Each expected contract is written as a short text, so a table row shows both the split
 * and the packing order.
 */
#include "domain/industry/courier_packing.hpp"

#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

// "type×count …" per contract.
std::vector<std::string> contents(const std::vector<CourierLoad>& loads) {
  std::vector<std::string> shown;
  for (const CourierLoad& load : loads) {
    std::string text;
    for (const HaulLine& line : load.items) {
      text += (text.empty() ? "" : " ") + std::to_string(line.type_id) + "x" + std::to_string(line.count);
    }
    shown.push_back(text);
  }
  return shown;
}

// A line holds type, count, volume per unit and value per unit. In the first case type 1 is worth
// 100 per m3 against 50, so its ten units go first and fill 60 m3; four units of type 2 fill the
// other 40 and the fifth opens a new contract. A unit that breaks a limit by itself still ships,
// one to a contract.
TEST(CourierPacking, TheDensestItemsGoFirstWithinVolumeAndCollateral) {
  struct Case {
    const char* what;
    std::vector<HaulLine> lines;
    double load;
    double cap;
    std::vector<std::string> contracts;
  };
  constexpr double BIG = 1e12;
  const Case cases[] = {
      {"volume splits the second item", {{2, 5, 10, 500}, {1, 10, 6, 600}}, 100, BIG, {"1x10 2x4", "2x1"}},
      {"collateral splits", {{1, 10, 1, 100}}, 1000, 350, {"1x3", "1x3", "1x3", "1x1"}},
      {"worth more than the cap travels alone", {{1, 3, 1, 500}}, 1000, 100, {"1x1", "1x1", "1x1"}},
      {"bigger than a contract travels alone", {{1, 2, 150, 1}}, 100, BIG, {"1x1", "1x1"}},
      {"no volume and no value is never limited", {{1, 1000000, 0, 0}}, 1, 1, {"1x1000000"}},
      {"nothing to pack", {{1, 0, 1, 1}, {2, -4, 1, 1}}, 100, BIG, {}},
      {"equal densities keep their order", {{7, 1, 1, 5}, {3, 1, 2, 10}}, 100, BIG, {"7x1 3x1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(contents(pack_courier_contracts(c.lines, c.load, c.cap)), c.contracts) << c.what;

  std::vector<CourierLoad> loads = pack_courier_contracts(std::vector<HaulLine>{{2, 5, 10, 500}, {1, 10, 6, 600}}, 100, BIG);
  EXPECT_DOUBLE_EQ(loads[0].volume, 100);
  EXPECT_DOUBLE_EQ(loads[0].collateral, 10 * 600 + 4 * 500);
  EXPECT_DOUBLE_EQ(loads[1].volume, 10);
}

}  // namespace
}  // namespace brelvix::domain
