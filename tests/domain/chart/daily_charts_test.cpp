/*
 * Checks the finished column and line charts as HTML. Both turn daily values into a rounded axis
 * and then into percentages measured from the top, and the drawing, the labels and the JSON must
 * agree on those positions. Columns stand on zero, while a line chart uses the span of its values,
 * widened by levels and marks. Days without a finite value are left out before a chart decides
 * whether it has enough to draw. Many expected fragments run across two neighbouring pieces, so
 * they also fix the order of the output.
 */
#include "domain/chart/daily_charts.hpp"

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using testing::HasSubstr;
using testing::Not;

const double kNaN = std::nan("");

TEST(ColumnChart, SaysSoWhenThereIsNothingToDraw) {
  // One day isn't enough, nor are days that are all zero. In the last case NaN is dropped first,
  // which again leaves a single day.
  const std::vector<std::vector<ChartPoint>> kEmpty = {
      {}, {{"2024-05-01", 500}}, {{"2024-05-01", 0}, {"2024-05-02", 0}}, {{"2024-05-01", 5}, {"2024-05-02", kNaN}}};
  for (const auto& points : kEmpty) {
    EXPECT_EQ(render_column_chart("ISK <mined>", points),
              R"(<section class="panel fit"><header><h2>ISK &lt;mined&gt;</h2></header><div class="scroll"><p class="muted">No daily figures yet.</p></div></section>)")
        << points.size();
  }
}

TEST(ColumnChart, DrawsColumnsInTheMiddleOfEqualSlots) {
  // Four days make slots of 25%, with centres at 12.5, 37.5, 62.5 and 87.5. The axis ends at 1500,
  // so 500 gives a height of 33.33% and 1000 gives 66.67%.
  std::string html = render_column_chart(
      "ISK mined by day", {{"2024-05-01", 0}, {"2024-05-02", 500}, {"2024-05-03", 1000}, {"2024-05-04", 0}});
  // Zero days get no column, but the slot count stays 4 so that the other columns keep their
  // width.
  EXPECT_THAT(html, HasSubstr(R"(<div class="cols" style="--n:4"><i class="col" style="left:37.50%;height:33.33%"></i>)"
                              R"(<i class="col" style="left:62.50%;height:66.67%"></i></div>)"));
  EXPECT_THAT(html, HasSubstr(R"(<svg viewBox="0 0 100 100" preserveAspectRatio="none" role="img" aria-label="ISK mined by day">)"
                              R"(<line class="gridline" x1="0" x2="100" y1="100.00" y2="100.00"/>)"));
  EXPECT_THAT(html, HasSubstr(R"(<line class="gridline" x1="0" x2="100" y1="0.00" y2="0.00"/>)"
                              R"(<line class="zero" x1="0" x2="100" y1="100.00" y2="100.00"/></svg>)"));
  // A zero day is still in the JSON, at the bottom of the plot, so that the page can show its date
  // and value.
  EXPECT_THAT(html, HasSubstr(R"({"date":"2024-05-01","label":"0","x":12.5,"y":100.0})"));
  EXPECT_THAT(html, HasSubstr(R"({"date":"2024-05-04","label":"0","x":87.5,"y":100.0})"));
  EXPECT_THAT(html, HasSubstr(R"(<div class="chart-y"><span class="edge-bot" style="top:100.00%">0</span>)"));
  EXPECT_THAT(html, HasSubstr(R"(<span class="edge-top" style="top:0.00%">1.50K</span></div>)"));
}

TEST(ColumnChart, ANegativeDayGetsNoColumnAndSitsOnTheZeroLine) {
  // The loss doesn't pull the axis below zero: 1000 still measures 1000 / 1500 = 66.67%. The day's
  // label keeps the true -300 although its point sits on the zero line.
  std::string html = render_column_chart("P", {{"a", -300}, {"b", 1000}});
  EXPECT_THAT(html, HasSubstr(R"(<div class="cols" style="--n:2"><i class="col" style="left:75.00%;height:66.67%"></i></div>)"));
  EXPECT_THAT(html, HasSubstr(R"({"date":"a","label":"-300","x":25.0,"y":100.0})"));
}

TEST(LineChart, NeedsTwoFinitePoints) {
  const std::string kNotEnough =
      R"(<section class="panel fit"><header><h2>Net worth</h2></header><div class="scroll"><p class="muted">Not enough history for a chart yet. It fills in as the app keeps daily snapshots.</p></div></section>)";
  EXPECT_EQ(render_line_chart("Net worth", {{"2024-05-01", 5}}, {}, {}), kNotEnough);
  // Two days are given, but only finite ones count towards the two that a line needs.
  EXPECT_EQ(render_line_chart("Net worth", {{"2024-05-01", 5}, {"2024-05-02", kNaN}}, {}, {}), kNotEnough);
}

