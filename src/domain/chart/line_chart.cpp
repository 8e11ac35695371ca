/*
 * Draws a daily series as a line, with level lines and backtest marks on the same scale. The value
 * range is settled first from points, levels and marks together, since each later position depends
 * on it. One pass over the points then builds the path, the hover data and an index from date to
 * position, and the marks use that index to find their day. Level labels and marks are HTML layers
 * over the SVG, placed by the same percentages.
 */
#include "domain/chart/daily_charts.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include <fmt/format.h>

#include "base/format.hpp"
#include "domain/chart/finite_points.hpp"

namespace brelvix::domain {
namespace {

// The smallest and largest finite value among the points, levels and marks.
std::pair<double, double> value_bounds(const std::vector<ChartPoint>& points, const std::vector<ChartLevel>& levels,
                                       const std::vector<ChartMark>& marks) {
  // Starting from the infinities lets the first finite value set both bounds. With no finite value
  // they would stay infinite, but the caller has at least two finite points by then.
  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  auto take = [&](double v) {
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  };
  for (const ChartPoint& p : points) take(p.value);
  for (const ChartLevel& level : levels) take(level.value);
  for (const ChartMark& mark : marks) take(mark.value);
  return {lo, hi};
}

std::string render_mark(const ChartMark& mark, const std::string& left, const std::string& top) {
  auto triangle = [&](const char* kind, const char* corners) {
    return fmt::format(R"(<span class="mark {}" style="left:{}%;top:{}%"><svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true"><polygon points="{}"/></svg></span>)",
                       kind, left, top, corners);
  };
  switch (mark.kind) {
    // The y axis points down in SVG, so the corner 5,1 is the tip of an upward triangle and 5,9
    // that of a downward one.
    case ChartMarkKind::buy: return triangle("buy", "5,1 9,9 1,9");
    case ChartMarkKind::sell: return triangle("sell", "5,9 9,1 1,1");
    case ChartMarkKind::lot: break;
  }
  return fmt::format(R"(<span class="mark lot" style="left:{}%;top:{}%"></span>)", left, top);
}

}  // namespace

std::string render_line_chart(std::string_view title, const std::vector<ChartPoint>& given,
                              const std::vector<ChartLevel>& levels, const std::vector<ChartMark>& marks) {
  std::vector<ChartPoint> points = finite_points(given);
  const size_t n = points.size();
  if (n < 2) {
    return render_chart_notice(title,
                               "Not enough history for a chart yet. It fills in as the app keeps daily snapshots.");
  }
  auto [smallest, largest] = value_bounds(points, levels, marks);
  ChartRange range = chart_nice_range(smallest, largest);
  const double span = std::max(range.hi - range.lo, 1e-9);
  // Points run from edge to edge: five of them lie at 0, 25, 50, 75 and 100. The divisor n - 1 is
  // not zero because fewer than two points returned earlier.
  auto x_of = [n](size_t i) { return static_cast<double>(i) / static_cast<double>(n - 1) * 100; };

  std::string path;
  std::vector<ChartHoverPoint> hover;
  std::vector<std::string> dates;
  std::vector<double> xs;
  // The keys are views into the dates held by points, so that vector must not change while this
  // map is in use.
  std::unordered_map<std::string_view, size_t> first_index;
  for (size_t i = 0; i < n; ++i) {
    const ChartPoint& p = points[i];
    double x = x_of(i), y = chart_top(p.value, range.lo, span);
    // The first point moves the pen with M and the later ones draw with L. Spacing follows the
    // index, so missing days leave no gap.
    path += fmt::format("{}{},{}", i == 0 ? 'M' : 'L', chart_coord(x), chart_coord(y));
    hover.push_back({p.date, y, x, base::format_compact_number(p.value)});
    dates.push_back(p.date);
    xs.push_back(x);
    // emplace keeps the first entry, so a date that occurs twice places its marks at the earlier
    // point.
    first_index.emplace(p.date, i);
  }

  std::string level_lines, level_labels;
  for (const ChartLevel& level : levels) {
    // value_bounds skipped non-finite levels too, so leaving them out here loses nothing from the
    // range.
    if (!std::isfinite(level.value)) continue;
    double y = chart_top(level.value, range.lo, span);
    std::string css = base::escape_html(level.css_class);
    level_lines += fmt::format(R"(<line class="level {}" x1="0" x2="100" y1="{}" y2="{}"/>)", css, chart_coord(y),
                               chart_coord(y));
    const char* edge = y < 6 ? "edge-top" : y > 94 ? "edge-bot" : "";
    level_labels += fmt::format(R"(<span class="lvl {} {}" style="top:{}%"><i></i>{}</span>)", css, edge,
                                chart_coord(y), base::escape_html(level.label));
  }

  std::string mark_html;
  for (const ChartMark& mark : marks) {
    auto found = first_index.find(mark.date);
    // A mark without a value has no place on the plot.
    if (found == first_index.end() || !std::isfinite(mark.value)) continue;
    // The day gives the horizontal place and the mark's own value the vertical one, so a mark can
    // sit above or below the line.
    mark_html += render_mark(mark, chart_coord(x_of(found->second)),
                             chart_coord(chart_top(mark.value, range.lo, span)));
  }

  // The SVG stretches to fill its box without keeping proportions, which would distort text and
  // triangles drawn inside it; labels and marks therefore go into the HTML layers after it.
  std::string plot = fmt::format(
      R"(<svg viewBox="0 0 100 100" preserveAspectRatio="none" role="img" aria-label="{}">{}{}<path class="series" d="{}"/></svg><div class="chart-levels">{}</div><div class="marks">{}</div>)",
      base::escape_html(title), render_chart_gridlines(range.ticks, range.lo, span), level_lines, path, level_labels,
      mark_html);
  // The key depends on marks being passed in, not on whether one found its day.
  std::string key =
      marks.empty() ? ""
                    : R"(<p class="muted small chart-key">Triangle up is a backtest buy, triangle down is a sell, ring is held.</p>)";
  return render_chart_table(title, render_chart_y_labels(range.ticks, range.lo, range.hi), plot,
                            render_chart_x_labels(dates, xs), chart_data_json(hover), key, points);
}

}  // namespace brelvix::domain
