// The plan and results panel against the app database's daily colony record and wallet, on the
// shared fixture universe (whose Fertilizer is a planetary commodity and Tritanium is not).
#include "app/pi/pi_income.hpp"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/settings.hpp"
#include "pi_fixture.hpp"

namespace brelvix::app {
namespace {

using domain::PiScanResult;

// Tax and hauling keep their defaults, so the revenue given here is also the net figure that the
// panel adds up.
domain::ChainRow row(std::string label, double net) {
  domain::ChainRow chain;
  chain.label = std::move(label);
  chain.revenue = net;
  return chain;
}

// Ava plants on two Barren planets and a Gas one; Bo has nothing planned.
PiScanResult three_planet_plan() {
  // Each allocation holds a pilot index, a planet index and a chain. All three name pilot 0, which
  // leaves Bo in the table without a planet. Ava's chains add up to 1M + 0.5M + 0.25M = 1.75M a
  // day, or 52.50M over 30 days.
  PiScanResult result;
  result.plan_label = "Jita";
  result.planets = {{"Jita I", "Barren", 1, 0, 0.1, false},
                    {"Jita II", "Gas", 2, 0, 0.1, false},
                    {"Jita III", "Barren", 3, 0, 0.1, false}};
  domain::PiPilot ava;
  ava.name = "Ava";
  ava.character_id = 9101;
  domain::PiPilot bo;
  bo.name = "Bo <alt>";
  bo.character_id = 9102;
  result.pilots = {ava, bo};
  result.allocations = {{0, 0, row("Fertilizer", 1e6)}, {0, 1, row("Coolant", 5e5)}, {0, 2, row("Water", 2.5e5)}};
  return result;
}

class PiIncomeTest : public PiTest {
 protected:
  // The fixture universe has to be in place before a panel is rendered, because the profit figures
  // depend on which types are planetary commodities.
  PiIncomeTest() { universe(); }

  // Opens the app database anew for each statement and lets go of it on return, so the rows are
  // written before the panel reads them.
  void sql(const std::string& statement) {
    auto db = core::open_app_db(core::app_db_path());
    ASSERT_TRUE(db) << db.error();
    db->exec(statement);
  }

