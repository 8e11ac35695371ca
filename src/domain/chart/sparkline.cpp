/*
 * Builds one block of HTML for a series: line and band as SVG paths in a 100 by 100 view box, with
 * the points repeated as JSON in a script element. The input is filtered first, and the axis
 * labels, paths and hover data are all taken from the filtered list. One pass finds the extremes,
 * the scale follows from them, and a second pass draws.
 */
#include "domain/chart/sparkline.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/format.hpp"
#include "domain/chart/chart_frame.hpp"
#include "domain/chart/finite_points.hpp"

namespace brelvix::domain {
namespace {

// Taking the smaller of the two keeps the line inside its band even when a low lies above the
// value.
double band_low(const SparkPoint& p) { return std::isfinite(p.low) ? std::min(p.value, p.low) : p.value; }
double band_high(const SparkPoint& p) { return std::isfinite(p.high) ? std::max(p.value, p.high) : p.value; }

}  // namespace

std::string render_sparkline(std::string_view title, const std::vector<SparkPoint>& given) {
  std::vector<SparkPoint> points = finite_points(given);
  const size_t n = points.size();
  const std::string safe_title = base::escape_html(title);
  // `x_of` divides by n - 1, so a single point must not get past here.
  if (n < 2) return fmt::format(R"(<p class="muted small">Not enough trading history for {}.</p>)", safe_title);

  double lo_v = points[0].value, hi_v = points[0].value;
  double band_lo = band_low(points[0]), band_hi = band_high(points[0]);
  for (const SparkPoint& p : points) {
    lo_v = std::min(lo_v, p.value);
    hi_v = std::max(hi_v, p.value);
    band_lo = std::min(band_lo, band_low(p));
    band_hi = std::max(band_hi, band_high(p));
  }
  // The band may stretch the scale by at most the pad beyond the line's own range; extreme
  // lows and highs are cut off at the plot's edge.
  const double pad = std::max({(hi_v - lo_v) * 0.12, std::fabs(hi_v) * 0.02, 1.0});
  // Values from 100 to 110 give a pad of 2.2; with lows at 50 and highs at 112 the scale runs from
  // 97.8 to 112.
  double top = std::min(hi_v + pad, band_hi);
  const double bottom = std::max(lo_v - pad, band_lo);
  // A flat series without a spread has top equal to bottom: all values at 50 give a scale from 50
  // to 51.
  if (top <= bottom) top = bottom + pad;
  const double span = std::max(top - bottom, 1e-9);

  auto x_of = [n](size_t i) { return static_cast<double>(i) / static_cast<double>(n - 1) * 100; };
  auto y_of = [&](double c) { return chart_top(std::min(top, std::max(bottom, c)), bottom, span); };
  auto piece = [](char command, double x, double y) { return fmt::format("{}{},{}", command, chart_coord(x), chart_coord(y)); };

  std::string band, line;
  std::vector<ChartHoverPoint> hover;
  for (size_t i = 0; i < n; ++i) {
    const SparkPoint& p = points[i];
    band += piece(i == 0 ? 'M' : 'L', x_of(i), y_of(band_high(p)));
    line += piece(i == 0 ? 'M' : 'L', x_of(i), y_of(p.value));
    hover.push_back({p.date, y_of(p.value), x_of(i), base::format_compact_number(p.value)});
  }
  // The lows run backwards so that the outline closes around the band instead of crossing it.
  for (size_t i = n; i-- > 0;) band += piece('L', x_of(i), y_of(band_low(points[i])));
  band += 'Z';

  return fmt::format(
      R"(<div class="spark-wrap" data-chart tabindex="0"><h4>{0}</h4><div class="chart-plot"><svg viewBox="0 0 100 100" preserveAspectRatio="none" class="spark" role="img" aria-label="{0}"><path class="band" d="{1}"/><path class="line" d="{2}"/></svg><div class="chart-cross" hidden></div><div class="chart-dot" hidden></div></div><div class="spark-axis"><span>{3}</span><span>{4} – {5}</span><span>{6}</span></div><div class="tooltip" hidden></div><script type="application/json" class="chart-data">{7}</script></div>)",
      safe_title, band, line, base::escape_html(chart_short_date(points.front().date)),
      base::escape_html(base::format_compact_number(lo_v)), base::escape_html(base::format_compact_number(hi_v)),
      base::escape_html(chart_short_date(points.back().date)), chart_data_json(hover));
}

}  // namespace brelvix::domain
