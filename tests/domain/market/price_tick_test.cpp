/*
 * Checks the price grid, on which a price has at most four significant digits and steps are at
 * least a cent, and the moves to the next grid price up or down.
 */
#include "domain/market/price_tick.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

struct TickCase { double price; double want; };

// In 12345 the fourth digit counts tens, hence a step of 10. Zero and negative prices get the
// smallest step.
TEST(PriceTick, FourSignificantDigitsNeverFinerThanACent) {
  constexpr TickCase kCases[] = {{12345, 10}, {1000, 1}, {999.99, 0.1}, {12.34, 0.01}, {0.5, 0.01}, {0, 0.01},
                                 {-5, 0.01}};
  for (auto c : kCases) EXPECT_DOUBLE_EQ(price_tick(c.price), c.want) << c.price;
}

// A price off the grid moves to the next grid price, not by a full step: 123456789 has a step of
// 100000 and goes to 123500000.
TEST(OneTickAbove, OutbidsOnTheGrid) {
  constexpr TickCase kCases[] = {{12.34, 12.35}, {5.5, 5.51}, {1000, 1001}, {999.99, 1000}, {100, 100.1},
                                 {123456789, 123500000}, {0.01, 0.02}};
  for (auto c : kCases) EXPECT_EQ(one_tick_above(c.price), c.want) << c.price;
}

// Just under a power of ten the step is ten times finer, so 1000 goes to 999.9 and not to 999.
TEST(OneTickBelow, UndercutsOnTheGrid) {
  constexpr TickCase kCases[] = {{12.34, 12.33}, {1000, 999.9}, {100, 99.99}, {123.45, 123.4}, {123.4, 123.3},
                                 {1001, 1000}, {123456789, 123400000}};
  for (auto c : kCases) EXPECT_EQ(one_tick_below(c.price), c.want) << c.price;
}

TEST(PriceTicks, PricesThatAreNotFiniteStayNotFinite) {
  for (double price : {INFINITY, -INFINITY, NAN}) {
    EXPECT_FALSE(std::isfinite(one_tick_above(price))) << price;
    EXPECT_FALSE(std::isfinite(one_tick_below(price))) << price;
  }
}

}  // namespace
}  // namespace brelvix::domain