  // The clock stands at midday UTC, so taking off whole days lands safely inside the earlier date.
  // These dates must follow the test's clock, since it moves on a day with each test.
  std::string day(int back) {
    return base::format_ymd_date(base::unix_seconds(clock_.now()) - back * 86400.0);
  }
};

TEST_F(PiIncomeTest, ThePlanBesideWhatTheColoniesMakeNow) {
  // The latest day: Ava's two colonies sit idle at a loss; Cy isn't one of the scan's pilots.
  sql("INSERT INTO pi_daily VALUES ('" + day(1) + "', 9101, 1, 9, 10, 500000)");
  // Only the latest day counts as now, so the 500000 of the day before must not show up. The two
  // losses add up to -8000, yet the panel shows 0 and marks both colonies as idle.
  sql("INSERT INTO pi_daily VALUES ('" + day(0) + "', 9101, 1, 9, 0, -5000), ('" + day(0) +
      "', 9101, 2, 9, 0, -3000), ('" + day(0) + "', 9103, 5, 9, 10, 900000)");
  std::string html = render_pi_income(three_planet_plan());
  EXPECT_TRUE(html.starts_with("<section class=\"panel pi-sec\"><details data-pi=\"plan-and-results\"><summary>"));
  EXPECT_TRUE(holds(html, "<tr><td><b>Ava</b></td><td class=\"num\">3</td><td class=\"nowrap\"><b>2</b> Barren, "
                          "<b>1</b> Gas</td><td class=\"small\">Jita I <span class=\"muted\">Fertilizer</span> · "
                          "Jita II <span class=\"muted\">Coolant</span> · Jita III <span class=\"muted\">Water</span>"
                          "</td><td class=\"num\">1.75M</td><td class=\"num\"><b class=\"good\">52.50M</b></td>"
                          "<td class=\"num\">0 <span class=\"warnc small\">2 idle</span></td><td class=\"num\">0</td>"
                          "</tr>"))
      << html;
  // A pilot without planned planets or recorded colonies gets dashes instead of zeros, and the
  // markup in his name is escaped.
  EXPECT_TRUE(holds(html, "<tr><td><b>Bo &lt;alt&gt;</b></td><td class=\"num\">0</td><td class=\"nowrap\">-</td>"
                          "<td class=\"small\"><span class=\"muted\">no PI skills</span></td><td class=\"num\">-</td>"
                          "<td class=\"num\"><b class=\"good\">-</b></td><td class=\"num\">-</td>"
                          "<td class=\"num\">-</td></tr>"));
  EXPECT_TRUE(holds(html, "<tr class=\"total\"><td><b>Total</b></td><td class=\"num\">3</td><td class=\"nowrap\"><b>"
                          "2</b> Barren, <b>1</b> Gas</td><td></td><td class=\"num\"><b>1.75M</b></td><td "
                          "class=\"num\"><b class=\"good\">52.50M</b></td><td class=\"num\"><b>0</b></td><td "
                          "class=\"num\"><b>0</b></td></tr>"))
      << "a pilot the scan doesn't list counts nowhere";
  EXPECT_FALSE(holds(html, "Not enough history")) << "two recorded days";
}

TEST_F(PiIncomeTest, WithoutPilotsOnlyTheTotalRowWithZeros) {
  PiScanResult empty;
  // The total row is written even with no pilots. Its sums are zeros, and only the planet types
  // fall back to a dash.
  std::string html = render_pi_income(empty);
  EXPECT_TRUE(holds(html, "<tbody><tr class=\"total\"><td><b>Total</b></td><td class=\"num\">0</td><td "
                          "class=\"nowrap\">-</td><td></td><td class=\"num\"><b>0</b></td><td class=\"num\"><b "
                          "class=\"good\">0</b></td><td class=\"num\"><b>0</b></td><td class=\"num\"><b>0</b></td>"
                          "</tr></tbody>"))
      << html;
  EXPECT_TRUE(holds(html, "in : running extractors")) << "no plan label";
  // No daily rows were recorded here, so both the chart and the table of daily figures give way to
  // a sentence.
  EXPECT_TRUE(holds(html, "Not enough history for a chart yet."));
  EXPECT_TRUE(holds(html, "No daily figures yet."));
}

TEST_F(PiIncomeTest, ProfitIsPiSalesAfterFeesLessCustomsTax) {
  // The two fees are percentages that add up: 3 + 4.5 leaves 92.5 % of a sale.
  ASSERT_TRUE(core::pref_put("trader_fees", nlohmann::json{{"broker_pct", 3}, {"sales_tax_pct", 4.5}}));
  // The first row is the one sale that counts: 100 × 1,000 × 0.925 = 92,500. The third row has a 1
  // where the others have a 0 after the price, which keeps its 5 units out; with them the figure
  // would be 97,125.
  sql(fmt::format("INSERT INTO transactions VALUES (1, 9101, '{}T10:00:00Z', {}, 100, 1000, 0, 0, 0), "
                  "(2, 9101, '{}T11:00:00Z', {}, 100, 7777, 0, 0, 0), (3, 9101, '{}T12:00:00Z', {}, 5, 1000, 1, 0, 0)",
                  day(2), FERTILIZER, day(2), TRITANIUM, day(2), FERTILIZER));
  // The tax falls on the day after the sales, so it stands alone as -20.00K. On the same day it
  // would be taken off the 92.50K and neither expected figure would appear.
  sql("INSERT INTO journal (id, character_id, date, ref_type, amount, balance) VALUES (1, 9101, '" + day(1) +
      "T09:00:00Z', 'planetary_export_tax', -20000, 0)");
  std::string html = render_pi_income(three_planet_plan());
  EXPECT_TRUE(holds(html, "92.50K")) << "92.5 % of 100 × 1,000";
  EXPECT_TRUE(holds(html, "-20.00K")) << "tax paid on a day without sales";
  EXPECT_FALSE(holds(html, "777")) << "Tritanium is no planetary commodity";
}

}  // namespace
}  // namespace brelvix::app
