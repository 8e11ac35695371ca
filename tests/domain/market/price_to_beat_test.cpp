/*
 * Checks the price an order needs to get back in front of its best competitor, or that it needs
 * none. Each case sets a side, the own price and the best price on both sides of the book.
 */
#include "domain/market/price_to_beat.hpp"

#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

// Stands for an empty sell side, the same value an order book gives for best_sell when it has no
// sells.
constexpr double NO_SELLERS = std::numeric_limits<double>::infinity();

struct BeatCase {
  const char* label;
  bool is_buy;
  double own;
  double best_buy;
  double best_sell;
  std::optional<double> want;
};

// The step is taken from the competitor's price, not the own one: against 12,345,678 the step is
// 10,000, which gives 12,350,000. A sell against 0.01 stays at 0.01, as a step lower would reach
// 0. A best sell of 0 means no sellers, and a NaN in a price that matters gives no answer.
TEST(PriceToBeat, OneGridStepPastACompetitorWhoLeadsByMoreThanHalfACent) {
  const BeatCase kCases[] = {
      {"buy within half a cent", true, 100, 100.004, NO_SELLERS, std::nullopt},
      {"buy outbid by a cent", true, 100, 100.01, NO_SELLERS, 100.1},
      {"buy outbid at a power of ten", true, 999, 1000, NO_SELLERS, 1001},
      {"buy outbid by millions", true, 12'000'000, 12'345'678, NO_SELLERS, 12'350'000},
      {"buy without other buyers", true, 100, 0, NO_SELLERS, std::nullopt},
      {"buy ahead of the others", true, 101, 100, 120, std::nullopt},
      {"sell undercut by a cent", false, 100, 90, 99.99, 99.98},
      {"sell undercut at a power of ten", false, 100.5, 0, 100, 99.99},
      {"sell undercut at a thousand", false, 1200, 0, 1000, 999.9},
      {"sell within half a cent", false, 100, 0, 99.996, std::nullopt},
      {"sell without other sellers", false, 100, 90, NO_SELLERS, std::nullopt},
      {"sell of a type with no other orders", false, 100, 0, 0, std::nullopt},
      {"sell never goes under a cent", false, 0.05, 0, 0.01, 0.01},
      {"buy side ignores the sells", true, 100, 50, 1, std::nullopt},
      {"sell side ignores the buys", false, 100, 500, NO_SELLERS, std::nullopt},
      {"a best buy that is not a number", true, 100, NAN, NO_SELLERS, std::nullopt},
      {"a best sell that is not a number", false, 100, 0, NAN, std::nullopt},
      {"an own price that is not a number", false, NAN, 0, 50, std::nullopt},
  };
  for (const BeatCase& c : kCases) {
    EXPECT_EQ(price_to_beat(c.is_buy, c.own, c.best_buy, c.best_sell), c.want) << c.label;
  }
}

}  // namespace
}  // namespace brelvix::domain
