/*
 * Checks the parts the charts are built from: two raw ends become a rounded range with ticks,
 * ticks and dates become labels placed in percent of the plot, and points become JSON for the page
 * and rows of a table. Heights are measured from the top, so the lowest value sits at 100%. Inputs
 * that aren't finite must turn into a harmless default instead of reaching the markup. Expected
 * HTML is compared as text, so a change of attribute order or spacing fails these tests.
 */
#include "domain/chart/chart_frame.hpp"

#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;

TEST(ChartNiceRange, RoundsOutwardsToFewTicks) {
  struct Case { double a, b, lo, hi; std::vector<double> ticks; };
  const double inf = std::numeric_limits<double>::infinity();
  // The ends may come in either order. A highest value that falls on a tick gets one more step
  // above it, so 0 to 100 with step 50 ends at 150. Equal ends are opened on both sides, as 5
  // becomes 3 to 7, to avoid a range of zero height. An end that isn't finite gives plain 0 to 1.
  const Case kCases[] = {
      {0, 1234, 0, 1500, {0, 500, 1000, 1500}},
      {1234, 0, 0, 1500, {0, 500, 1000, 1500}},
      {0, 100, 0, 150, {0, 50, 100, 150}},
      {0, 4.4, 0, 6, {0, 2, 4, 6}},
      {5, 5, 3, 7, {3, 4, 5, 6, 7}},
      {0, 0, -1, 2, {-1, 0, 1, 2}},
      {2e6, 2e6, 1.8e6, 2.2e6, {1.8e6, 1.9e6, 2e6, 2.1e6, 2.2e6}},
      {std::nan(""), 5, 0, 1, {0, 1}},
      {0, inf, 0, 1, {0, 1}},
      {-inf, 0, 0, 1, {0, 1}},
  };
  for (const Case& c : kCases) {
    ChartRange r = chart_nice_range(c.a, c.b);
    EXPECT_DOUBLE_EQ(r.lo, c.lo) << c.a << ".." << c.b;
    EXPECT_DOUBLE_EQ(r.hi, c.hi) << c.a << ".." << c.b;
    // This has to stop the test on a mismatch, because the loop below would read past the end of a
    // shorter list.
    ASSERT_EQ(r.ticks.size(), c.ticks.size()) << c.a << ".." << c.b;
    for (size_t i = 0; i < c.ticks.size(); ++i) EXPECT_NEAR(r.ticks[i], c.ticks[i], 1e-9) << c.a << ".." << c.b;
  }
}

TEST(ChartAxisTicks, WritesRoundingNoiseAsZeroAndStopsAtEight) {
  // Stepping from -0.3 by 0.1 can miss zero by a tiny fraction in floating point, and that would
  // show up as an odd label. The fourth tick must be exactly zero.
  ChartRange r = chart_axis_ticks(-0.3, 0.3, 0.1);
  ASSERT_GE(r.ticks.size(), 4u);
  EXPECT_EQ(r.ticks[3], 0.0);
  // Negative zero equals zero, so the comparison above can't catch it and the sign needs its own
  // check.
  EXPECT_FALSE(std::signbit(r.ticks[3]));
  // A step of 1 would need 101 ticks here; the cap of eight keeps an ill-chosen step from flooding
  // the axis.
  EXPECT_EQ(chart_axis_ticks(0, 100, 1).ticks.size(), 8u);
  // At 1e308 the distance between the ends overflows a double, and 3e-300 is close to the smallest
  // values. The tick loop must end in both cases.
  for (double a : {1e308, -1e308, 3e-300}) {
    EXPECT_LE(chart_nice_range(-a, a).ticks.size(), 8u) << a;
  }
}

TEST(ChartCoord, WritesTwoDecimalsAndZeroForNonFinite) {
  EXPECT_EQ(chart_coord(12.5), "12.50");
  EXPECT_EQ(chart_coord(100), "100.00");
  // Rounding to two decimals would otherwise leave "-0.00".
  EXPECT_EQ(chart_coord(-0.001), "0.00");
  EXPECT_EQ(chart_coord(std::nan("")), "0.00");
  EXPECT_EQ(chart_coord(-std::numeric_limits<double>::infinity()), "0.00");
}

TEST(ChartYLabels, PlaceTicksAndTrimRoundCompactNumbers) {
  // On a range of 0 to 100 the tick 97 lies 3% below the top, near enough for the edge class that
  // the middle label doesn't get.
  EXPECT_EQ(render_chart_y_labels({0, 50, 97}, 0, 100),
            R"(<span class="edge-bot" style="top:100.00%">0</span>)"
            R"(<span class="" style="top:50.00%">50</span>)"
            R"(<span class="edge-top" style="top:3.00%">97</span>)");
  struct Case { double tick; const char* text; };
  // The decimals go only when both are zero: 1000 becomes 1K, but 2.5e6 keeps 2.50M. The angle
  // brackets around each text make sure that nothing else stands beside it.
  constexpr Case kCases[] = {{1000, ">1K<"}, {2e6, ">2M<"}, {3e9, ">3B<"}, {1050, ">1.05K<"}, {2.5e6, ">2.50M<"},
                             {-1000, ">-1K<"}, {999, ">999<"}};
  for (auto c : kCases) EXPECT_THAT(render_chart_y_labels({c.tick}, 0, 1), HasSubstr(c.text)) << c.tick;
}

