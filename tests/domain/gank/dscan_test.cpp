/*
 * Checks the path from a pasted directional scan to its summary. A distance text becomes
 * kilometres, a tab-separated line becomes a row, a whole text becomes rows in line order, and the
 * rows are then counted by the class a lookup function gives for their type name. A missing
 * distance stays distinct from 0 the whole way, because it decides whether a ship counts as near.
 */
#include "domain/gank/dscan_reader.hpp"
#include "domain/gank/dscan_summary.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

// Kilometres in one AU, as distances are kept in kilometres whatever unit the text has.
constexpr double AU = 149597870.7;

TEST(ParseDscanDistance, ReadsTheClientsNumberFormats) {
  struct Case { const char* text; std::optional<double> km; };
  // A lone separator followed by three digits groups thousands, even in "1.234 AU"; followed by
  // one or two digits it is the decimal mark, as in "12,34 km". With both kinds present the last
  // one is the decimal mark, and a repeated one groups. Units are read in either case and in
  // several languages, but a number without a unit, a unit without a number or text after the unit
  // gives no distance.
  const Case cases[] = {
      {"1,234 km", 1234},
      {"1.234 km", 1234},
      {"1,5 AU", 1.5 * AU},
      {"12 345 km", 12345},
      {"12\u202F345 km", 12345},
      {"12\u00A0345 km", 12345},
      {"12\u2009345 km", 12345},
      {"1.234,5 km", 1234.5},
      {"1,234.5 km", 1234.5},
      {"1.234.567 km", 1234567},
      {"500 m", 0.5},
      {"1.234 AU", 1234 * AU},
      {"2.5 au", 2.5 * AU},
      {"12,34 km", 12.34},
      {"  7 KM ", 7},
      {"3 км", 3},
      {"3 КМ", 3},
      {"250 м", 0.25},
      {"1,5 а.е.", 1.5 * AU},
      {"1,5 а. е.", 1.5 * AU},
      {"2 UA", 2 * AU},
      {"2 AE", 2 * AU},
      {"1 234", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
      {"3 ly", std::nullopt},
      {"km", std::nullopt},
      {". km", std::nullopt},
      {"12 km away", std::nullopt},
  };
  for (const Case& c : cases) {
    auto km = parse_dscan_distance(c.text);
    // This has to stop the test on a mismatch, because the wanted value is dereferenced below.
    ASSERT_EQ(km.has_value(), c.km.has_value()) << c.text;
    if (km) {
      EXPECT_DOUBLE_EQ(*km, *c.km) << c.text;
    }
  }
}

TEST(StripNumberSpaces, DropsEveryDigitGroupBlank) {
  EXPECT_EQ(strip_number_spaces("1 2\u00A03\u20094\u202F5\u20036"), "12345\u20036");
}

TEST(ParseDscanLine, ReadsThreeAndFourColumnCopies) {
  auto full = parse_dscan_line("587\tRifter\tRifter\t1,234 km");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->type_id, 587);
  EXPECT_EQ(full->name, "Rifter");
  EXPECT_EQ(full->type_name, "Rifter");
  EXPECT_EQ(full->distance_km, 1234);

  // Three columns have no type id in front. Names are trimmed, and "-" leaves the distance empty
  // without losing the row.
  auto old = parse_dscan_line(" Bob's Rifter \t Rifter \t-");
  ASSERT_TRUE(old);
  EXPECT_FALSE(old->type_id);
  EXPECT_EQ(old->name, "Bob's Rifter");
  EXPECT_EQ(old->type_name, "Rifter");
  EXPECT_FALSE(old->distance_km);

  // A plus sign before the id and columns past the fourth are accepted, and "0 m" is a real
  // distance of 0, not a missing one.
  auto extra = parse_dscan_line("+11\tx\tMobile Depot\t0 m\tmore");
  ASSERT_TRUE(extra);
  EXPECT_EQ(extra->type_id, 11);
  EXPECT_EQ(extra->distance_km, 0);

  // In order: an id that is no number, two empty type names, no tabs, too few columns, and an id
  // too large for int64.
  for (const char* skipped :
       {"Rifter\tRifter\tRifter\t1 km", "587\tRifter\t\t1 km", "Rifter\t\t-", "Rifter Rifter 1 km",
        "Rifter\tRifter", "99999999999999999999\ta\tb\tc"}) {
    EXPECT_FALSE(parse_dscan_line(skipped)) << skipped;
  }
}