TEST(LineChart, DrawsTheSeriesAcrossThePlot) {
  // Equal values would give a range without height. It is opened to 1.8M to 2.2M, which puts the
  // line at 50%. Zero lies outside that range, so no zero line is drawn.
  std::string flat = render_line_chart("Net worth", {{"2024-05-01", 2e6}, {"2024-05-02", 2e6}}, {}, {});
  EXPECT_THAT(flat, HasSubstr(R"(<path class="series" d="M0.00,50.00L100.00,50.00"/></svg><div class="chart-levels"></div><div class="marks"></div>)"));
  EXPECT_THAT(flat, HasSubstr(R"(<span class="edge-bot" style="top:100.00%">1.80M</span>)"));
  EXPECT_THAT(flat, Not(HasSubstr("chart-key")));
  EXPECT_THAT(flat, Not(HasSubstr(R"(class="zero")")));

  // The day without a value is skipped and the path runs straight from its neighbour before to the
  // one after. The axis ends at 150, so 100 sits at 50 / 150 = 33.33%.
  std::string gap = render_line_chart("P", {{"a", 0}, {"b", kNaN}, {"c", 100}}, {}, {});
  EXPECT_THAT(gap, HasSubstr(R"(d="M0.00,100.00L100.00,33.33")"));
}

TEST(LineChart, LevelsWidenTheRangeAndCarryTheirLabels) {
  std::vector<ChartPoint> points = {{"a", 100}, {"b", 110}};
  // The points alone span 100 to 110, but the level at 390 stretches the axis to 400 and lands at
  // (400 - 390) / 300 = 3.33%. A level with a NaN value loses both its line and its label.
  std::string html = render_line_chart("PLEX price", points,
                                       {{"warn", "Sell <target>", 390}, {"", "Buy below", 100}, {"x", "None", kNaN}}, {});
  // The space after "level" is part of the real output: an empty class name is still written after
  // it.
  EXPECT_THAT(html, HasSubstr(R"(<line class="level warn" x1="0" x2="100" y1="3.33" y2="3.33"/>)"
                              R"(<line class="level " x1="0" x2="100" y1="100.00" y2="100.00"/><path class="series")"));
  EXPECT_THAT(html, HasSubstr(R"(<div class="chart-levels"><span class="lvl warn edge-top" style="top:3.33%"><i></i>Sell &lt;target&gt;</span>)"
                              R"(<span class="lvl  edge-bot" style="top:100.00%"><i></i>Buy below</span></div>)"));
  EXPECT_THAT(html, Not(HasSubstr("None")));
}

TEST(LineChart, PlacesMarksOnTheirDayAndExplainsThem) {
  std::vector<ChartPoint> points = {{"2024-05-01", 100}, {"2024-05-02", 200}, {"2024-05-03", 150}};
  std::string html = render_line_chart("PLEX price", points, {},
                                       {{"2024-05-01", 100, ChartMarkKind::buy},
                                        {"2024-05-02", 200, ChartMarkKind::sell},
                                        {"2024-05-03", 150, ChartMarkKind::lot},
                                        {"2024-06-01", 400, ChartMarkKind::buy}});
  // The axis runs from 100 to 500, so a price of 200 sits at 300 / 400 = 75% and 150 at 87.5%. A
  // buy and a sell carry a triangle each, while a held lot is an empty span whose ring isn't drawn
  // in this markup.
  EXPECT_THAT(html, HasSubstr(R"(<div class="marks"><span class="mark buy" style="left:0.00%;top:100.00%"><svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true"><polygon points="5,1 9,9 1,9"/></svg></span>)"
                              R"(<span class="mark sell" style="left:50.00%;top:75.00%"><svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true"><polygon points="5,9 9,1 1,1"/></svg></span>)"
                              R"(<span class="mark lot" style="left:100.00%;top:87.50%"></span></div>)"));
  // The mark on a day outside the series draws nothing but still reaches the range: 100..400.
  EXPECT_THAT(html, HasSubstr(R"(d="M0.00,100.00L50.00,75.00L100.00,87.50")"));
  // The only mark lies on a day outside the series. No mark is drawn, yet the key that explains
  // the symbols still appears, so it depends on marks being passed in and not on any being
  // visible.
  std::string far = render_line_chart("P", points, {}, {{"2024-06-01", 1000, ChartMarkKind::buy}});
  EXPECT_THAT(far, HasSubstr(R"(<div class="marks"></div><div class="chart-cross" hidden>)"));
  EXPECT_THAT(far, HasSubstr(R"(<p class="muted small chart-key">Triangle up is a backtest buy, triangle down is a sell, ring is held.</p><details)"));
}

}  // namespace
}  // namespace brelvix::domain
