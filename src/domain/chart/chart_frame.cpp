/*
 * Supplies the shared parts of the charts: the value range with its ticks, the HTML for labels and
 * gridlines, the hover JSON and the surrounding panel. A chart first gets a range from
 * chart_nice_range, then places values through chart_top with that range's lo and span, so the
 * plot, gridlines and labels line up only if they share the same range. Positions are percentages
 * and are written through chart_coord, which keeps non-finite numbers out of the markup. The
 * finished fragments are put together by render_chart_table.
 */
#include "domain/chart/chart_frame.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/format.hpp"
#include "base/text.hpp"

namespace brelvix::domain {
namespace {

constexpr double MIN_SPAN = 1e-9;
constexpr size_t MAX_TICKS = 8;
constexpr size_t TABLE_ROWS = 30;

// "1.00K" reads better on an axis as "1K"; "1.05K" keeps its decimals.
std::string axis_number(double value) {
  std::string text = base::format_compact_number(value);
  if (size_t point = text.find('.'); point != std::string::npos && text.compare(point + 1, 2, "00") == 0) {
    // Removes the point and both zeros but keeps what follows, so a unit suffix survives.
    text.erase(point, 3);
  }
  return text;
}

}  // namespace

std::string chart_coord(double value) {
  if (!std::isfinite(value)) return "0.00";
  std::string text = fmt::format("{:.2f}", value);
  // A tiny negative such as -0.001 rounds to "-0.00", hence the check on the text and not on the
  // value.
  return text == "-0.00" ? "0.00" : text;
}

// Percentages grow downwards: with lo 0 and span 200, the value 50 lies at 75 and 200 at 0. The
// span must not be zero.
double chart_top(double value, double lo, double span) { return (1 - (value - lo) / span) * 100; }

ChartRange chart_axis_ticks(double lo, double hi, double step) {
  // The tolerance scales with the step, so rounding errors are judged alike on tiny and huge axes.
  const double eps = 1e-6 * step;
  const double floor_lo = std::floor(lo / step) * step;
  ChartRange range;
  range.lo = std::fabs(floor_lo) < eps ? 0.0 : floor_lo;
  double top = std::ceil(hi / step) * step;
  // When lo and hi fall on the same multiple of the step, top equals the bottom; one step is added
  // so the range is not empty.
  if (!(top > floor_lo)) top = floor_lo + step;
  // With step 50 and hi 100 the range ends at 150, so the highest value does not touch the upper
  // edge.
  range.hi = std::fabs(hi - top) > eps ? top : top + step;
  for (size_t k = 0; k < MAX_TICKS; ++k) {
    // Multiplying from lo, instead of adding step by step, keeps rounding errors from piling up.
    double tick = range.lo + static_cast<double>(k) * step;
    if (!(tick <= range.hi + eps)) break;
    range.ticks.push_back(std::fabs(tick) < eps ? 0.0 : tick);
  }
  return range;
}

ChartRange chart_nice_range(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return {0, 1, {0, 1}};
  double hi = std::max(a, b), lo = std::min(a, b);
  double span = hi - lo;
  if (span < MIN_SPAN) {  // a flat series
    // A flat series at 100 gets a pad of 6, giving 94 to 106; the added 1 still opens a range when
    // the value is 0.
    double pad = std::fabs(hi) * 0.05 + 1;
    lo -= pad;
    hi += pad;
    span = hi - lo;
  }
  // Aims for about three steps and rounds to 1, 2, 5 or 10 times a power of ten. For 0 to 100, raw
  // is 33.3, magnitude 10 and r 3.33, so the step is 50 and the ticks are 0, 50, 100, 150.
  double raw = std::max(std::fabs(span / 3), MIN_SPAN);
  double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double r = raw / magnitude;
  double step = magnitude * (r < 1.5 ? 1 : r < 3 ? 2 : r < 7 ? 5 : 10);
  ChartRange range = chart_axis_ticks(lo, hi, step);
  // For 0 to 4.4 the step 1 would give six ticks; doubled to 2 it gives 0, 2, 4, 6.
  if (range.ticks.size() > 5) range = chart_axis_ticks(lo, hi, 2 * step);
  return range;
}

std::string render_chart_y_labels(const std::vector<double>& ticks, double lo, double hi) {
  const double span = std::max(hi - lo, MIN_SPAN);
  std::string html;
  for (double tick : ticks) {
    double top = chart_top(tick, lo, span);
    // Labels close to the top or bottom get their own class so the style sheet can treat them
    // apart from the rest.
    const char* edge = top < 6 ? "edge-top" : top > 94 ? "edge-bot" : "";
    html += fmt::format(R"(<span class="{}" style="top:{}%">{}</span>)", edge, chart_coord(top),
                        base::escape_html(axis_number(tick)));
  }
  return html;
}

std::string render_chart_x_labels(const std::vector<std::string>& dates, const std::vector<double>& xs) {
  const size_t n = dates.size();
  std::vector<size_t> chosen;
  if (n == 1) chosen = {0};
  if (n == 2) chosen = {0, 1};
  // First, middle and last: ten dates give indices 0, 4 and 9.
  if (n > 2) chosen = {0, (n - 1) / 2, n - 1};
  std::string html;
  for (size_t index : chosen) {
    if (index >= xs.size()) continue;
    double x = xs[index];
    const char* place = x < 8 ? "start" : x > 92 ? "end" : "mid";
    html += fmt::format(R"(<span class="{}" style="left:{}%">{}</span>)", place, chart_coord(x),
                        base::escape_html(chart_short_date(dates[index])));
  }
  return html;
}

std::string chart_short_date(std::string_view date) {
  return std::string(date.size() < 10 ? date : date.substr(5, 5));
}

nlohmann::ordered_json serialize_chart_points(const std::vector<ChartHoverPoint>& points) {
  // The positions go out as the page shows them: the two-decimal text read back as a number.
  auto shown = [](double v) { return base::parse_f64(chart_coord(v)).value_or(0.0); };
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const ChartHoverPoint& point : points) {
    array.push_back({{"date", point.date}, {"label", point.label}, {"x", shown(point.x)}, {"y", shown(point.y)}});
  }
  return array;
}

