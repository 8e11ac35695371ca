// The planner's tables: the planet guide, the office taxes, the terms sentence, the pilots and
// every chain.
#include "app/pi/pi_plan_tables.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "pi_fixture.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

using domain::ChainRow;
using domain::PiScanResult;

// Only the revenue is set and the costs stay at their defaults, so `net` comes out unchanged: 4e6
// shows as 4.00M. Extractors are pairs of type id and heads, factories pairs of recipe id and
// count. Recipe 999 isn't among the recipes of plan(), which tests a factory without a known name.
ChainRow planned_chain(std::string label, double net) {
  ChainRow row;
  row.label = std::move(label);
  row.tier = 2;
  row.units = 120;
  row.revenue = net;
  row.plan.extractors = {{1, 6}, {2, 5}};
  row.plan.factories = {{100, 2}, {999, 1}};
  return row;
}

// A command center level of 0 makes a pilot who can't plant, whatever the planet limit says.
domain::PiPilot pilot(std::string name, uint32_t level, uint32_t limit) {
  domain::PiPilot entry;
  entry.name = std::move(name);
  entry.command_center_level = level;
  entry.planet_limit = limit;
  return entry;
}

// Jita with two Temperate planets: Jita I has five chains and the player's own 7.5 % tax, Jita
// II none. Ava and Bo both plant Fertilizer on Jita I at level 4.
PiScanResult plan() {
  PiScanResult result;
  result.type_names = {{1, "Microorganisms"}, {2, "Complex Organisms"}};
  result.recipes[100].name = "Bacteria";
  domain::PiSystemRates jita;
  jita.name = "Jita";
  jita.tax = 0.1;
  result.plan_terms = {jita};
  result.planets = {{"Jita I", "Temperate", 40000001, 0, 0.075, true}, {"Jita II", "Temperate", 40000002, 0, 0.1, false}};
  result.planet_chains[40000001] = {planned_chain("Fertilizer", 5e6), planned_chain("Coolant", 4e6),
                                    planned_chain("Water", 3e6), planned_chain("Oxides", 2e6),
                                    planned_chain("Silicate", 1e6)};
  result.planet_chains[40000002] = {};
  result.pilots = {pilot("Ava", 4, 3), pilot("Bo <alt>", 4, 1), pilot("Cy", 0, 6)};
  // The first number is the pilot's position in the list above: 0 is Ava, 1 is Bo. Cy has no
  // allocation.
  result.allocations = {{0, 0, planned_chain("Fertilizer", 5e6)}, {1, 0, planned_chain("Fertilizer", 5e6)}};
  result.hub_name = "Jita";
  return result;
}

// The temporary home and the cleared documents variable keep the lookup of template files away
// from the real folders of whoever runs the tests, so the outcome is the same on every machine.
class PiPlanTablesTest : public ::testing::Test {
 protected:
  testing::TempHome home_;
  testing::ScopedEnv documents_{"XDG_DOCUMENTS_DIR", nullptr};
};

