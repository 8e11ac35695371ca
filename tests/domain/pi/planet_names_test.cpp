/*
 * Pins the exact, case-sensitive lookup from a planet type's name to its id, and the building of a
 * planet's name from its system's name and its index.
 */
#include "domain/pi/planet_names.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

TEST(PlanetNames, PlanetTypeIdsByExactName) {
  EXPECT_EQ(planet_type_id("Temperate"), 11);
  EXPECT_EQ(planet_type_id("Plasma"), 2063);
  EXPECT_EQ(planet_type_id("Barren"), 2016);
  EXPECT_FALSE(planet_type_id("barren"));
  EXPECT_FALSE(planet_type_id("Shattered"));
}

// An index of zero or below adds no numeral. 1994 splits into M, CM, XC and IV.
TEST(PlanetNames, RomanNumeralsAfterTheSystemName) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "Amarr"},     {-3, "Amarr"},           {1, "Amarr I"},
      {4, "Amarr IV"},  {9, "Amarr IX"},         {14, "Amarr XIV"},
      {40, "Amarr XL"}, {1994, "Amarr MCMXCIV"}, {4000, "Amarr MMMM"},
  };
  for (const auto& [index, want] : cases) EXPECT_EQ(roman_numeral("Amarr", index), want) << index;
}

}  // namespace
}  // namespace brelvix::domain
