// The Invention tab: the note of the invention scan's state, the rows that pay with the
// pilots' skills and those worth training for, the counts and the scan time.
#include "app/industry/invention_tab.hpp"

#include <fmt/format.h>

#include "domain/industry/invention_scan_state.hpp"
#include "industry_page_fixture.hpp"

namespace brelvix::app {
namespace {

using domain::InventionRow;
using domain::InventionScanResult;

// The panel shown while there is no result. It is compared as a whole, so stray markup around it
// fails the test.
constexpr std::string_view NO_RESULT =
    R"(<section class="panel"><div class="body"><p>Invention is costed after each Industry scan. Rescan starts )"
    R"(one.</p></div></section>)";
// The single row of an empty main table when a training section follows. Without that section the
// sentence pointing below has to be missing.
constexpr std::string_view NOTHING_TO_INVENT =
    R"(<tbody><tr><td colspan="11" class="muted">Nothing profitable to invent with your pilots' skills right now. )"
    R"(See what's worth training for below.</td></tr></tbody>)";

// An empty train list puts the row in the main table, and a filled one moves it to the training
// section, whatever the inventor is.
InventionRow row(std::string name, std::string inventor, std::vector<std::string> train = {}) {
  InventionRow added;
  added.name = std::move(name);
  added.inventor = std::move(inventor);
  added.train = std::move(train);
  added.tier = "T2";
  // The amounts fit together: 2,000,000 for invention, 5,000,000 for material and 100,000 in fees
  // make 7,100,000, which over 10 units is 710,000 each. The profit of 12,000,000 is 1,200,000 a
  // unit. The initializers have to follow the order in which the fields are declared.
  added.option = {.decryptor = std::nullopt, .chance = 0.34, .runs = 10, .invention_cost = 2'000'000,
                  .material_cost = 5'000'000, .job_fee = 100'000, .units = 10, .profit = 12'000'000,
                  .profit_per_unit = 1'200'000, .cost_per_unit = 710'000, .me = 2, .te = 4};
  added.daily_volume = 12.5;
  // 1,200,000 a unit, times 12.5 units a day, at a share of 10 percent.
  added.isk_per_day = 1'500'000;
  added.sell_price = 2'000'000;
  return added;
}

class InventionTabTest : public IndustryPageTest {
 protected:
  // Sets all three fields on each call, so nothing of an earlier case remains. The lock is
  // released on return, before the tab is rendered.
  static void invention_state(std::optional<InventionScanResult> result, bool running = false, std::string error = "") {
    auto state = domain::lock_invention_scan_state();
    state->running = running;
    state->error = std::move(error);
    state->last = result ? std::make_shared<const InventionScanResult>(std::move(*result)) : nullptr;
  }
  // The materials hub's name contains markup to show that it is escaped. Counts not set here stay
  // 0 and appear as such in the summary.
  static InventionScanResult result_of(std::vector<InventionRow> rows) {
    InventionScanResult result;
    result.rows = std::move(rows);
    result.hub_name = "Jita";
    result.materials_hub_name = "Amarr <A>";
    result.finished_at = 1741338300;  // 2025-03-07T09:05:00Z
    result.traded = 7;
    return result;
  }
};

TEST_F(InventionTabTest, WithoutAResultOnlyTheNoteAndThePanelShow) {
  struct Case {
    bool running;
    const char* error;
    std::string note;
  };
  // Idle without an error gives no note, an error gives an escaped one, and a running scan gives
  // the progress note.
  const Case cases[] = {{false, "", ""},
                        {false, "The <star> map has no invention data yet.",
                         R"(<p class="bad">The &lt;star&gt; map has no invention data yet.</p>)"},
                        {true, "", R"(<p class="muted">Costing invention…</p>)"}};
  for (const Case& c : cases) {
    invention_state(std::nullopt, c.running, c.error);
    EXPECT_EQ(render_invention_tab(false), c.note + std::string(NO_RESULT)) << c.error;
  }
  // The whole page is checked as well, with an industry scan in place. The invention state is
  // still that of the last case, so only the end of the page is compared, after the note.
  plant(scan_of({}));
  EXPECT_TRUE(page("invent").ends_with(std::string(NO_RESULT)));
}

TEST_F(InventionTabTest, AFailureShowsAboveTheOlderResultAndARunningScanHidesIt) {
  invention_state(result_of({row("Wolf", "Ava")}), false, "The invention scan stopped unexpectedly.");
  std::string failed = render_invention_tab(false);
  EXPECT_TRUE(failed.starts_with(R"(<p class="bad">The invention scan stopped unexpectedly.</p><section class="panel">)"
                                 R"(<header><h2>Invention</h2>)"));
  EXPECT_TRUE(contains(failed, "<tr><td>Wolf "));
  EXPECT_TRUE(contains(failed, R"(<b>1</b> T2 or T3 item makes a profit to invent and build)"));
  // The old error is still in the state. While a scan runs its note takes the error's place, but
  // the older table stays.
  invention_state(result_of({row("Wolf", "Ava")}), true, "The invention scan stopped unexpectedly.");
  std::string running = render_invention_tab(false);
  EXPECT_TRUE(running.starts_with(R"(<p class="muted">Costing invention…</p><section class="panel">)"));
  EXPECT_FALSE(contains(running, "stopped unexpectedly"));
}

TEST_F(InventionTabTest, ARowShowsItsInventorChanceDecryptorCostsAndEarnings) {
  InventionRow wolf = row("Wolf <II>", "Ava & <Bo>");
  // 49.5 percent is shown as 50%, so the chance is rounded and not cut off.
  wolf.option.chance = 0.495;
  wolf.option.decryptor = "Process Decryptor";
  // No inventor and nothing to train: the row stays in the main table with an empty inventor cell.
  InventionRow jaguar = row("Jaguar", "");  // the skills held only between the pilots
  jaguar.option.chance = 1;
  jaguar.tier = "T3";
  InventionScanResult result = result_of({wolf, jaguar});
  // A count of one makes the summary say "needs". With 0, further down, it says "need".
  result.no_skill = 1;
  invention_state(result);
  std::string shown = render_invention_tab(false);
  // The cell after the runs is the invention cost per unit, 2,000,000 over 10, or 200.00K. The
  // volume of 12.5 is shown as 13, and the second row has no decryptor and says "none".
  EXPECT_TRUE(contains(shown, R"(<tr><td>Wolf &lt;II&gt; <span class="muted small">T2</span></td><td>Ava &amp; &lt;Bo&gt;)"
                              R"(</td><td class="num">50%</td><td>Process Decryptor</td><td class="num">10 <span )"
                              R"(class="muted small">ME2 TE4</span></td><td class="num">200.00K</td><td class="num">)"
                              R"(710.00K</td><td class="num">2.00M</td><td class="num"><b class="good">1.20M</b></td>)"
                              R"(<td class="num">13</td><td class="num"><b>1.50M</b></td></tr><tr><td>Jaguar <span )"
                              R"(class="muted small">T3</span></td><td></td><td class="num">100%</td><td>none</td>)"))
      << shown;
  // The first number counts the rows that pay, here both. The 7 is the result's traded count and
  // isn't derived from the rows.
  EXPECT_TRUE(contains(shown, R"(<p class="summary"><b>2</b> T2 and T3 items make a profit to invent and build, out of )"
                              R"(7 that Jita trades. Left out: 1 needs invention skills none of your pilots have, 0 lose )"
                              R"(money, 0 have an input with no seller at the materials hub. Scanned <span )"
                              R"(data-ago="2025-03-07T09:05:00Z">2025-03-07T09:05:00Z</span>.)"));
  EXPECT_TRUE(contains(shown, "Inputs at Amarr &lt;A&gt;'s lowest ask, or Jita's when Amarr &lt;A&gt; has no seller"));
  EXPECT_TRUE(contains(shown, R"(<th class="num">Jita/day</th><th class="num">ISK/day</th></tr></thead>)"));
  EXPECT_FALSE(contains(shown, "Worth training for"));

  invention_state(result_of({}));
  shown = render_invention_tab(false);
  EXPECT_TRUE(contains(shown, "Left out: 0 need invention skills none of your pilots have, 0 lose money, 0 have an "
                              "input with no seller at the materials hub."));
  EXPECT_TRUE(contains(shown, R"(<td colspan="11" class="muted">Nothing profitable to invent with your pilots' )"
                              R"(skills right now.</td>)"))
      << "no training section follows, so nothing points below";
  // The flag changes only the wording here: it limits the claim to pilots whose skills could be
  // read.
  EXPECT_TRUE(contains(render_invention_tab(true), R"(<td colspan="11" class="muted">Nothing profitable to invent )"
                                                   R"(with the pilots' skills that could be read right now.</td>)"));
}

TEST_F(InventionTabTest, RowsThatAllNeedTrainingGoToTheirOwnSection) {
  // Two skills show that they are joined by a comma, and the second holds markup to show that each
  // is escaped.
  InventionRow hound = row("Hound", "", {"Minmatar Encryption Methods 1", "Mechanical <Engineering> 1"});
  hound.option.decryptor = "Accelerant Decryptor";
  invention_state(result_of({hound, row("Wolf", "", {"Minmatar Encryption Methods 1"})}));
  std::string shown = render_invention_tab(false);
  EXPECT_TRUE(contains(shown, NOTHING_TO_INVENT));
  // Rows that need training don't count as profitable, although both would earn money.
  EXPECT_TRUE(contains(shown, R"(<p class="summary"><b>0</b> T2 and T3 items)"));
  EXPECT_TRUE(contains(shown, R"(<section class="panel"><header><h2>Worth training for</h2>)"));
  // This table has fewer columns: the skills take the inventor's place, and the costs are left
  // out.
  EXPECT_TRUE(contains(shown, R"(<tr><td>Hound <span class="muted small">T2</span></td><td class="small">Minmatar )"
                              R"(Encryption Methods 1, Mechanical &lt;Engineering&gt; 1</td><td class="num">34%</td>)"
                              R"(<td>Accelerant Decryptor</td><td class="num"><b class="good">1.20M</b></td><td )"
                              R"(class="num">13</td><td class="num"><b>1.50M</b></td></tr><tr><td>Wolf )"));
  EXPECT_TRUE(contains(shown, R"(<th class="num">Jita/day</th><th class="num">ISK/day</th></tr></thead>)"));
}

TEST_F(InventionTabTest, AtMostAHundredRowsAndFortyTrainingRowsShowAndAllAreCounted) {
  std::vector<InventionRow> rows;
  // Both kinds go over their limits, 150 against 100 and 50 against 40, so each cut is seen on its
  // own.
  for (int i = 0; i < 150; ++i) rows.push_back(row(fmt::format("Item {}", i), "Ava"));
  for (int i = 0; i < 50; ++i) rows.push_back(row(fmt::format("Trainee {}", i), "", {"Science 5"}));
  invention_state(result_of(std::move(rows)));
  std::string shown = render_invention_tab(false);
  EXPECT_EQ(occurrences(shown, "<tr><td>Item "), 100u);
  // Item 99 is the hundredth row. Together with the count of 100 it shows that the first rows are
  // kept in the result's order.
  EXPECT_TRUE(contains(shown, "<tr><td>Item 99 "));
  EXPECT_EQ(occurrences(shown, "<tr><td>Trainee "), 40u);
  // The summary counts before the cut, and it leaves out the 50 training rows.
  EXPECT_TRUE(contains(shown, R"(<p class="summary"><b>150</b> T2 and T3 items)"));
}

}  // namespace
}  // namespace brelvix::app
