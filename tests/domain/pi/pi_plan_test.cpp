/*
 * Runs the colony planner from the choice of systems to finished templates. Names or a ranking
 * become system ids, and their order becomes the system index that planets and chains refer to.
 * The planner reads pilots, recipes and tiers from the result object and writes planets, chains,
 * allocations, templates and notes into the same object, so a test sets its pilots before it calls
 * plan().
 */
#include "domain/pi/pi_plan.hpp"

#include <gtest/gtest.h>

#include "pi_fixtures.hpp"

namespace brelvix::domain {
namespace {

constexpr int64_t JITA = 30000142;
constexpr int64_t TAMA = 30002813;

// The ids follow the order of the request, so Tama comes before Jita. A repeat in another letter
// case is dropped without a note, an unknown name leaves one, and the case folding also covers
// letters outside ASCII. Without names, the first of the ranking is taken.
TEST(PiPlanSystemIds, TheNamedSystemsOnceEachInAnyLetterCase) {
  PiSystemsMap systems{{JITA, {"Jita", 0.9, {}}}, {TAMA, {"Tama", 0.3, {}}}, {30000001, {"Ärger", 0.5, {}}}};
  std::vector<std::string> notes;
  const std::vector<std::string> names{"tama", "Jita", "Nowhere", "TAMA", "ärger"};
  EXPECT_EQ(pi_plan_system_ids(names, systems, {}, notes), (std::vector<int64_t>{TAMA, JITA, 30000001}));
  EXPECT_EQ(notes, (std::vector<std::string>{"No k-space system with planets called Nowhere."}));

  notes.clear();
  const std::vector<PiSystemScore> ranked{{TAMA, 9, 1}, {JITA, 5, 1}};
  EXPECT_EQ(pi_plan_system_ids({}, systems, ranked, notes), (std::vector<int64_t>{TAMA})) << "the best ranked";
  EXPECT_TRUE(pi_plan_system_ids({}, systems, {}, notes).empty());
  EXPECT_TRUE(notes.empty());
}

PiPilot pilot(std::string name, uint32_t level, uint32_t limit, std::vector<int64_t> colony_planets = {}) {
  PiPilot entry;
  entry.name = std::move(name);
  entry.command_center_level = level;
  entry.planet_limit = limit;
  for (int64_t planet : colony_planets) entry.colonies.push_back({.planet_id = planet});
  return entry;
}

// Jita (0.2 here, so no high-security customs part) with two Temperate planets and a Barren
// one, Tama with a Temperate planet but no route to the hub. Fertilizer pays on Temperate
// planets at level 4; planet 40000002 has the player's own lower tax.
class PiPlanTest : public ::testing::Test {
 protected:
  PiPlanTest() {
    systems_[JITA] = {"Jita", 0.2, {{"Temperate", 40000001, 1}, {"Temperate", 40000002, 2}, {"Barren", 40000003, 3}}};
    systems_[TAMA] = {"Tama", 0.3, {{"Temperate", 40000004, 1}}};
    rates_[JITA] = terms("Jita", 2);
    rates_[TAMA] = terms("Tama", std::nullopt);
    settings_.planet_tax[40000002] = 0.05;
    PricedChain fertilizer;
    fertilizer.name = "Fertilizer";
    fertilizer.product_id = 3693;
    fertilizer.units = 120;
    fertilizer.revenue = 1000000;
    fertilizer.tier = 2;
    fertilizer.plan.extractors = {{2073, 6}, {2287, 6}};
    fertilizer.plan.factories = {{66, 1}, {131, 1}, {134, 1}};
    // A chain is found by extraction rate, command center level and planet type, so 400 must equal
    // the per_head set in terms() and 4 the level of the planning pilots; otherwise the planets
    // would have nothing to earn.
    chains_[{400, 4, "Temperate"}] = {fertilizer};
    type_ids_ = {{"Temperate Launchpad", 2256}, {"Temperate Extractor Control Unit", 3068},
                 {"Temperate Basic Industry Facility", 2481}, {"Temperate Advanced Industry Facility", 2480}};
    result_.recipes = {{131, testing::schematic(131, 2393, {{2073, 3000}}, {"Temperate"}, 20, 1800)},
                       {134, testing::schematic(134, 2395, {{2287, 3000}}, {"Temperate"}, 20, 1800)},
                       {66, testing::schematic(66, 3693, {{2393, 40}, {2395, 40}}, {"Temperate"}, 5)}};
    result_.schematic_tiers = {{131, 1}, {134, 1}, {66, 2}};
    result_.max_cc_level = 4;
  }

  // An empty hub_jumps means there is no route to the hub, which is not the same as 0 jumps.
  static PiSystemRates terms(std::string name, std::optional<uint32_t> hub_jumps) {
    PiSystemRates rates;
    rates.name = std::move(name);
    rates.per_head = 400;
    rates.security = 0.2;
    rates.tax = 0.1;
    rates.hub_jumps = hub_jumps;
    return rates;
  }

  void plan(std::vector<int64_t> systems) {
    const PiPlanInputs inputs{settings_, systems_, rates_, chains_, courier_, type_ids_, "Jita"};
    plan_pi_colonies(inputs, systems, result_);
  }