std::string chart_data_json(const std::vector<ChartHoverPoint>& points) {
  std::string text;
  try {
    text = serialize_chart_points(points).dump();
  } catch (const nlohmann::json::exception&) {
    return "[]";  // a date or label that is not UTF-8
  }
  std::string safe;
  safe.reserve(text.size());
  for (char c : text) {
    if (c == '<') {
      safe += "\\u003c";
    } else {
      safe += c;
    }
  }
  return safe;
}

std::string render_chart_gridlines(const std::vector<double>& ticks, double lo, double span) {
  std::string svg;
  for (double tick : ticks) {
    std::string t = chart_coord(chart_top(tick, lo, span));
    svg += fmt::format(R"(<line class="gridline" x1="0" x2="100" y1="{0}" y2="{0}"/>)", t);
  }
  return svg;
}

// The title is escaped here, but the message goes in as given and must already be valid HTML.
std::string render_chart_notice(std::string_view title, std::string_view message) {
  return fmt::format(R"(<section class="panel fit"><header><h2>{}</h2></header><div class="scroll"><p class="muted">{}</p></div></section>)",
                     base::escape_html(title), message);
}

// Title and dates are escaped here. The labels, plot, hover JSON and extra are inserted unchanged,
// so they must arrive as finished markup.
std::string render_chart_table(std::string_view title, std::string_view y_labels, std::string_view plot,
                               std::string_view x_labels, std::string_view hover_json, std::string_view extra,
                               const std::vector<ChartPoint>& points) {
  std::string rows;
  for (size_t shown = 0; shown < std::min(points.size(), TABLE_ROWS); ++shown) {
    // Counts back from the end, relying on chronological order: of 40 points, indices 39 down to
    // 10 are shown.
    const ChartPoint& point = points[points.size() - 1 - shown];
    rows += fmt::format(R"(<tr><td>{}</td><td class="num">{}</td></tr>)", base::escape_html(point.date),
                        base::format_compact_number(point.value));
  }
  return fmt::format(
      R"(<section class="panel fit"><header><h2>{}</h2></header><div class="scroll"><div class="chart" data-chart tabindex="0"><div class="chart-y">{}</div><div class="chart-plot">{}<div class="chart-cross" hidden></div><div class="chart-dot" hidden></div></div><div class="chart-x">{}</div><div class="tooltip" hidden></div><script type="application/json" class="chart-data">{}</script></div>{}<details class="muted small"><summary>Table view</summary><table><thead><tr><th>Day</th><th class="num">Value</th></tr></thead><tbody>{}</tbody></table></details></div></section>)",
      base::escape_html(title), y_labels, plot, x_labels, hover_json, extra, rows);
}

}  // namespace brelvix::domain
