// The points a chart draws: those whose value is finite, in the order given.
#pragma once

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace brelvix::domain {

template <typename Point>
std::vector<Point> finite_points(const std::vector<Point>& points) {
  std::vector<Point> kept;
  std::ranges::copy_if(points, std::back_inserter(kept), [](const Point& p) { return std::isfinite(p.value); });
  return kept;
}

}  // namespace brelvix::domain
