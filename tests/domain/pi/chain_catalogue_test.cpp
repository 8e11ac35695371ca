/*
 * Checks which command center levels and extraction rates the chain catalogue is worked out for,
 * and what a small run of it holds. Levels come from the pilots, rates from settings and measured
 * yields. The run then combines them with products and planet types and stores only the layouts
 * that fit.
 */
#include "domain/pi/chain_catalogue.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "pi_fixtures.hpp"

namespace brelvix::domain {
namespace {

PiPilot pilot_at(uint32_t level) {
  PiPilot pilot;
  pilot.command_center_level = level;
  return pilot;
}

// Without pilots level 5 is assumed. Level 0 is left out beside a higher one but kept when it is
// the highest, so the list is never empty; the result is sorted without duplicates.
TEST(PiLevelsInPlay, TheHighestLevelAndEveryLevelAbove0) {
  const std::pair<std::vector<uint32_t>, std::vector<uint32_t>> cases[] = {
      {{}, {5}}, {{0, 0}, {0}}, {{3, 0, 5, 3}, {3, 5}}, {{0, 2}, {2}}, {{1}, {1}},
  };
  for (const auto& [levels, want] : cases) {
    std::vector<PiPilot> pilots;
    for (uint32_t level : levels) pilots.push_back(pilot_at(level));
    EXPECT_EQ(pi_levels_in_play(pilots), want) << ::testing::PrintToString(levels);
  }
}

TEST(PiRatesInPlay, SettingsOverridesAndRoundedMeasurementsEachOnce) {
  PiSettings defaults;
  EXPECT_EQ(pi_rates_in_play(defaults, {}), (std::vector<double>{400}));

  PiSettings settings = pi_settings_from_json(nlohmann::json::parse(R"({
      "per_head": 400, "per_head_low": 300, "per_head_null": 200,
      "system_terms": {"Jita": {"per_head": 400}, "Tama": {"per_head": 250}, "Amarr": {"tax_pct": 5}}})"));
  // 412.4 and 411.6 both round to 412 and count once, 399.5 joins the 400 of the settings, and a
  // measurement of 0 is dropped. Amarr sets no rate and adds none.
  MeasuredYields measured{{1, {412.4, 2, 7}}, {2, {411.6, 1, 7}}, {3, {0, 1, 7}}, {4, {399.5, 1, 7}}};
  EXPECT_EQ(pi_rates_in_play(settings, measured), (std::vector<double>{200, 250, 300, 400, 412}));
}

TEST(PiChainCatalogue, OnlyChainsOfTier2AndAboveThatFitTheLevel) {
  // Raw Microorganisms (1) and Carbon Compounds (2) of Barren planets -> 10 and 20 -> 30.
  const PiRecipes recipes = testing::two_step_chain();
  const TypeIdsByName type_ids{{"Microorganisms", 1}, {"Carbon Compounds", 2}};
  const SchematicsByOutput by_output = schematics_by_output(recipes);
  const TierMap tiers = commodity_tiers(raw_resource_ids(type_ids), by_output);
  const std::vector<uint32_t> levels{0, 4};
  const std::vector<double> rates{400};
  // A level that can't hold the chain still counts as a plan tried but leaves no key in the
  // catalogue, hence two plans and one entry.
  PiChainCatalogueRun run =
      build_pi_chain_catalogue(type_ids, by_output, tiers, schematic_tiers(recipes, tiers), levels, rates);

  EXPECT_EQ(run.products, (std::vector<int64_t>{30})) << "the tier-1 products 10 and 20 are not offered";
  EXPECT_EQ(run.plans_tried, 2u) << "one product on one planet type at two levels";
  ASSERT_EQ(run.catalogue.size(), 1u) << "level 0 can't carry the chain";
  const auto& [key, layouts] = *run.catalogue.begin();
  EXPECT_EQ(key.per_head, 400);
  EXPECT_EQ(key.level, 4u);
  EXPECT_EQ(key.planet_type, "Barren");
  ASSERT_EQ(layouts.size(), 1u);
  EXPECT_EQ(layouts[0].product_id, 30);
  EXPECT_NEAR(layouts[0].plan.rate, 2.333, 0.001);
}

}  // namespace
}  // namespace brelvix::domain
