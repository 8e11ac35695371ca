/*
 * Draws a daily series as columns on a scale that includes zero. Non-finite points are dropped
 * first, and the slots, hover data and table are all built from what remains, so their indices
 * agree. The gridlines and zero line go into the SVG, while the columns are HTML elements laid
 * over it and placed by percent.
 */
#include "domain/chart/daily_charts.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/format.hpp"
#include "domain/chart/finite_points.hpp"

namespace brelvix::domain {

std::string render_column_chart(std::string_view title, const std::vector<ChartPoint>& given) {
  std::vector<ChartPoint> points = finite_points(given);
  const size_t n = points.size();
  if (n < 2 || std::ranges::all_of(points, [](const ChartPoint& p) { return p.value == 0; })) {
    return render_chart_notice(title, "No daily figures yet.");
  }
  double max = 0;
  for (const ChartPoint& p : points) max = std::max(max, p.value);
  ChartRange range = chart_nice_range(0, max);
  const double span = std::max(range.hi - range.lo, 1e-9);

  std::string columns;
  std::vector<ChartHoverPoint> hover;
  std::vector<std::string> dates;
  std::vector<double> xs;
  for (size_t i = 0; i < n; ++i) {
    const ChartPoint& p = points[i];
    // Columns sit in the middle of equal slots.
    double x = (static_cast<double>(i) + 0.5) / static_cast<double>(n) * 100;
    // A negative value is placed on the zero line and gets no column, while its hover label still
    // shows the real figure.
    double top = chart_top(std::max(p.value, 0.0), range.lo, span);
    if (p.value > 0) {
      // Height is measured from the bottom, top from above: 100 on a range of 0 to 150 has top
      // 33.33 and height 66.67.
      columns += fmt::format(R"(<i class="col" style="left:{}%;height:{}%"></i>)", chart_coord(x),
                             chart_coord(std::max(100 - top, 0.0)));
    }
    hover.push_back({p.date, top, x, base::format_compact_number(p.value)});
    dates.push_back(p.date);
    xs.push_back(x);
  }
  std::string zero = chart_coord(chart_top(0, range.lo, span));
  std::string plot = fmt::format(
      R"(<svg viewBox="0 0 100 100" preserveAspectRatio="none" role="img" aria-label="{}">{}<line class="zero" x1="0" x2="100" y1="{}" y2="{}"/></svg><div class="cols" style="--n:{}">{}</div>)",
      base::escape_html(title), render_chart_gridlines(range.ticks, range.lo, span), zero, zero, n, columns);
  return render_chart_table(title, render_chart_y_labels(range.ticks, range.lo, range.hi), plot,
                            render_chart_x_labels(dates, xs), chart_data_json(hover), "", points);
}

}  // namespace brelvix::domain
