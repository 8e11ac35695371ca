// The layout cards and their setup steps.
#include "app/pi/pi_layout_cards.hpp"

#include <gtest/gtest.h>

namespace brelvix::app {
namespace {

using domain::ChainRow;
using domain::PiScanResult;

// The net is 2.5M - 0.3M - 0.2M = 2.00M a day, the figure in the card headings. Resource 7 and
// schematic 999 are missing from the scan below on purpose, to show how each step treats an
// unknown id.
ChainRow fertilizer() {
  ChainRow row;
  row.label = "Fertilizer & Co";
  row.tier = 2;
  row.units = 500;
  row.volume = 0.75;
  row.revenue = 2500000;
  row.tax = 300000;
  row.hauling = 200000;
  row.plan.extractors = {{1, 6}, {7, 5}};
  row.plan.factories = {{100, 2}, {999, 1}};
  return row;
}

// Holds a single system, so headings leave its name out until a test adds a second one.
PiScanResult scan() {
  PiScanResult result;
  result.max_cc_level = 4;
  result.type_names = {{1, "Microorganisms"}};
  domain::PiSchematic bacteria;
  bacteria.id = 100;
  bacteria.name = "Bacteria";
  bacteria.output_qty = 20;
  bacteria.cycle = 1800;
  result.recipes = {{100, bacteria}};
  domain::PiSystemRates jita;
  jita.name = "Jita";
  result.plan_terms = {jita};
  return result;
}

// Collects the text of each list item by skipping the 4 characters of the opening tag and stopping
// at the next closing tag. It expects a flat list; a nested item would be cut short.
std::vector<std::string> items(const std::string& list) {
  std::vector<std::string> found;
  for (size_t at = list.find("<li>"); at != std::string::npos; at = list.find("<li>", at + 4)) {
    found.push_back(list.substr(at + 4, list.find("</li>", at) - at - 4));
  }
  return found;
}

TEST(PiSetupSteps, SevenStepsFromThePlanAndTheSettings) {
  domain::PiSettings settings;
  // 3.6 days are rounded to 4, and both the program length and the visit step use the rounded
  // number.
  settings.visit_days = 3.6;
  std::string list = render_pi_setup_steps(fertilizer(), scan(), settings);
  ASSERT_TRUE(list.starts_with("<ol class=\"pi-steps\"><li>")) << list;
  ASSERT_TRUE(list.ends_with("</li></ol>"));
  std::vector<std::string> steps = items(list);
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0], "Plant the command center and upgrade it to level 4.");
  // A resource without a name is shown by its id, unlike an unknown schematic, which is dropped.
  EXPECT_EQ(steps[1], "Scan the planet for Microorganisms and 7 and put the launchpad where their hotspots meet.");
  EXPECT_TRUE(steps[2].find(": Microorganisms (6 heads), 7 (5 heads). ") != std::string::npos) << steps[2];
  EXPECT_TRUE(steps[2].find("Run each program for 4 days") != std::string::npos);
  EXPECT_TRUE(steps[3].ends_with("set their schematics: 2 × Bacteria.")) << "an unknown schematic is left out";
  EXPECT_TRUE(steps[5].starts_with("Every 4 days: restart the extractors."));
  // 500 units × 0.75 m³ make 375 m³ a day, and 10,000 / 375 is 26.7, shown as 27 days.
  EXPECT_EQ(steps[6],
            "Export whenever you want the ISK: the launchpad holds about 27 days of Fertilizer &amp; Co (375.0 m³ a "
            "day), so a trip once a month is plenty.");

  // A volume of 0 must not end in a division by zero: the days stay finite, as if 0.001 m³ were
  // made a day.
  ChainRow weightless = fertilizer();
  weightless.volume = 0;
  EXPECT_TRUE(items(render_pi_setup_steps(weightless, scan(), settings))[6].find("about 10000000 days") !=
              std::string::npos);
}

TEST(PiLayoutCards, OnePerPlanetTypeWithChainsNamedBySystemWhenThePlanHasSeveral) {
  PiScanResult result = scan();
  // The key is the system's index in plan_terms followed by the planet type. Temperate goes in
  // first, yet the Barren card leads, so cards follow the key order. Gas has no chains and gets no
  // card.
  result.type_chains[{0, "Temperate"}] = {fertilizer()};
  result.type_chains[{0, "Barren"}] = {fertilizer()};
  result.type_chains[{0, "Gas"}] = {};
  domain::PiSettings settings;
  std::string cards = render_pi_layout_cards(result, settings);
  const std::string barren = "<div class=\"pi-layout\"><h3>Barren: Fertilizer &amp; Co <span class=\"muted small\">"
                             "P2 · 2.00M a day</span></h3><svg ";
  EXPECT_TRUE(cards.starts_with(barren)) << cards;
  EXPECT_NE(cards.find("<h3>Temperate: "), std::string::npos);
  EXPECT_EQ(cards.find("Gas"), std::string::npos);
  EXPECT_NE(cards.find("</svg><ol class=\"pi-steps\">"), std::string::npos);

  domain::PiSystemRates tama;
  tama.name = "Tama";
  // The new system gets index 1, which the next key refers to. With two systems, each heading
  // names its own, the Jita cards included.
  result.plan_terms.push_back(tama);
  result.type_chains[{1, "Temperate"}] = {fertilizer()};
  cards = render_pi_layout_cards(result, settings);
  EXPECT_TRUE(cards.starts_with("<div class=\"pi-layout\"><h3>Jita Barren: ")) << cards;
  EXPECT_NE(cards.find("<h3>Tama Temperate: "), std::string::npos);
  EXPECT_EQ(render_pi_layout_cards(PiScanResult{}, settings), "");
}

}  // namespace
}  // namespace brelvix::app
