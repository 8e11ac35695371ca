/*
 * Checks that system ids join a watched set only when their security is known and at least 0.45.
 */
#include "domain/gank/highsec_systems.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

TEST(GankKeepHighsec, KeepsKnownSystemsOfAtLeastPointFourFive) {
  std::map<int64_t, double> security = {
      {1, 0.45}, {2, 0.4499}, {3, 1.0}, {4, -0.2}, {5, std::nan("")}};
  auto lookup = [&](int64_t id) -> std::optional<double> {
    auto it = security.find(id);
    if (it == security.end()) return std::nullopt;
    return it->second;
  };
  std::set<int64_t> watched = {42};
  // System 42 stays though it is no candidate; 0.4499, the negative value, NaN and unknown system
  // 6 add nothing.
  gank_keep_highsec({{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}}, lookup, watched);
  EXPECT_EQ(watched, (std::set<int64_t>{1, 3, 42}));
}

}  // namespace
}  // namespace brelvix::domain
