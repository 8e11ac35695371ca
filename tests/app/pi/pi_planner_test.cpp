// The planner frame: the best move, the system finder and its plan buttons, the sections.
#include "app/pi/pi_planner.hpp"

#include <gtest/gtest.h>

#include "pi_fixture.hpp"

namespace brelvix::app {
namespace {

using domain::PiScanResult;
using domain::PiSystemRow;

// The extractor and factory lists stay empty, which is why the best move below reads "Extractors:
// . Factories: ." The volume is per unit and feeds the monthly haul.
domain::ChainRow chain(std::string label, double net) {
  domain::ChainRow row;
  row.label = std::move(label);
  row.tier = 2;
  row.units = 120;
  row.volume = 1.5;
  row.revenue = net;
  return row;
}

// `in_plan` marks the rows whose value the finder compares the others with. The name and the flag
// are set apart so that a test can let them disagree.
PiSystemRow system_row(std::string name, double isk, bool in_plan, double security = 0.9) {
  PiSystemRow row;
  row.name = std::move(name);
  row.isk_per_day = isk;
  row.in_plan = in_plan;
  row.security = security;
  return row;
}

PiScanResult result() {
  PiScanResult scan;
  scan.plan_label = "Jita";
  scan.hub_name = "Jita";
  scan.plan_systems = {{"Jita", 0.95}};
  scan.planets = {{"Jita I", "Temperate", 1, 0, 0.1, false}, {"Jita II", "Barren", 2, 0, 0.1, false}};
  // The keys 1 and 2 are the planet ids given above. Both chains net the same 2e6, so the best
  // move has to settle a tie.
  scan.planet_chains[1] = {chain("Fertilizer", 2e6)};
  scan.planet_chains[2] = {chain("Coolant", 2e6)};
  domain::PiSystemRates jita;
  jita.name = "Jita";
  scan.plan_terms = {jita};
  return scan;
}

// The finder's rows need no universe; the income panel inside reads the home's empty databases.
class PiPlannerTest : public PiTest {};

TEST_F(PiPlannerTest, TheBestMoveIsTheFirstPlanetOfTheBestNet) {
  domain::PiSettings settings;
  std::string html = render_pi_planner(result(), settings);
  // The tie goes to the planet listed first, Jita I. The month is 30 days: 120 units of 1.5 m³
  // make 180 m³ a day, so 5,400 m³, and 2.00M a day makes 60.00M.
  EXPECT_TRUE(html.starts_with("<div class=\"lp-best pi-top\"><span class=\"muted small\">Best move in Jita</span>"
                               "<p>Jita I (Temperate): make Fertilizer (P2), about 120.0 a day worth 2.00M a day after "
                               "export tax, hauling and Jita fees. Extractors: . Factories: . Plus 1 launchpad. Restart "
                               "the extractors every 7 days (remotely); export whenever you like: a month makes about "
                               "5,400 m³ (60.00M).</p></div>"))
      << html;
  for (const char* section : {"finder", "pi-in-system", "plan-and-results", "how-to-lay-it-out", "your-pilots",
                              "every-chain-by-planet-type"}) {
    // The closing bracket right after the name also checks that each of these sections starts
    // collapsed, since an open one has the word "open" there.
    EXPECT_TRUE(holds(html, std::string("<details data-pi=\"") + section + "\">")) << section;
  }

  PiScanResult none = result();
  // The plan system and its planets remain, so the box can still name Jita; only the planet guide
  // goes, as it has nothing to list.
  none.planet_chains.clear();
  html = render_pi_planner(none, settings);
  EXPECT_TRUE(holds(html, "<p>No profitable self-contained P2+ chain found in Jita.</p>"));
  EXPECT_FALSE(holds(html, "data-pi=\"planet-guide\""));
}

TEST_F(PiPlannerTest, AScanThatPlannedOnItsOwnSuggestsAndOpensTheFinder) {
  PiScanResult scan = result();
  // This flag alone turns the best move into a suggestion and opens the finder, where the player
  // can keep the system or pick another.
  scan.auto_plan = true;
  scan.home_name = "Amarr";
  domain::PiSettings settings;
  // Zero means no jump limit and not "the home system only", so the finder says "any distance".
  settings.max_jumps = 0;
  std::string html = render_pi_planner(scan, settings);
  EXPECT_TRUE(holds(html, "<p>Suggested: Jita is the best system for your pilots near Amarr. Plan here (System finder "
                          "below) to keep it, or pick another. Jita I (Temperate)"))
      << html;
  EXPECT_TRUE(holds(html, "<details data-pi=\"finder\" open>"));
  EXPECT_TRUE(holds(html, "security 0.5+ any distance from Amarr</span>"));
  // The scan carries no finder rows, so the finder explains that in place of an empty table.
  EXPECT_TRUE(holds(html, "No system passes the filters"));
}

TEST_F(PiPlannerTest, WithoutAPlanSystemTheBoxSaysWhyAndNoSectionNamesNothing) {
  struct Case {
    const char* what;
    bool auto_plan;
    std::vector<std::string> notes;
    const char* box;
  };
  // With no plan system there are two explanations. A scan that chose for itself points to the
  // filters, while one given names repeats its note and points to the names in the settings.
  const Case cases[] = {
      {"no system passes the filters", true, {},
       "<p>No system passes the filters with a profitable chain for your pilots. Lower the minimum security or raise "
       "the jump limit in Settings.</p>"},
      {"the named systems aren't there", false, {"No k-space system with planets called Jota."},
       "<p>No k-space system with planets called Jota. Correct the PI systems in Settings, or leave them empty to have "
       "the best system suggested.</p>"},
  };
  for (const Case& c : cases) {
    PiScanResult scan;
    scan.hub_name = "Jita";
    scan.auto_plan = c.auto_plan;
    scan.notes = c.notes;
    std::string html = render_pi_planner(scan, domain::PiSettings{});
    // One operand has to be a std::string, because two C strings can't be joined with +.
    EXPECT_TRUE(html.starts_with("<div class=\"lp-best pi-top\"><span class=\"muted small\">Best move</span>" +
                                 std::string(c.box)))
        << c.what << ": " << html;
    EXPECT_TRUE(holds(html, "<details data-pi=\"finder\"")) << c.what;
    // Text that would come out with an empty system name, such as "found in .", and the sections
    // that depend on a plan. The finder stays, since it is the way to pick a system.
    for (const char* gone : {"Best move in", "Suggested:", "found in .", "data-pi=\"pi-in-system\"",
                             "data-pi=\"plan-and-results\"", "data-pi=\"how-to-lay-it-out\"",
                             "data-pi=\"your-pilots\"", "data-pi=\"every-chain-by-planet-type\"", "0 planets"}) {
      EXPECT_FALSE(holds(html, gone)) << c.what << ": " << gone;
    }
  }
}

// What the scan couldn't read of a pilot and its notes lead the page, above the best move and the
// "No system passes the filters" box, not inside a collapsed section.
TEST_F(PiPlannerTest, TheScansGapsAndNotesLeadThePage) {
  const domain::PilotReadGap bo_skills{.pilot = "Bo", .read = "skills", .error = "ESI 500 on /characters/2/skills: boom"};
  // Each gap reads as pilot, what was read and the error, and the notes follow in the same
  // paragraph. The raw literal and the plain one below it are joined into one string, and the
  // apostrophe is expected escaped.
  const std::string panel =
      R"(<section class="panel"><div class="body"><p class="warnc">Bo skills: ESI 500 on /characters/2/skills: )"
      "boom<br>No route from Tama to Jita: hauling isn&#39;t priced.</p></div></section>";
  PiScanResult planned = result();
  PiScanResult unplanned;
  unplanned.hub_name = "Jita";
  unplanned.auto_plan = true;
  // The unplanned scan chose for itself, so its box talks about the filters and has no reason to
  // repeat the note.
  for (PiScanResult* scan : {&planned, &unplanned}) {
    scan->unread = {bo_skills};
    scan->notes = {"No route from Tama to Jita: hauling isn't priced."};
    std::string html = render_pi_planner(*scan, domain::PiSettings{});
    EXPECT_TRUE(html.starts_with(panel + R"(<div class="lp-best pi-top">)")) << html;
    // The first and the last hit at the same place mean a single occurrence. The check above has
    // already shown that there is one.
    EXPECT_EQ(html.find("hauling isn&#39;t priced"), html.rfind("hauling isn&#39;t priced")) << "once";
  }
}

TEST_F(PiPlannerTest, FinderRowsAgainstThePlan) {
  PiScanResult scan = result();
  scan.plan_systems = {{"Jita", 0.95}, {"Perimeter", 0.9}};
  // Jita is the row in the plan, so its 3e6 is what the others are measured against. PERIMETER
  // carries no flag and matches the plan only by name, in other letter case.
  scan.systems = {system_row("Jita", 3e6, true), system_row("PERIMETER", 3e6, false),
                  system_row("Tama", 1.5e6, false, 0.04), system_row("Amarr", 3e6, false)};
  std::string finder = render_pi_system_finder(scan, domain::PiSettings{});
  EXPECT_TRUE(holds(finder, "anywhere (no industry home known yet, so no jump limit)"));
  EXPECT_TRUE(holds(finder, "<td class=\"num\"><span class=\"muted small\">your plan</span></td><td><span "
                            "class=\"muted small\">planned</span><form method=\"post\" action=\"/pi/systems\" "
                            "class=\"inline\"><input type=\"hidden\" name=\"system\" value=\"Jita\"><input "
                            "type=\"hidden\" name=\"mode\" value=\"remove\">"))
      << finder;
  EXPECT_TRUE(holds(finder, "value=\"PERIMETER\"><input type=\"hidden\" name=\"mode\" value=\"remove\">"))
      << "a plan name in other letter case";
  // A system worth exactly as much as the plan counts as good and shows +0, not an empty cell.
  EXPECT_TRUE(holds(finder, "<span class=\"good\">+0</span>"));
  // Rounding 0.04 to one decimal would show 0.0, which reads as null-sec. Security just above zero
  // is therefore shown as 0.1.
  EXPECT_TRUE(holds(finder, "<b>Tama</b></td><td class=\"num\">0.1</td>"));
  // 1.5M less the plan's 3M is -1.50M, written with the true minus sign U+2212 and not a hyphen.
  EXPECT_TRUE(holds(finder, "<span class=\"bad\">\u22121.50M</span>"));
  // A system outside the plan gets a button that replaces the plan, and a second form follows it.
  EXPECT_TRUE(holds(finder, "value=\"Amarr\"><input type=\"hidden\" name=\"mode\" value=\"set\"><button class=\"btn sm "
                            "primary\" title=\"Plan all your pilots here\">Plan here</button></form> <form"));

  // The plan's systems are still named, but no row carries the flag any more, so there is no value
  // to compare with and no difference is shown.
  for (PiSystemRow& row : scan.systems) row.in_plan = false;
  finder = render_pi_system_finder(scan, domain::PiSettings{});
  EXPECT_FALSE(holds(finder, "class=\"good\">+")) << "no plan value: every cell is -";
  EXPECT_FALSE(holds(finder, "class=\"bad\">"));
}

}  // namespace
}  // namespace brelvix::app