TEST(ParseDscanText, KeepsTheRowsInLineOrder) {
  auto rows = parse_dscan_text("587\tA\tRifter\t1 km\r\nnot a row\n\n603\tB\tMerlin\t2 AU");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "A");
  EXPECT_EQ(rows[0].distance_km, 1);
  EXPECT_EQ(rows[1].type_name, "Merlin");
  EXPECT_TRUE(parse_dscan_text("").empty());
}

DscanRow row(const char* type_name, std::optional<double> km = std::nullopt) {
  return {std::nullopt, km, "x", type_name};
}

// A type that isn't in the table has no class, which the summary has to cope with for "Unknown
// Thing".
std::optional<DscanClass> classify(const DscanRow& r) {
  static const std::map<std::string, DscanClass> types = {
      {"Rifter", {"Frigate", "Ship"}},
      {"Thrasher", {"Destroyer", "Ship"}},
      {"Catalyst", {"Destroyer", "Ship"}},
      {"Hobgoblin I", {"Combat Drone", "Drone"}},
      {"Templar", {"Light Fighter", "Fighter"}},
      {"Astrahus", {"Citadel", "Structure"}},
      {"Mobile Depot", {"Mobile Depot", "Deployable"}},
      {"Core Scanner Probe I", {"Scanner Probe", "Charge"}},
      {"Warp Disrupt Probe", {"Interdiction Probe", "Charge"}},
      {"Mobile Warp Disruptor I", {"Mobile Warp Disruptor", "Celestial"}},
      {"Sun", {"Sun", "Celestial"}},
  };
  auto it = types.find(r.type_name);
  if (it == types.end()) return std::nullopt;
  return it->second;
}

TEST(SummarizeDscan, CountsShipsByGroupTypeAndRange) {
  std::vector<DscanRow> rows = {
      row("Catalyst", 10000),    row("Catalyst", 10000.5), row("Thrasher", 50),
      row("Rifter"),             row("Thrasher", 9000),    row("Hobgoblin I", 20),
      row("Templar"),            row("Astrahus"),          row("Mobile Depot"),
      row("Mobile Depot"),       row("Core Scanner Probe I"), row("Warp Disrupt Probe"),
      row("Mobile Warp Disruptor I"), row("Sun"),          row("Unknown Thing"),
  };
  DscanSummary s = summarize_dscan(rows, classify);
  // Rows without a class, or of a class that isn't counted, are still part of the total.
  EXPECT_EQ(s.rows, 15u);
  EXPECT_EQ(s.ships, 5u);
  EXPECT_EQ(s.ships_near, 3u);  // exactly 10,000 km is near; no distance is not
  EXPECT_EQ(s.drones, 2u);
  // Each group holds its ships and how many of them are near. Of the four destroyers, the Catalyst
  // at 10,000.5 km is the one too far.
  std::map<std::string, DscanShipGroup> groups = {{"Destroyer", {4, 3}}, {"Frigate", {1, 0}}};
  EXPECT_EQ(s.ship_groups, groups);
  // Highest count first, then by name, so Catalyst precedes Thrasher at 2 each.
  EXPECT_EQ(s.ship_types, (DscanCounts{{"Catalyst", 2}, {"Thrasher", 2}, {"Rifter", 1}}));
  EXPECT_EQ(s.structures, (DscanCounts{{"Mobile Depot", 2}, {"Astrahus", 1}}));
  EXPECT_EQ(s.probes, (DscanCounts{{"Core Scanner Probe I", 1}, {"Mobile Warp Disruptor I", 1},
                                   {"Warp Disrupt Probe", 1}}));
}

TEST(SummarizeDscan, AScanWithoutShips) {
  std::vector<DscanRow> rows = {row("Sun"), row("Unknown Thing")};
  DscanSummary s = summarize_dscan(rows, classify);
  EXPECT_EQ(s.rows, 2u);
  EXPECT_EQ(s.ships, 0u);
  EXPECT_TRUE(s.ship_groups.empty());
  EXPECT_TRUE(s.ship_types.empty());
}

}  // namespace
}  // namespace brelvix::domain
