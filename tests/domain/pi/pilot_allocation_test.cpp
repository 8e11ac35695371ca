/*
 * Checks how pilots are spread over planets and how a system's score follows from that. Each
 * pilot's planet values go into the allocation, which returns pairs of pilot and planet in the
 * order they were assigned; the score adds up the values of those pairs, and a system without one
 * gets no score at all.
 */
#include "domain/pi/pilot_allocation.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace brelvix::domain {
namespace {

using Assignment = std::vector<std::pair<size_t, size_t>>;

struct AllocationCase {
  const char* what;
  std::vector<uint64_t> slots;
  std::vector<std::vector<double>> values;
  Assignment want;
};

// In a round, a pilot takes the planet worth most to it among those below the cap and not yet its
// own. Equal values go to the less used planet, then to the later one: with two planets at 8,
// pilot 0 takes planet 1 and pilot 1 takes planet 0. Values of 0 or less are not assigned.
TEST(AllocatePiPilots, RoundByRoundTheMostSlotsFirstWithinThePlanetCap) {
  const AllocationCase cases[] = {
      {"equal values, cap 1", {2, 1}, {{5, 5, 5}, {5, 5, 5}}, {{0, 2}, {1, 1}, {0, 0}}},
      {"more slots go first", {1, 2}, {{9, 1}, {9, 1}}, {{1, 0}, {0, 0}, {1, 1}}},
      {"a pilot whose values are all 0 gets nothing", {3, 3}, {{0, 0}, {4, -1}}, {{1, 0}}},
      {"a planet never twice for one pilot", {5}, {{3, 7}}, {{0, 1}, {0, 0}}},
      {"cap above 1 spreads by use", {2, 2}, {{8, 8}, {8, 8}}, {{0, 1}, {1, 0}, {0, 0}, {1, 1}}},
      {"no planets", {2}, {{}}, {}},
      {"no pilots", {}, {}, {}},
  };
  for (const AllocationCase& c : cases) {
    EXPECT_EQ(allocate_pi_pilots(c.slots, c.values), c.want) << c.what;
  }
}

PricedChain paying(double revenue) {
  PricedChain chain;
  chain.name = "Goods";
  chain.units = 1;
  chain.revenue = revenue;
  chain.tier = 0;
  return chain;
}

TEST(ScorePiSystem, SumsWhatTheAllocatedColoniesEarn) {
  PiSystemRates rates;
  rates.per_head = 400;
  rates.security = 0.2;
  rates.tax = 1;  // 5 ISK on a unit of tier-0 goods
  rates.hub_jumps = 0;
  PiRatesMap rates_map{{30000001, rates}};
  PricedChainMap chains;
  chains[{400, 4, "Barren"}] = {paying(1005)};
  chains[{400, 4, "Lava"}] = {paying(4)};
  const IndustrySettings courier;
  // The first pilot's 6 slots must not count. The other 3 slots on 3 planets allow one colony a
  // planet, and each Barren colony nets 1005 - 5 = 1000, while Lava nets 4 - 5 = -1.
  const std::vector<PiPilotEntry> pilots = {{0, 6, 0}, {4, 2, 0}, {4, 1, 0}};
  PiScoreContext context{pilots, rates_map, chains, courier};

  PiCandidate candidate{{"Barren", "Lava", "Barren"}, std::nullopt, 30000001, 0.2};
  auto score = score_pi_system(context, candidate);
  ASSERT_TRUE(score);
  EXPECT_EQ(score->system_id, 30000001);
  EXPECT_EQ(score->colonies, 2u);  // the Lava planet loses, the pilot without the skill plans none
  EXPECT_DOUBLE_EQ(score->isk_per_day, 2000);

  PiCandidate losing{{"Lava", "Lava"}, std::nullopt, 30000001, 0.2};
  EXPECT_FALSE(score_pi_system(context, losing));
  PiCandidate unknown{{"Barren"}, std::nullopt, 30000002, 0.2};
  EXPECT_FALSE(score_pi_system(context, unknown));
  PiCandidate bare{{}, std::nullopt, 30000001, 0.2};
  EXPECT_FALSE(score_pi_system(context, bare));
  const std::vector<PiPilotEntry> unskilled = {{0, 6, 0}};
  EXPECT_FALSE(score_pi_system({unskilled, rates_map, chains, courier}, candidate));
}

}  // namespace
}  // namespace brelvix::domain
