/*
 * Checks the output curve of an extractor and the average drawn from it. The simulation reduces a
 * program to units per head an hour, or to an empty optional when it yields nothing.
 */
#include "domain/pi/extractor.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

TEST(Extractor, CycleOutputsFollowTheGameCurve) {
  EXPECT_EQ(extractor_cycle_outputs(1000, 1800, 4), (std::vector<double>{3440, 2811, 2106, 1843}));
  EXPECT_TRUE(extractor_cycle_outputs(1000, 1800, 0).empty());
}

TEST(Extractor, AveragesPerHeadAnHourOverTheProgram) {
  // 48 cycles of 1800 s are 24 hours, so with 5 heads the divisor is 120, and 600.5916667 stands
  // for 72,071 units in all.
  EXPECT_NEAR(simulate_extractor(1000, 1800, 48, 5).value(), 600.5916667, 1e-6);
  EXPECT_NEAR(simulate_extractor(5000, 3600, 24, 10).value(), 1560.1166667, 1e-6);
}

struct EmptyCase {
  double quantity;
  double cycle_secs;
  uint64_t cycles;
  uint64_t heads;
};

TEST(Extractor, AProgramThatYieldsNothingGivesNothing) {
  const EmptyCase cases[] = {
      {1000, 1800, 48, 0}, {1000, 1800, 0, 5}, {1000, 0, 48, 5},   {1000, -900, 48, 5},
      {0, 1800, 48, 5},    {-50, 1800, 48, 5}, {0.5, 1800, 48, 5},  // every cycle's y stays below 2
  };
  for (const auto& c : cases) {
    // This asks for an absent value; an optional that holds 0 would fail here.
    EXPECT_FALSE(simulate_extractor(c.quantity, c.cycle_secs, c.cycles, c.heads))
        << c.quantity << " " << c.cycle_secs << " " << c.cycles << " " << c.heads;
  }
}

}  // namespace
}  // namespace brelvix::domain
