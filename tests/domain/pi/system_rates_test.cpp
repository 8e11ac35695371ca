/*
 * Checks how one system's rates are assembled from the stored settings, the measured yields and
 * the hub rings. Yields and rings are found by system id, but a system's own terms by its name, so
 * both must be passed for the same system. Each value falls back on its own: a system with terms
 * for the tax alone still takes its units per head from elsewhere.
 */
#include "domain/pi/system_rates.hpp"

#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

namespace brelvix::domain {
namespace {

PiSettings settings(const char* stored) {
  return pi_settings_from_json(nlohmann::json::parse(stored));
}

const char* const FIGURES = R"({"per_head": 500, "per_head_low": 300, "per_head_null": 200,
    "tax_pct": 8, "system_terms": {"Amarr": {"tax_pct": 5}, "Rens": {"per_head": 300}}})";

struct HeadCase {
  const char* name;
  double security;
  std::optional<double> measured;
  HeadRateSource::Kind source;
  double per_head;
};

// A measurement is rounded to whole units, so 812.5 gives 813, and one of 0 counts as none.
// Security is rounded to a tenth before the band is chosen: 0.45 reads as high (500) and 0.44 as
// low (300). Anything above zero stays low, even 0.04, which would round to 0.0.
TEST(PiSystemRates, UnitsPerHeadComeFromTheTermsThenTheMeasurementThenTheSecurity) {
  const HeadCase cases[] = {
      {"Amarr", 1.0, 812.6, HeadRateSource::Measured, 813},
      {"Amarr", 1.0, 812.5, HeadRateSource::Measured, 813},
      {"Rens", 0.9, 812.6, HeadRateSource::Override, 300},
      {"Hek", 0.5, 0, HeadRateSource::SecurityDefault, 500},
      {"Hek", 0.45, {}, HeadRateSource::SecurityDefault, 500},
      {"Hek", 0.44, {}, HeadRateSource::SecurityDefault, 300},
      {"Hek", 0.04, {}, HeadRateSource::SecurityDefault, 300},
      {"Hek", 0.0, {}, HeadRateSource::SecurityDefault, 200},
      {"Hek", -0.3, {}, HeadRateSource::SecurityDefault, 200},
  };
  PiSettings pi = settings(FIGURES);
  for (const HeadCase& c : cases) {
    MeasuredYields measured;
    // The map stays empty for a case without a measurement. The 4 and 2.5 must come back unchanged
    // in the head source.
    if (c.measured) measured[7] = {*c.measured, 4, 2.5};
    PiSystemRates rates = pi_system_rates(pi, {}, measured, 7, c.name, c.security);
    EXPECT_EQ(rates.head_source.kind, c.source) << c.name << " " << c.security;
    EXPECT_EQ(rates.per_head, c.per_head) << c.name << " " << c.security;
    if (c.source == HeadRateSource::Measured) {
      EXPECT_EQ(rates.head_source, (HeadRateSource{HeadRateSource::Measured, 4, 2.5}));
    }
  }
}

TEST(PiSystemRates, TaxAndRouteAndTheNameMatchWhateverItsCase) {
  HubRings rings{{7, {3, 0}}, {8, {6, 2}}};
  for (const char* stored :
       {R"({"tax_pct": 8, "system_terms": {"amarr": {"tax_pct": 5}}})",
        R"({"tax_pct": 8, "system_terms": {"AMARR": {"tax_pct": 5}}})"}) {
    PiSystemRates rates = pi_system_rates(settings(stored), rings, {}, 7, "Amarr", 1.0);
    EXPECT_EQ(rates.tax, 0.05) << stored;
    EXPECT_TRUE(rates.tax_override) << stored;
    EXPECT_EQ(rates.name, "Amarr");
    EXPECT_EQ(rates.security, 1.0);
    EXPECT_EQ(rates.hub_jumps, 3u);
    EXPECT_EQ(rates.hub_ring, 0u);
  }

  // The terms for Rens set only per_head, so the general 8 percent applies and no override is
  // reported.
  PiSystemRates outside = pi_system_rates(settings(FIGURES), rings, {}, 8, "Rens", 0.2);
  EXPECT_EQ(outside.tax, 0.08);
  EXPECT_FALSE(outside.tax_override);
  EXPECT_EQ(outside.hub_jumps, 6u);
  EXPECT_EQ(outside.hub_ring, 2u);

  // System 9 is in no ring, yet its hub_ring reads 0 just like that of system 7, so callers must
  // look at hub_jumps first.
  PiSystemRates unreachable = pi_system_rates(settings(FIGURES), rings, {}, 9, "Hek", 0.5);
  EXPECT_FALSE(unreachable.hub_jumps);
  EXPECT_EQ(unreachable.hub_ring, 0u);
}

}  // namespace
}  // namespace brelvix::domain
