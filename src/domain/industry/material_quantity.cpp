#include "domain/industry/material_quantity.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"

namespace brelvix::domain {

int64_t material_quantity(int64_t base_qty, int64_t runs, int32_t material_efficiency, double multiplier) {
  double efficiency = 1 - std::clamp(material_efficiency, 0, 10) / 100.0;
  double exact = static_cast<double>(base_qty) * static_cast<double>(runs) * efficiency * multiplier * 100;
  // Rounding to hundredths first drops float noise below 0.005 of a unit instead of charging
  // a whole extra unit for it.
  int64_t quantity = base::saturating_i64(std::ceil(std::round(exact) / 100));
  return std::max(quantity, runs);
}

int64_t job_material_qty(int64_t base_qty, int64_t runs, int32_t material_efficiency) {
  return material_quantity(base_qty, runs, material_efficiency, 1.0);
}

std::map<int64_t, int64_t> sum_build_materials(std::span<const BuildPlanLine> plan) {
  std::map<int64_t, int64_t> totals;
  for (const BuildPlanLine& line : plan) {
    for (const MaterialQty& material : line.materials) {
      int64_t& total = totals[material.material_id];
      total = base::saturating_add(total, job_material_qty(material.qty, line.runs, line.material_efficiency));
    }
  }
  return totals;
}

ReprocessOutput reprocess_portions(int64_t count, int64_t group_size, std::span<const MaterialQty> lines,
                                   double factor) {
  int64_t size = group_size < 2 ? 1 : group_size;
  int64_t groups = count / size;
  ReprocessOutput output;
  for (const MaterialQty& line : lines) {
    double scaled = std::floor(static_cast<double>(base::saturating_mul(groups, line.qty)) * factor);
    int64_t quantity = base::saturating_i64(scaled);
    if (quantity > 0) output.materials.push_back({line.material_id, quantity});
  }
  output.remainder = count - size * groups;
  return output;
}

}  // namespace brelvix::domain
