/*
 * Packs units greedily into courier loads. Lines are sorted by value per m³, and one open load is
 * carried from line to line, so a later kind can fill the room an earlier one left. A load is
 * closed as soon as no further unit of the current line fits, and closed loads aren't reopened.
 */
#include "domain/industry/courier_packing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numeric.hpp"

namespace brelvix::domain {
namespace {

// The tiny lower bound avoids dividing by zero and places valuable items without volume first.
double density(const HaulLine& line) { return line.value / std::max(line.volume, 0.000000001); }

// Units of one kind that fit in what is left; not a number fits none.
int64_t units_fitting(double left, double each) {
  double units = std::floor(left / each);
  return std::isnan(units) ? 0 : base::saturating_i64(units);
}

void add_units(CourierLoad& load, const HaulLine& line, int64_t units) {
  load.items.push_back({line.type_id, units, line.volume, line.value});
  load.volume += static_cast<double>(units) * line.volume;
  load.collateral += static_cast<double>(units) * line.value;
}

}  // namespace

std::vector<CourierLoad> pack_courier_contracts(std::span<const HaulLine> lines, double load_m3, double collateral_cap) {
  std::vector<HaulLine> sorted(lines.begin(), lines.end());
  std::ranges::stable_sort(sorted, [](const HaulLine& a, const HaulLine& b) {
    // A strong order also ranks NaN densities, where a plain comparison would break the consistent
    // ordering that sorting requires.
    return std::strong_order(density(a), density(b)) > 0;
  });
  std::vector<CourierLoad> loads;
  CourierLoad current;
  for (const HaulLine& line : sorted) {
    int64_t left = line.count;
    while (left > 0) {
      int64_t units = left;
      // A kind without volume isn't held back by the load, and one without value isn't held back
      // by the collateral.
      if (line.volume > 0) units = std::min(units, units_fitting(load_m3 - current.volume, line.volume));
      if (line.value > 0) units = std::min(units, units_fitting(collateral_cap - current.collateral, line.value));
      if (units >= 1) {
        add_units(current, line, units);
        left -= units;
        continue;
      }
      // Not even one unit fits an empty load, so one goes in regardless; otherwise the count would
      // never fall and the loop wouldn't end.
      if (current.items.empty()) {
        add_units(current, line, 1);
        --left;
      }
      // With a 100 m³ load and seven units of 30 m³, loads of 3 and 3 close here and the last unit
      // stays in the open load.
      loads.push_back(std::move(current));
      current = {};
    }
  }
  if (!current.items.empty()) loads.push_back(std::move(current));
  return loads;
}

}  // namespace brelvix::domain
