// Column and line charts: a daily series drawn as a complete dashboard panel. Columns show
// amounts per day ("ISK mined by day"); lines show values over time with optional level lines
// and backtest buy, sell and held marks (net worth, the PLEX price).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "domain/chart/chart_frame.hpp"

namespace brelvix::domain {

// Points with a non-finite value are left out; with fewer than two left, or all of them 0,
// the panel says "No daily figures yet.".
std::string render_column_chart(std::string_view title, const std::vector<ChartPoint>& points);

struct ChartLevel {
  std::string css_class;  // put into class attributes, for example "" or "warn"
  std::string label;
  double value = 0;
};

enum class ChartMarkKind { buy, sell, lot };

struct ChartMark {
  std::string date;
  double value = 0;
  ChartMarkKind kind = ChartMarkKind::buy;
};

// Points with a non-finite value are left out; with fewer than two left the panel says there
// is not enough history. Levels and marks widen the range to stay inside the plot.
std::string render_line_chart(std::string_view title, const std::vector<ChartPoint>& points,
                              const std::vector<ChartLevel>& levels, const std::vector<ChartMark>& marks);

}  // namespace brelvix::domain
