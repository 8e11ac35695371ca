// How many units of a material a manufacturing job consumes after material efficiency and a
// facility multiplier, the materials of a whole build plan, and what reprocessing a count of
// an item returns. Pure functions; every input has a defined result.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "domain/industry/blueprint_tables.hpp"

namespace brelvix::domain {

// The game's rule: ME is clamped to 0..10, the exact quantity is rounded to hundredths and
// only then rounded up, and a job never uses fewer units than it has runs.
int64_t material_quantity(int64_t base_qty, int64_t runs, int32_t material_efficiency, double multiplier);

// Without a facility multiplier.
int64_t job_material_qty(int64_t base_qty, int64_t runs, int32_t material_efficiency);

struct BuildPlanLine {
  std::span<const MaterialQty> materials;  // per run
  int64_t runs = 0;
  int32_t material_efficiency = 0;
};

// Total units per material type over the plan, keys ascending.
std::map<int64_t, int64_t> sum_build_materials(std::span<const BuildPlanLine> plan);

struct ReprocessOutput {
  std::vector<MaterialQty> materials;  // lines that yield at least one unit, in line order
  int64_t remainder = 0;  // units too few to make another group
};

// The output of the whole groups that `count` units make, each line scaled by `factor`
// (the reprocessing yield). A group size below 2 counts as 1.
ReprocessOutput reprocess_portions(int64_t count, int64_t group_size, std::span<const MaterialQty> lines,
                                   double factor);

}  // namespace brelvix::domain
