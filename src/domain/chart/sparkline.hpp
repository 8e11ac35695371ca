// A small inline chart of a daily series for tight spaces (net worth on the fleet overview,
// 30 days of an item's price on the market pages): the value as a line over each day's
// low-to-high band, with the first and last day and the value range under it. Not a panel:
// the caller places it inside its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brelvix::domain {

struct SparkPoint {
  std::string date;  // normally YYYY-MM-DD
  double value = 0;
  double low = 0;   // a caller without a spread passes the value itself
  double high = 0;
};

// Points with a non-finite value are left out; a non-finite low or high is ignored.
std::string render_sparkline(std::string_view title, const std::vector<SparkPoint>& points);

}  // namespace brelvix::domain