  PiSettings settings_;
  PiSystemsMap systems_;
  PiRatesMap rates_;
  PricedChainMap chains_;
  IndustrySettings courier_;
  TypeIdsByName type_ids_;
  PiScanResult result_;
};

TEST_F(PiPlanTest, PlanetsAreListedSystemBySystemWithTheirOwnTax) {
  // The first colony lies on a planned planet and takes over its display name; 40009999 belongs to
  // no planned system, so its plan name stays empty.
  result_.pilots = {pilot("Ava", 4, 1, {40000002, 40009999})};
  plan({JITA, TAMA});
  EXPECT_EQ(result_.plan_label, "Jita + Tama");
  ASSERT_EQ(result_.planets.size(), 4u);
  const PiPlanPlanet& second = result_.planets[1];
  EXPECT_EQ(second.display_name, "Jita II");
  EXPECT_EQ(second.plan_system, 0u);
  EXPECT_DOUBLE_EQ(second.tax, 0.05);
  EXPECT_TRUE(second.tax_override);
  EXPECT_DOUBLE_EQ(result_.planets[0].tax, 0.1);
  EXPECT_FALSE(result_.planets[0].tax_override);
  EXPECT_EQ(result_.planets[3].display_name, "Tama I");
  EXPECT_EQ(result_.planets[3].plan_system, 1u);
  EXPECT_EQ(result_.notes, (std::vector<std::string>{"No route from Tama to Jita: hauling isn't priced."}));

  EXPECT_EQ(result_.pilots[0].colonies[0].plan_name, "Jita II");
  EXPECT_EQ(result_.pilots[0].colonies[1].plan_name, "");
  EXPECT_EQ(result_.type_chains.at({0, "Temperate"}).size(), 1u);
  EXPECT_TRUE(result_.type_chains.at({0, "Barren"}).empty());
  EXPECT_TRUE(result_.type_chains.at({1, "Temperate"}).empty()) << "no route, no chain";
  EXPECT_EQ(result_.planet_chains.size(), 4u);
  EXPECT_TRUE(result_.planet_chains.at(40000004).empty());
}

TEST_F(PiPlanTest, PilotsWithCommandCenterSkillsShareThePlanetsAndEqualNamesMakeOneTemplate) {
  // Bo's level of 0 keeps his 6 planets out of the count. The other 4 slots on 4 planets allow one
  // colony a planet, so Cy can't join Ava on planet 1. The Barren planet and the one without a
  // route earn nothing, which leaves two allocations.
  result_.pilots = {pilot("Ava", 4, 2), pilot("Bo", 0, 6), pilot("Cy", 4, 2)};
  plan({JITA, TAMA});
  ASSERT_EQ(result_.allocations.size(), 2u);
  EXPECT_EQ(result_.allocations[0].pilot, 0u);
  // Tier 2 goods are taxed on a base of 7200 a unit: 120 units cost 43,200 at 0.05 against 86,400
  // at 0.1.
  EXPECT_EQ(result_.allocations[0].planet, 1u) << "the planet with the lower tax first";
  // The number is the pilot's place in result_.pilots, not among those who can plan, so Cy is 2
  // and not 1.
  EXPECT_EQ(result_.allocations[1].pilot, 2u);
  EXPECT_EQ(result_.allocations[1].planet, 0u);
  EXPECT_EQ(result_.allocations[1].row.label, "Fertilizer");

  ASSERT_EQ(result_.templates.size(), 1u);
  const auto& [name, text] = *result_.templates.begin();
  EXPECT_EQ(name, "Jita Temperate - Fertilizer (CC4)");
  // The x delimiter is needed because the text itself contains a closing parenthesis followed by a
  // quote, which would end a plain raw string early.
  EXPECT_TRUE(text.starts_with(R"x({"CmdCtrLv": 4, "Cmt": "Jita Temperate - Fertilizer (CC4, 6+6 heads)")x")) << text;
  EXPECT_NE(text.find(R"("Pln": 11)"), std::string::npos);
}

// A missing structure id costs only the template: the allocation stays, and no note is written.
TEST_F(PiPlanTest, APlanetTypeWithoutItsStructuresGetsNoTemplate) {
  type_ids_.erase("Temperate Launchpad");
  result_.pilots = {pilot("Ava", 4, 1)};
  plan({JITA});
  EXPECT_EQ(result_.allocations.size(), 1u);
  EXPECT_TRUE(result_.templates.empty());
  EXPECT_TRUE(result_.notes.empty());
}

TEST(PiPlanners, OnlyPilotsWithCommandCenterUpgradesAndTheirLimits) {
  std::vector<PiPilot> pilots = {pilot("A", 0, 6), pilot("B", 3, 2), pilot("C", 5, 6)};
  pilots[2].customs_level = 4;
  pilots[0].customs_level = 5;
  std::vector<size_t> planners = pi_planner_pilot_indices(pilots);
  EXPECT_EQ(planners, (std::vector<size_t>{1, 2}));
  EXPECT_EQ(pi_pilot_planet_limits(pilots, planners), (std::vector<uint64_t>{2, 6}));
  EXPECT_EQ(pi_best_customs_level(pilots), 4) << "A can't plant";

  TypeIdsByName type_ids{{"Barren Launchpad", 2544}};
  EXPECT_EQ(pi_structure_type_id(type_ids, "Barren", "Launchpad"), 2544);
  // Structure names must match in exact letter case, unlike the names of systems.
  EXPECT_EQ(pi_structure_type_id(type_ids, "barren", "Launchpad"), std::nullopt);
}

}  // namespace
}  // namespace brelvix::domain