TEST_F(PiPlanTablesTest, TheGuideListsEachPlanetWithAChainAndOneTemplateLineForTwoPilots) {
  PiScanResult result = plan();
  // Only the name is recorded here and no file is written, which is why the guide both names the
  // template as written and marks it as missing.
  result.templates_written = {"Jita Temperate - Fertilizer (CC4)"};
  std::string guide = render_pi_planet_guide(result);
  EXPECT_TRUE(guide.starts_with("<section class=\"panel pi-sec\"><details data-pi=\"planet-guide\">")) << guide;
  // Ava and Bo share one template because chain, planet type and command center level are all the
  // same; the level is part of the name, as CC4. Bo's name also proves that pilot names are
  // escaped.
  EXPECT_TRUE(holds(guide, "<tr><td><b>Jita I</b></td><td>Temperate</td><td>Fertilizer <span class=\"muted "
                           "small\">P2</span></td><td><b>Microorganisms + Complex Organisms</b></td>"
                           "<td>Microorganisms</td><td class=\"small\">Ava, Bo &lt;alt&gt; <span class=\"muted\">→ "
                           "Jita Temperate - Fertilizer (CC4) <span class=\"warn\""));
  EXPECT_TRUE(holds(guide, "(file missing)</span> · heads: 6 Microorganisms + 5 Complex Organisms</span></td></tr>"));
  EXPECT_FALSE(holds(guide, "Jita II")) << "a planet without chains has no row";
  EXPECT_TRUE(holds(guide, " <b>Written by the last scan: Jita Temperate - Fertilizer (CC4).</b></p>"));

  result.template_error = "Couldn't find your Documents folder.";
  // For a plan the scan chose itself, the guide leaves out the sentence on when templates are
  // written.
  result.auto_plan = true;
  guide = render_pi_planet_guide(result);
  EXPECT_TRUE(holds(guide, " <b class=\"warn\">Couldn&#39;t write templates: Couldn&#39;t find your Documents "
                           "folder.</b>"));
  EXPECT_FALSE(holds(guide, "Templates are written once"));

  result.planet_chains.clear();
  // Without a single chain the result is an empty string, not an empty panel, so the planner can
  // append it unconditionally.
  EXPECT_EQ(render_pi_planet_guide(result), "");
}

TEST_F(PiPlanTablesTest, OfficeTaxRowsShowThePlayersFigureAndTheNextBest) {
  std::string rows = render_pi_office_tax_rows(plan());
  // The player's 0.075 fills the field as 7.5, while the system's 0.1 is only its placeholder.
  EXPECT_TRUE(holds(rows, "<input type=\"hidden\" name=\"pt_id\" value=\"40000001\"><input type=\"number\" "
                          "name=\"pt_tax\" value=\"7.5\" placeholder=\"10.0\""))
      << rows;
  // Jita II has no figure of its own, so its value is empty. Filling in 10.0 would turn the
  // system's rate into a player's figure at the next save.
  EXPECT_TRUE(holds(rows, "name=\"pt_tax\" value=\"\" placeholder=\"10.0\""));
  // The best chain, Fertilizer, has its own cell; this one takes the next three, so the fifth,
  // Silicate, is left out.
  EXPECT_TRUE(holds(rows, "<td class=\"muted small\">Coolant 4.00M · Water 3.00M · Oxides 2.00M</td>"));
  EXPECT_TRUE(holds(rows, "<td><span class=\"muted\">nothing profitable on its own</span></td><td class=\"num\">-</td>"
                          "<td class=\"num\">-</td><td class=\"muted small\"></td>"));
}

TEST_F(PiPlanTablesTest, TheTermsSentenceCountsTheNpcTaxInHighSec) {
  domain::PiSystemRates terms;
  terms.name = "Jita";
  terms.security = 0.95;
  terms.tax = 0.1;
  terms.per_head = 400;
  terms.hub_jumps = 0;
  // In high-sec the NPC part is 10% less a tenth of itself for each skill level, on top of the
  // owner's 10%. Level 3 leaves 7%, so 17.0 in all; level 5 leaves 5%, so 15.0; level 0 leaves the
  // full 10%, so 20.0.
  const std::pair<uint32_t, const char*> cases[] = {{3, "17.0"}, {5, "15.0"}, {0, "20.0"}};
  for (auto [level, total] : cases) {
    EXPECT_EQ(pi_terms_sentence(terms, level, "Jita"),
              fmt::format("Jita: 400 raw units per head an hour (estimate for its security; set your survey in "
                          "Settings), export tax {}% (owner 10.0%, default + high-sec NPC 10% less Customs Code "
                          "Expertise {}), courier 0 high-sec jumps to Jita.",
                          total, level));
  }
  // Security 0.04 is outside high-sec, so the NPC part disappears and the total is the owner's
  // 10.0% alone, even at skill level 5.
  terms.security = 0.04;
  terms.tax_override = true;
  terms.hub_jumps = 9;
  // The ring is the stretch the player flies to reach high-sec, and the 9 jumps are the courier's
  // part after it. A ring left at its default gives the courier-only wording above.
  terms.hub_ring = 2;
  // 4.25 days is an exact tie at one decimal and goes to the even digit, hence 4.2 in the
  // sentence.
  terms.head_source = {domain::HeadRateSource::Measured, 3, 4.25};
  EXPECT_EQ(pi_terms_sentence(terms, 5, "Amarr"),
            "Jita: 400 raw units per head an hour (measured from your 3 extractors here, 4.2-day programs), export tax "
            "10.0% (owner's rate, your figure, no NPC tax outside high-sec), you fly 2 low/null jumps to high-sec, "
            "then a courier 9 jumps to Amarr.");
  // An empty value means that no route exists, which differs from the 0 used above, where the
  // system is the hub itself.
  terms.hub_jumps.reset();
  EXPECT_TRUE(pi_terms_sentence(terms, 5, "Amarr").ends_with(", no route to Amarr."));
}

