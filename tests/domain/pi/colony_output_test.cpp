/*
 * Checks which single product stands for a colony's output, and at what rate. colony_daily_output
 * picks the factory of the highest tier, then limits its rate by the number of those factories and
 * by the extracted raw resources. Without a usable factory the strongest extractor is reported,
 * and without that nothing.
 */
#include "domain/pi/colony_output.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "domain/pi/pi_fixtures.hpp"

namespace brelvix::domain {
namespace {

using testing::schematic;
using testing::two_step_chain;

struct OutputCase {
  const char* what;
  std::vector<int64_t> factories;
  ExtractionRates extraction;
  std::optional<ColonyRate> want;
};

// Raw 1 and 2 make 10 and 20 (tier 1, 20 per 1800 s from 3000), which make 30 (tier 2, 5 per
// 3600 s from 40 of each): a unit of 30 an hour takes 1200 of each raw resource an hour.
TEST(ColonyDailyOutput, TheMostAdvancedFactoryAsFarAsItsExtractorsCarryIt) {
  // The scarcest extracted input decides: 2400 / 1200 = 2 beats 3600 / 1200 = 3. An input that
  // isn't extracted at all sets no limit while another one is, but if none is, the rate is 0.
  // Three factories cap the output at 3 * 5 = 15.
  const OutputCase cases[] = {
      {"tiers 1 and 2", {100, 300}, {{1, 2400}, {2, 3600}}, ColonyRate{30, 2}},
      {"equal tiers, the later factory", {200, 100}, {{1, 2400}}, ColonyRate{10, 2400.0 / 150}},
      {"three factories' capacity", {300, 300, 300}, {{1, 1e6}, {2, 1e6}}, ColonyRate{30, 15}},
      {"one extracted input sets the limit", {300}, {{2, 1200}}, ColonyRate{30, 1}},
      {"imported inputs only", {300}, {{99, 5000}}, ColonyRate{30, 0}},
      {"no extraction", {100}, {}, ColonyRate{10, 0}},
      {"extractors only", {}, {{1, 100}, {2, 300}, {3, 0}}, ColonyRate{2, 300}},
      {"unknown schematics", {999}, {{1, 100}}, ColonyRate{1, 100}},
      {"nothing running", {999}, {{1, 0}}, std::nullopt},
      {"an empty colony", {}, {}, std::nullopt},
  };
  PiRecipes recipes = two_step_chain();
  auto by_id = schematics_by_id(recipes);
  auto by_output = schematics_by_output(recipes);
  TierMap tiers{{1, 0}, {2, 0}, {10, 1}, {20, 1}, {30, 2}};
  for (const OutputCase& c : cases) {
    EXPECT_EQ(colony_daily_output(c.factories, c.extraction, by_id, by_output, tiers), c.want)
        << c.what;
  }
}

TEST(ColonyDailyOutput, AProductOnARecipeLoopGivesNoOutput) {
  PiRecipes recipes = {schematic(1, 10, {{20, 1}}), schematic(2, 20, {{10, 1}, {5, 1}})};
  // Resource 5 is extracted, yet the loop between 10 and 20 gives no result instead of falling
  // back to the extractor.
  EXPECT_FALSE(colony_daily_output(std::vector<int64_t>{1}, {{5, 100}}, schematics_by_id(recipes),
                                   schematics_by_output(recipes), {}));
}

}  // namespace
}  // namespace brelvix::domain