TEST(ChartXLabels, LabelFirstMiddleAndLast) {
  auto labels = [](size_t n) {
    std::vector<std::string> dates;
    std::vector<double> xs;
    for (size_t i = 0; i < n; ++i) {
      // The dates hold one digit for the day, so this helper works for at most nine points.
      dates.push_back("2024-05-0" + std::to_string(i + 1));
      // A single point goes to the middle, since the formula would divide by zero.
      xs.push_back(n == 1 ? 50 : 100.0 * static_cast<double>(i) / static_cast<double>(n - 1));
    }
    return render_chart_x_labels(dates, xs);
  };
  EXPECT_EQ(labels(0), "");
  EXPECT_EQ(labels(1), R"(<span class="mid" style="left:50.00%">05-01</span>)");
  EXPECT_EQ(labels(2), R"(<span class="start" style="left:0.00%">05-01</span><span class="end" style="left:100.00%">05-02</span>)");
  // With an even count the middle label is the earlier of the two central ones: the second of
  // four, at 33.33%.
  EXPECT_EQ(labels(4), R"(<span class="start" style="left:0.00%">05-01</span><span class="mid" style="left:33.33%">05-02</span><span class="end" style="left:100.00%">05-04</span>)");
  EXPECT_EQ(labels(5), R"(<span class="start" style="left:0.00%">05-01</span><span class="mid" style="left:50.00%">05-03</span><span class="end" style="left:100.00%">05-05</span>)");
  // Labels stop at the shorter of the two lists. The class follows the position, so a lone label
  // at 1% is a start label while one at 50% is a middle one.
  EXPECT_EQ(render_chart_x_labels({"a", "b", "c"}, {1}), R"(<span class="start" style="left:1.00%">a</span>)");
  EXPECT_EQ(chart_short_date("2024-05"), "2024-05");
  EXPECT_EQ(render_chart_x_labels({"<b>"}, {50}), R"(<span class="mid" style="left:50.00%">&lt;b&gt;</span>)");
}

TEST(ChartDataJson, WritesPositionsAsShownAndEscapesOpeningBrackets) {
  EXPECT_EQ(chart_data_json({}), "[]");
  // Escaping the opening bracket is enough to keep a label from closing the script element the
  // JSON sits in. Positions are rounded to the two decimals used in the markup, and NaN becomes 0.
  EXPECT_EQ(chart_data_json({{"2024-05-01", 100, 12.5, "1.00K"}, {"d<&>", std::nan(""), 33.3333, "</script>"}}),
            R"([{"date":"2024-05-01","label":"1.00K","x":12.5,"y":100.0},)"
            R"({"date":"d\u003c&>","label":"\u003c/script>","x":33.33,"y":0.0}])");
  // The byte isn't valid UTF-8, which JSON text needs. The whole list falls back to empty instead
  // of the call failing.
  EXPECT_EQ(chart_data_json({{"\xff", 0, 0, ""}}), "[]");
}

TEST(ChartTable, ListsTheThirtyNewestPointsNewestFirst) {
  std::vector<ChartPoint> points;
  // The points go in oldest first. With 45 of them the table must run from day 45 down to 45 - 30
  // + 1 = 16, so day 15 is the first one left out.
  for (int i = 1; i <= 45; ++i) points.push_back({"day" + std::to_string(i), 1000.0 * i});
  std::string html = render_chart_table("Net <worth>", "Y", "P", "X", "[]", "E", points);
  EXPECT_THAT(html, testing::StartsWith(R"(<section class="panel fit"><header><h2>Net &lt;worth&gt;</h2></header>)"
                                        R"(<div class="scroll"><div class="chart" data-chart tabindex="0">)"
                                        R"(<div class="chart-y">Y</div><div class="chart-plot">P<div class="chart-cross" hidden></div>)"));
  EXPECT_THAT(html, HasSubstr(R"(<script type="application/json" class="chart-data">[]</script></div>E<details)"));
  EXPECT_THAT(html, HasSubstr(R"(<tbody><tr><td>day45</td><td class="num">45.00K</td></tr><tr><td>day44</td>)"));
  EXPECT_THAT(html, HasSubstr(R"(<tr><td>day16</td><td class="num">16.00K</td></tr></tbody>)"));
  EXPECT_THAT(html, Not(HasSubstr("<td>day15</td>")));
}

}  // namespace
}  // namespace brelvix::domain