TEST_F(PiPlanTablesTest, PilotRowsCountOnlyPilotsWhoCanPlant) {
  PiScanResult result = plan();
  // Ava's second colony has no planet name, so its type stands in, with a capital letter: Barren.
  result.pilots[0].colonies = {{"Jita I", "temperate", 40000001, 4, 9}, {"", "barren", 40000009, 3, 12}};
  // The first letter takes two bytes in UTF-8, so a capital made from the first byte alone would
  // fail here.
  result.pilots[1].colonies = {{"", "ärger", 40000010, 1, 2}};
  PiPilotRows rows = render_pi_pilot_rows(result, 1e6);
  // At 1e6 a slot, Ava's 3 and Bo's 1 make 4e6. Cy's 6 planets add nothing at level 0; counting
  // them would give 10e6. Planets already in use aren't subtracted: Ava has 2 of 3 taken and still
  // counts for 3.00M.
  EXPECT_DOUBLE_EQ(rows.slot_total, 4e6);
  EXPECT_TRUE(holds(rows.html, "<tr><td><b>Ava</b></td><td class=\"num\">4</td><td class=\"num\">2 / 3</td><td><b>"
                               "Jita I</b> (L4, 9 pins), Barren (L3, 12 pins)</td><td class=\"num\">3.00M</td></tr>"))
      << rows.html;
  EXPECT_TRUE(holds(rows.html, "Ärger (L1, 2 pins)"));
  EXPECT_TRUE(holds(rows.html, "<td><b>Cy</b></td><td class=\"num\">0</td><td class=\"num\">0 / 6</td><td><span "
                               "class=\"muted\">none</span></td><td class=\"num\"><span class=\"muted\">train Command "
                               "Center Upgrades</span></td>"));
}

TEST_F(PiPlanTablesTest, EveryChainRowWithItsLayout) {
  PiScanResult result = plan();
  result.type_chains[{0, "Temperate"}] = result.planet_chains[40000001];
  std::string rows = render_pi_chain_rows(result, domain::PiSettings{});
  EXPECT_TRUE(rows.starts_with("<tr><td>Temperate</td><td><img src=\"")) << rows;
  // Type ids become names through type_names and factory ids through the recipes. Recipe 999 is
  // unknown and leaves its name blank, yet the row is still drawn.
  EXPECT_TRUE(holds(rows, "Extractors: Microorganisms (6 heads), Complex Organisms (5 heads). Factories: 2 × Bacteria, "
                          "1 × . Plus 1 launchpad.<br>Power grid 0 / 0"));
  EXPECT_TRUE(holds(rows, "<details><summary>Show layout</summary><svg "));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 0);
  size_t count = 0;
  for (size_t at = rows.find("<tr>"); at != std::string::npos; at = rows.find("<tr>", at + 1)) ++count;
  // Five chains, five rows: the layout drawing inside a row adds no table row of its own.
  EXPECT_EQ(count, 5u);
}

}  // namespace
}  // namespace brelvix::app
