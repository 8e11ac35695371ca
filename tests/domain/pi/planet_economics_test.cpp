/*
 * Checks what chains earn on a planet and how a plan of several systems uses those values. Chains
 * are looked up by extraction rate, level and planet type, charged with export tax and hauling,
 * and kept only if they net more than 0. The plan functions repeat this with each planet's own tax
 * and its system's terms, giving either the best value, the whole list or the one product picked
 * for a pilot.
 */
#include "domain/pi/planet_economics.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/pi/plan_economics.hpp"

namespace brelvix::domain {
namespace {

// Tier-0 goods of 100 units a day: the export tax is 500 ISK at a rate of 1.
PricedChain chain(std::string name, double revenue, int64_t product = 1) {
  PricedChain priced;
  priced.name = std::move(name);
  priced.product_id = product;
  priced.units = 100;
  priced.revenue = revenue;
  priced.tier = 0;
  return priced;
}

std::vector<std::string> labels(const std::vector<ChainRow>& rows) {
  std::vector<std::string> out;
  for (const ChainRow& row : rows) out.push_back(row.label);
  return out;
}

// Low security, next to the hub, a system owner's tax of 0.5.
PiSystemRates next_to_hub() {
  PiSystemRates rates;
  rates.per_head = 400;
  rates.security = 0.3;
  rates.tax = 0.5;
  rates.hub_jumps = 0;
  return rates;
}

const IndustrySettings COURIER;

TEST(PlanetEconomics, ProfitableChainsBestFirstAtThePlanetsOwnTax) {
  PricedChainMap chains;
  chains[{400, 4, "Barren"}] = {chain("A", 1000), chain("Loss", 10), chain("B", 2000),
                                chain("Even", 50), chain("C", 1000)};
  chains[{400, 3, "Barren"}] = {chain("Other level", 5000)};
  PiSystemRates rates = next_to_hub();

  // At the planet's tax of 0.1: A and C net 950 each, B 1950; Even nets exactly 0.
  auto rows = pi_planet_economics(chains, rates, 0.1, 4, "Barren", 0, COURIER);
  // The tax is 50 here, so Loss nets -40 and Even nets 0, and both drop out. A and C tie at 950
  // and keep the order in which they were listed.
  EXPECT_EQ(labels(rows), (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_DOUBLE_EQ(rows[1].tax, 50);
  EXPECT_DOUBLE_EQ(chain_net_value(rows[1]), 950);
  EXPECT_EQ(rows[1].per_head, 400);

  // The best value uses the system's tax of 0.5.
  EXPECT_DOUBLE_EQ(best_chain_value(chains, rates, 4, 0, "Barren", COURIER), 1750);
  EXPECT_TRUE(pi_planet_economics(chains, rates, 0.1, 4, "Lava", 0, COURIER).empty());
  EXPECT_EQ(best_chain_value(chains, rates, 5, 0, "Barren", COURIER), 0);

  // All chains losing, and no route to the hub.
  chains[{400, 2, "Barren"}] = {chain("Loss", 10), chain("Even", 250)};
  // At 0.5 the tax is 250, so Even nets exactly 0 again and nothing is left. The best value is
  // then 0, not the smallest loss.
  EXPECT_TRUE(pi_planet_economics(chains, rates, 0.5, 2, "Barren", 0, COURIER).empty());
  EXPECT_EQ(best_chain_value(chains, rates, 2, 0, "Barren", COURIER), 0);
  // Without a route the goods can't be sold at the hub, so even chains that paid above give no
  // rows and a value of 0.
  rates.hub_jumps.reset();
  EXPECT_TRUE(pi_planet_economics(chains, rates, 0.1, 4, "Barren", 0, COURIER).empty());
  EXPECT_EQ(best_chain_value(chains, rates, 4, 0, "Barren", COURIER), 0);
}

// The tax is 100 * 7200 * 0.15 = 108,000, and hauling is 75 / 18,000 of a contract over 5 jumps at
// 1,100,000. Both are stored in the row, so the net value can be worked out from the row alone.
TEST(PlanetEconomics, RowsCarryTheExportTaxAndHaulingOfTheRoute) {
  PricedChain worked = chain("Worked", 1000000);
  worked.volume = 0.75;
  worked.price = 10000;
  worked.tier = 2;
  PricedChainMap chains;
  chains[{400, 1, "Gas"}] = {worked};
  PiSystemRates rates = next_to_hub();
  rates.hub_jumps = 5;
  auto rows = pi_planet_economics(chains, rates, 0.15, 1, "Gas", 0, COURIER);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_DOUBLE_EQ(rows[0].tax, 108000);
  EXPECT_NEAR(rows[0].hauling, 22916.67, 0.01);
  EXPECT_NEAR(chain_net_value(rows[0]), 869083.33, 0.01);
}

TEST(PlanEconomics, PlanetsArePricedWithTheirOwnTaxAndSystem) {
  PricedChainMap chains;
  chains[{400, 4, "Barren"}] = {chain("Low", 1000), chain("High", 2000)};
  chains[{400, 4, "Lava"}] = {chain("Lava goods", 3000)};
  PiSystemRates unreachable = next_to_hub();
  unreachable.hub_jumps.reset();
  const std::vector<PiSystemRates> terms = {next_to_hub(), unreachable};
  // The fourth field is the planet's index into terms, and the fifth is its own tax. At a tax of
  // 5, Amarr II owes 100 * 5 * 5 = 2500 ISK, more than the 2000 that High brings in.
  const std::vector<PiPlanPlanet> planets = {
      {"Amarr I", "Barren", 11, 0, 0.1, false},
      {"Amarr II", "Barren", 12, 0, 5, true},  // taxed out of every chain
      {"Sarum III", "Barren", 13, 1, 0.1, false},
      {"Amarr IV", "Lava", 11, 0, 0.1, false},
      {"Lost V", "Barren", 15, 7, 0.1, false},  // its system is not in the plan
  };
  PiPlanContext plan{chains, terms, planets, COURIER};

  // The values stand in planet order, one for each planet: 2000 - 50 = 1950 and 3000 - 50 = 2950.
  // A planet without a route, or with index 7 where only two systems exist, gets 0 and keeps its
  // place, so positions still match the planets.
  EXPECT_EQ(best_planet_values(plan, {4, 2, 0}), (std::vector<double>{1950, 0, 0, 2950, 0}));
  EXPECT_EQ(best_planet_values(plan, {3, 2, 0}), (std::vector<double>{0, 0, 0, 0, 0}));

  auto collected = collect_planet_economics(plan, 4, 0);
  // The result is keyed by planet id, and two of the five planets share id 11, so four entries
  // remain and the later planet's list is the one kept.
  ASSERT_EQ(collected.size(), 4u);
  EXPECT_EQ(labels(collected.at(11)), (std::vector<std::string>{"Lava goods"}));
  EXPECT_TRUE(collected.at(12).empty());
  EXPECT_TRUE(collected.at(13).empty());

  const std::vector<PiPilotEntry> pilots = {{0, 1, 0}, {3, 1, 0}, {4, 3, 0}};
  const std::vector<size_t> planners = {1, 2};
  // The 1 is a position in planners, not in pilots: planners[1] is pilot 2, and the pick reports
  // that pilot number. The last argument is the planet's position in the plan.
  auto pick = pick_planet_product(plan, pilots, planners, 1, 0);
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->pilot, 2u);
  EXPECT_EQ(pick->planet, 0u);
  EXPECT_EQ(pick->row.label, "High");
  EXPECT_FALSE(pick_planet_product(plan, pilots, planners, 0, 0));  // level 3 has no chains
  EXPECT_FALSE(pick_planet_product(plan, pilots, planners, 1, 1));
  // Position 2 is past the end of planners and gives an empty result, not an out-of-range read.
  EXPECT_FALSE(pick_planet_product(plan, pilots, planners, 2, 0));
}

}  // namespace
}  // namespace brelvix::domain
