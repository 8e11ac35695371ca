/*
 * Checks the sparkline widget down to its exact markup. Dated points with a value, a low and a
 * high become two SVG paths on a 0 to 100 grid where y grows downwards, so the lowest price sits
 * at 100. The tests go from too little data, through the vertical scale, to the complete HTML with
 * its embedded JSON.
 */
#include "domain/chart/sparkline.hpp"

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using testing::HasSubstr;

// Low and high equal the value, so the band folds onto the line unless a test changes them.
std::vector<SparkPoint> plain(const std::vector<double>& values) {
  std::vector<SparkPoint> points;
  for (size_t i = 0; i < values.size(); ++i) {
    points.push_back({"2024-05-" + std::to_string(10 + i), values[i], values[i], values[i]});
  }
  return points;
}

// A NaN is no point, so {5, NaN} falls short just as a single value does. The title must come out
// escaped.
TEST(Sparkline, NeedsTwoFinitePoints) {
  const char* kWant = R"(<p class="muted small">Not enough trading history for 30 days in &lt;Jita&gt;.</p>)";
  EXPECT_EQ(render_sparkline("30 days in <Jita>", {}), kWant);
  EXPECT_EQ(render_sparkline("30 days in <Jita>", plain({5})), kWant);
  EXPECT_EQ(render_sparkline("30 days in <Jita>", plain({5, std::nan("")})), kWant);
}

TEST(Sparkline, ScalesToTheLineAndCutsTheBandAtThePad) {
  struct Case { const char* why; std::vector<SparkPoint> points; const char* line; const char* band; };
  std::vector<SparkPoint> spiky = plain({100, 110});
  spiky[1].high = 120;
  spiky[0].low = std::nan("");
  // With a top of 112.2 and a bottom of 100, the value 110 lands at y = 2.2 / 12.2 * 100 = 18.03.
  // The band follows the highs left to right, then returns along the lows; the NaN low still
  // yields the corner 0.00,100.00.
  const Case kCases[] = {
      {"flat at 100 runs along the bottom", plain({100, 100}), "M0.00,100.00L100.00,100.00",
       "M0.00,100.00L100.00,100.00L100.00,100.00L0.00,100.00Z"},
      {"a rise fills the plot", plain({1e6, 1.1e6}), "M0.00,100.00L100.00,0.00",
       "M0.00,100.00L100.00,0.00L100.00,0.00L0.00,100.00Z"},
      // pad 2.2: the top stops at 112.2, so the high of 120 is cut off at the edge.
      {"an extreme high is cut off", spiky, "M0.00,100.00L100.00,18.03", "M0.00,100.00L100.00,0.00L100.00,18.03L0.00,100.00Z"},
      // The minimum pad of 1 puts the top at 1.3.
      {"small values use the minimum pad", plain({0.1, 0.3}), "M0.00,100.00L100.00,0.00",
       "M0.00,100.00L100.00,0.00L100.00,0.00L0.00,100.00Z"},
  };
  for (const Case& c : kCases) {
    std::string html = render_sparkline("t", c.points);
    // The closing quote is part of the match, so a path with extra points at its end fails.
    EXPECT_THAT(html, HasSubstr(std::string(R"(<path class="line" d=")") + c.line + "\"")) << c.why;
    EXPECT_THAT(html, HasSubstr(std::string(R"(<path class="band" d=")") + c.band + "\"")) << c.why;
  }
}

TEST(Sparkline, WritesTheWholeWidget) {
  std::string html = render_sparkline("Net worth", plain({1e6, 1.1e6}));
  // The band comes before the line because SVG paints in document order, which keeps the line on
  // top.
  EXPECT_EQ(html,
            R"(<div class="spark-wrap" data-chart tabindex="0"><h4>Net worth</h4><div class="chart-plot">)"
            R"(<svg viewBox="0 0 100 100" preserveAspectRatio="none" class="spark" role="img" aria-label="Net worth">)"
            R"(<path class="band" d="M0.00,100.00L100.00,0.00L100.00,0.00L0.00,100.00Z"/><path class="line" d="M0.00,100.00L100.00,0.00"/></svg>)"
            R"(<div class="chart-cross" hidden></div><div class="chart-dot" hidden></div></div>)"
            R"(<div class="spark-axis"><span>05-10</span><span>1.00M – 1.10M</span><span>05-11</span></div>)"
            R"(<div class="tooltip" hidden></div><script type="application/json" class="chart-data">)"
            R"([{"date":"2024-05-10","label":"1.00M","x":0.0,"y":100.0},{"date":"2024-05-11","label":"1.10M","x":100.0,"y":0.0}])"
            R"(</script></div>)");
}

}  // namespace
}  // namespace brelvix::domain
