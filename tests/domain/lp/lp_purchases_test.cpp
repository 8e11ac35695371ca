/*
 * Checks the greedy spending of one loyalty point balance and the choice of rows that can be
 * planned at all. Results name candidates by their position in the input list, so a caller can
 * trace a purchase back to its row whatever order the planner worked in.
 */
#include "domain/lp/lp_purchases.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

std::vector<std::pair<size_t, int64_t>> lines(const std::vector<LpPurchase>& plan) {
  std::vector<std::pair<size_t, int64_t>> out;
  for (const auto& purchase : plan) out.emplace_back(purchase.index, purchase.count);
  return out;
}

struct PlanCase {
  const char* why;
  int64_t balance;
  std::vector<LpCandidate> candidates;
  std::vector<std::pair<size_t, int64_t>> want;
};

TEST(PlanLpPurchases, SpendsTheBalanceBestRatioFirst) {
  const LpCandidate a{3000, 3000000, 2};
  const LpCandidate b{1000, 900000, 100};
  // Candidates hold cost in points, profit and the most redemptions. Here a earns 1000 a point and
  // b 900, so 10,000 points buy two of a for 6000 and four of b with the rest. With 3500, the 500
  // left after one a buy nothing.
  const PlanCase cases[] = {
      {"the better ratio takes what it can, the next the rest", 10000, {a, b}, {{0, 2}, {1, 4}}},
      {"the list order does not matter", 10000, {b, a}, {{1, 2}, {0, 4}}},
      {"a balance below every cost", 999, {a, b}, {}},
      {"a negative balance", -5000, {a, b}, {}},
      {"equal ratios go by position", 5000, {{2000, 2000, 1}, {1000, 1000, 10}}, {{0, 1}, {1, 3}}},
      {"never planned: nothing to sell, no profit, no cost",
       10000,
       {{1000, 5000, 0}, {1000, 0, 5}, {0, 5000, 5}, {1000, -10, 5}},
       {}},
      {"points too few for the next stay unspent", 3500, {a, b}, {{0, 1}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lines(plan_lp_purchases(c.balance, c.candidates)), c.want) << c.why;
}

TEST(LpOfferCandidates, KeepsPositionsWithinTheRangeThatCanBePlanned) {
  std::vector<LpCandidate> rows = {{100, 5, 1}, {0, 5, 1}, {100, 5, 1}, {100, 5, 1}};
  // Row 1 costs no points and is left out, yet the later rows keep their numbers. The range
  // excludes its end, so 1 to 3 yields just row 2.
  EXPECT_EQ(lp_offer_candidates(rows, 0, rows.size()), (std::vector<size_t>{0, 2, 3}));
  EXPECT_EQ(lp_offer_candidates(rows, 1, 3), (std::vector<size_t>{2}));
  EXPECT_EQ(lp_offer_candidates(rows, 3, 99), (std::vector<size_t>{3})) << "an end past the list";
}

}  // namespace
}  // namespace brelvix::domain
