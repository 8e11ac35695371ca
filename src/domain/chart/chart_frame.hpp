// The common frame of the dashboard's server-drawn charts: a rounded value range with its
// ticks, the axis labels, the hover data that the page script reads, and the chart panel with
// its table view. Every plot is an SVG with viewBox "0 0 100 100", so positions are percent
// of the plot box; pure functions from their arguments to HTML.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace brelvix::domain {

// A point of a daily series, in chronological order.
struct ChartPoint {
  std::string date;  // normally YYYY-MM-DD
  double value = 0;
};

struct ChartRange {
  double lo = 0;
  double hi = 1;
  std::vector<double> ticks;  // ascending, at most eight
};

// A drawn point with its hover label.
struct ChartHoverPoint {
  std::string date;
  double y = 0;  // percent from the top
  double x = 0;  // percent from the left
  std::string label;
};

// A coordinate with exactly two decimals; a non-finite one (and negative zero) as 0.00.
std::string chart_coord(double value);

// The position from the top, in percent, of `value` on a scale from `lo` over `span`.
double chart_top(double value, double lo, double span);

// A rounded range around a and b (in either order) with three to eight ticks.
ChartRange chart_nice_range(double a, double b);

// lo and hi rounded outwards to `step`, with one step of headroom when hi sits on a tick.
ChartRange chart_axis_ticks(double lo, double hi, double step);

std::string render_chart_y_labels(const std::vector<double>& ticks, double lo, double hi);
std::string render_chart_x_labels(const std::vector<std::string>& dates, const std::vector<double>& xs);

// MM-DD of YYYY-MM-DD; a shorter text whole.
std::string chart_short_date(std::string_view date);

nlohmann::ordered_json serialize_chart_points(const std::vector<ChartHoverPoint>& points);

// The hover data as it can stand inside a script element: "<" written as \u003c.
std::string chart_data_json(const std::vector<ChartHoverPoint>& points);

// One gridline per tick across the plot.
std::string render_chart_gridlines(const std::vector<double>& ticks, double lo, double span);

// The panel a chart stands in when there is nothing to draw.
std::string render_chart_notice(std::string_view title, std::string_view message);

// The chart panel with its "Table view" of the 30 newest points, newest first.
std::string render_chart_table(std::string_view title, std::string_view y_labels, std::string_view plot,
                               std::string_view x_labels, std::string_view hover_json, std::string_view extra,
                               const std::vector<ChartPoint>& points);

}  // namespace brelvix::domain
