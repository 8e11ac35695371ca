// The lab table's cells: change badges, the fitting verdicts, what it takes, the rigs taken
// out, costs with missing and average prices, the skills verdict and the overall score.
#include "domain/fitting/lab_table.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "domain/fitting/lab_universe.hpp"

namespace brelvix::domain {
namespace {

using namespace testing::lab;

TEST(LabChangeBadge, MarksAChangeOfATwentiethOfAPercentOrMore) {
  struct Case {
    double value, base;
    bool lower_is_better;
    const char* want;
  };
  // 100.05 sits on the edge and gets no badge, while 100.06 is a change of 0.06%, shown as +0.1%.
  // lower_is_better flips the colour but not the sign: 40 against 35 is 5/35, +14.3%, and bad. A
  // base of zero or next to it gives no badge, as there is nothing to divide by.
  const Case cases[] = {
      {100.05, 100, false, ""},
      {100.06, 100, false, R"( <span class="good small">+0.1%</span>)"},
      {9, 10, true, R"( <span class="good small">-10.0%</span>)"},
      {40, 35, true, R"( <span class="bad small">+14.3%</span>)"},
      {90, 100, false, R"( <span class="bad small">-10.0%</span>)"},
      {5000, 0, false, ""},
      {5000, 1e-10, false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lab_change_badge(c.value, c.base, c.lower_is_better), c.want) << c.value;
}

// Holds everything the row builder takes, so a test adds columns, changes fields and asks for
// cells again; the rows are rebuilt from the current state on each call.
struct Table {
  Table() { columns.reserve(8); }  // the tests keep references to columns they add
  DogmaTables tables = lab_universe();
  LabForm form{"pve:1", "all5", "auto", "all", "none", RIFTER};
  PilotSkills skills = testing::universe::all_skills_v();
  // Kept apart from the modules of the Plain column: "Rigs taken out" is judged against this list,
  // so a test that changes one may have to change the other.
  std::vector<int64_t> plain_rigs{BURST_AERATOR, DAMPENING_RIG};
  // The base for the change badges. It is separate from the Plain column's own stats, and a test
  // has to set both when the two should agree.
  FitStats plain_stats;
  std::vector<LabColumn> columns;

  // The returned reference stays good for up to eight columns; a ninth would reallocate the vector
  // and leave earlier references dangling.
  LabColumn& add(LabRowKind kind, std::vector<int64_t> modules, FitStats stats, std::optional<int64_t> rig = {}) {
    LabColumn column;
    column.row.kind = kind;
    column.row.fit = rifter_fit(std::move(modules));
    column.row.stats = stats;
    column.row.rig = rig;
    // A pointer into the shared faction list, not a copy. A Plain column keeps its default, having
    // no faction.
    if (kind != LabRowKind::Plain) column.row.faction = &SYNCHRONIZER_FACTIONS[1];
    columns.push_back(std::move(column));
    return columns.back();
  }
  std::vector<std::string> cells(const LabPrices& prices, std::string_view label) const {
    auto rows = build_lab_table_rows({tables, columns, plain_stats, "All skills V", skills, plain_rigs, prices,
                                      "PvE (missions, ratting, sites)", form});
    auto row = std::ranges::find(rows, label, &LabTableRow::label);
    // The marker tells a row that is absent from one whose cells are all empty.
    return row == rows.end() ? std::vector<std::string>{"(no row)"} : row->cells;
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (const LabTableRow& row : build_lab_table_rows(
             {tables, columns, plain_stats, "Ava", skills, plain_rigs, {}, "Mining", form})) {
      out.push_back(row.label);
    }
    return out;
  }
};

// The signature is the same for each caller, so that row shows no badge; figures not set here keep
// the defaults of FitStats.
FitStats figures(double dps, double align, double range, bool fits) {
  FitStats stats;
  stats.dps = dps;
  stats.align = align;
  stats.signature = 35;
  stats.weapon_range = range;
  stats.fits = fits;
  return stats;
}

TEST(LabTableRows, CompareEachFigureWithThePlainColumn) {
  Table t;
  t.plain_stats = figures(100, 10, 0, true);
  // Rounds to 120 seconds, hence "2m 0s" below.
  t.plain_stats.cap_lasts = 119.6;
  t.add(LabRowKind::Plain, {GYROSTABILIZER, BURST_AERATOR, DAMPENING_RIG}, t.plain_stats);
  // The cell shows 100 like the plain one and still gets +0.1%, because the badge works on the
  // unrounded 100.06.
  FitStats faction = figures(100.06, 9, 5000, true);
  faction.cap_stable = 62.4;
  t.add(LabRowKind::MaxedWithRig, {CALDARI_GYRO, BURST_AERATOR, DAMPENING_RIG, CALDARI_SYNC_S}, faction,
        CALDARI_SYNC_S);
  t.columns.back().row.matched = 1;
  t.columns.back().row.top_bonus = 3;
  t.columns.back().row.swaps = 1;
  t.columns.back().row.score = 0.1234;
  // The same modules without the rig, over CPU.
  t.add(LabRowKind::SameModulesNoRig, {CALDARI_GYRO, HUNGRY_RIG, HUNGRY_RIG, HUNGRY_RIG, HUNGRY_RIG},
        figures(90, 11, 0, false));
  t.columns.back().row.swaps = 1;
  const LabPrices none;
  using Cells = std::vector<std::string>;
  struct Case {
    const char* label;
    Cells want;
  };
  // One cell per column, in the order added. The 182 is the four HUNGRY_RIG, which come to 160 on
  // their own in a later test, plus 22 for CALDARI_GYRO. No rig is taken out in the second column,
  // as both plain rigs stay beside the Synchronizer. The third column does not fit, so its score
  // reads n/a. With no prices known, the cost is 0 with the mark for missing ones.
  const Case cases[] = {
      {"Possible?",
       {R"(<span class="good">yes</span>)", R"(<span class="good">yes</span>)",
        R"(<span class="bad">no: CPU 182/130</span>)"}},
      {"To fly it",
       {"", R"(<span class="muted">nothing extra</span>)",
        R"(<span class="bad small">no implant or fitting module found that makes it fit</span>)"}},
      {"Rigs taken out", {"", "none (a free rig slot)", ""}},
      {"Matching modules", {"", "1", ""}},
      {"Rig bonus", {"", "+3%", ""}},
      {"Faction modules", {"", "1", "1"}},
      {"DPS", {"100", R"(100 <span class="good small">+0.1%</span>)", R"(90 <span class="bad small">-10.0%</span>)"}},
      {"Align", {"10.0 s", R"(9.0 s <span class="good small">-10.0%</span>)", R"(11.0 s <span class="bad small">+10.0%</span>)"}},
      {"Signature", {"35 m", "35 m", "35 m"}},
      {"Weapon range", {"", "5.0 km", ""}},
      {"Capacitor", {"2m 0s", "stable 62%", ""}},
      {"Mining", {"(no row)"}},
      {"Modules cost", {"0 +?", "0 +?", "0 +?"}},
      {"Can All skills V fly it?",
       {R"(<span class="good">yes</span>)", R"(<span class="good">yes</span>)", R"(<span class="good">yes</span>)"}},
      {"Overall for PvE (missions, ratting, sites)",
       {"baseline", R"(<b class="good">+12.3%</b>)", R"(<span class="muted">n/a</span>)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(t.cells(none, c.label), c.want) << c.label;

  // A Synchronizer in place of a rig names the rig; a rig without a name leaves an empty line.
  t.columns[1].row.fit = rifter_fit({CALDARI_GYRO, BURST_AERATOR, CALDARI_SYNC_S});
  // BURST_AERATOR is still in the fit, so just the other two count as taken out. 99999 has no name
  // in the tables, which leaves nothing after the line break.
  t.plain_rigs = {BURST_AERATOR, DAMPENING_RIG, 99999};
  EXPECT_EQ(t.cells(none, "Rigs taken out")[1], R"(<span class="small">Small Dampening Rig<br></span>)");

  // Missing prices leave " +?", average ones a "~"; an empty fit costs 0.
  struct PriceCase {
    LabPrices prices;
    const char* want;
  };
  // With one price known, the sum covers that module and is marked incomplete. With all three it
  // is 1 + 2 + 1.5 = 4.50M, and a single average price is enough to put "~" before the whole sum.
  const PriceCase prices[] = {
      {{{GYROSTABILIZER, {1e6, false}}}, "1.00M +?"},
      {{{GYROSTABILIZER, {1e6, false}}, {BURST_AERATOR, {2e6, true}}, {DAMPENING_RIG, {1.5e6, false}}}, "~4.50M"},
      {{{GYROSTABILIZER, {1e6, false}}, {BURST_AERATOR, {2e6, false}}, {DAMPENING_RIG, {1.5e6, false}}}, "4.50M"},
  };
  for (const PriceCase& c : prices) EXPECT_EQ(t.cells(c.prices, "Modules cost")[0], c.want) << c.want;
  // No modules means no missing price either, so the mark disappears although the price list is
  // empty.
  t.columns[0].row.fit.modules.clear();
  EXPECT_EQ(t.cells(none, "Modules cost")[0], "0");
}

TEST(LabTableRows, TheMiningRowComesWithAMiningColumn) {
  Table t;
  t.add(LabRowKind::Plain, {GYROSTABILIZER}, figures(1, 1, 0, true));
  auto labels = t.labels();
  EXPECT_EQ(std::ranges::count(labels, "Mining"), 0);
  EXPECT_EQ(labels.back(), "Overall for Mining");
  EXPECT_EQ(labels[labels.size() - 2], "Can Ava fly it?");
  FitStats miner = figures(1, 1, 0, true);
  // One column with a mining figure brings the row in for the whole table, at a fixed place after
  // "Capacitor".
  miner.mining = 0.5;
  t.add(LabRowKind::SameModulesNoRig, {MINING_LASER}, miner);
  labels = t.labels();
  auto mining = std::ranges::find(labels, "Mining");
  // Must stop the test when the row is absent, since the next line reads the element before it.
  ASSERT_NE(mining, labels.end());
  EXPECT_EQ(*(mining - 1), "Capacitor");
  // Both are set so that the Plain cell equals its base and has no badge, while 0.5 against 0.4
  // gives +25.0%.
  t.plain_stats.mining = t.columns[0].row.stats.mining = 0.4;
  EXPECT_EQ(t.cells({}, "Mining"), (std::vector<std::string>{"0.40 m3/s", R"(0.50 m3/s <span class="good small">+25.0%</span>)"}));
}

TEST(LabTableRows, TellWhatItTakesAndWhyAFactionSetDoesNotFit) {
  Table t;
  // Marked as not fitting although nothing is over its limit. The verdict comes from the flag and
  // the reasons from the modules, so the cell ends after "no: ".
  t.add(LabRowKind::Plain, {GYROSTABILIZER}, figures(1, 1, 0, false));
  LabColumn& most = t.add(LabRowKind::MostThatFits, {GYROSTABILIZER, CALDARI_SYNC_S}, figures(1, 1, 0, true),
                          CALDARI_SYNC_S);
  most.row.swaps = 3;
  // Copied after the row is filled, so the maxed variant keeps its kind, faction and rig; the
  // modules and swaps are then replaced. The row is the set that fits with 3 swaps, maxed the one
  // with 5 that does not, and the cell reports both.
  most.maxed = most.row;
  most.maxed->fit = rifter_fit({HUNGRY_RIG, HUNGRY_RIG, HUNGRY_RIG, HUNGRY_RIG, CALDARI_SYNC_S});
  most.maxed->swaps = 5;
  LabColumn& aided = t.add(LabRowKind::MaxedWithRig, {CALDARI_GYRO}, figures(1, 1, 0, true), CALDARI_SYNC_S);
  // The pair is the module taken out, then its replacement. 12345 has no name in the tables and is
  // shown by number, and the 6e6 becomes the +6.00M under the list.
  aided.aids = FittingAidResult{std::pair<int64_t, int64_t>{CALDARI_GYRO, CO_PROCESSOR}, {CPU_IMPLANT_1, 12345}, {},
                                {}, 6e6, 0.1};
  t.add(LabRowKind::MaxedWithRig, {HUNGRY_RIG, HUNGRY_RIG, HUNGRY_RIG, HUNGRY_RIG}, figures(1, 1, 0, false),
        CALDARI_SYNC_S);
  using Cells = std::vector<std::string>;
  // The last column has a rig set but its fit does not contain it, which gives the extra line
  // about the rig on its own. That line and the one about what it takes appear while the form asks
  // for all factions.
  EXPECT_EQ(t.cells({}, "Possible?"),
            (Cells{R"(<span class="bad">no: </span>)",
                   R"(<span class="bad">maxed: no (CPU 160/130, calibration 500/400)</span><br><span class="small">most that fits: 3 of 5 swaps</span>)",
                   R"(<span class="good">yes</span><br><span class="small">with what it takes (below)</span>)",
                   R"(<span class="bad">no: CPU 160/130</span><br><span class="small">the rig on its own doesn't fit either (see Rigs taken out)</span>)"}));
  EXPECT_EQ(t.cells({}, "To fly it")[2],
            R"(<span class="small">implant Zainou &#39;Gypsy&#39; CPU Management EE-601<br>implant 12345<br>Co-Processor II instead of Caldari Navy Gyrostabilizer</span><br><b>+6.00M</b>)");
  // One faction: the same columns say plainly whether they fit.
  t.form.faction = "Caldari Navy";
  // Without a maxed variant the column is judged by its own row, which fits.
  most.maxed.reset();
  auto possible = t.cells({}, "Possible?");
  EXPECT_EQ(possible[1], R"(<span class="good">yes</span>)");
  EXPECT_EQ(possible[3], R"(<span class="bad">no: CPU 160/130</span>)");
}

TEST(LabTableHtml, JoinsHeadersRowsAndCells) {
  // The header label goes in as HTML, so its line break survives, and cells are treated the same
  // way; a row's label is plain text and gets escaped. Text from outside must therefore be escaped
  // before it becomes a header or a cell.
  LabColumn a, b;
  a.label = "Plain (Tech II)";
  b.label = R"(Caldari Navy<br><span class="muted small">maxed + rig</span>)";
  std::vector<LabColumn> columns{a, b};
  EXPECT_EQ(join_lab_header_cells(columns),
            R"(<th>Plain (Tech II)</th><th>Caldari Navy<br><span class="muted small">maxed + rig</span></th>)");
  std::vector<LabTableRow> rows{{"Can A&B fly it?", {"<b>1</b>", ""}}};
  EXPECT_EQ(join_lab_rows(rows),
            R"(<tr><td class="muted">Can A&amp;B fly it?</td><td class="num"><b>1</b></td><td class="num"></td></tr>)");
  EXPECT_EQ(join_num_cells({}), "");
}

}  // namespace
}  // namespace brelvix::domain
