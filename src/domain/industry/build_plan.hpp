// The build plan and the stock targets as their preferences hold them: `industry_plan`, an
// array of lines {type_id, runs, builder} in plan order, and `industry_targets`, an object
// from a product's type id in decimal to the units wanted on sale. The readers skip what
// doesn't read; the changes start over from an empty document when the stored one is of
// another kind.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

struct PlanLine {
  int64_t type_id = 0;  // above 0
  int64_t runs = 1;  // at least 1
  std::string builder;  // may be empty
  size_t index = 0;  // position in the stored array, skipped elements counted
};

// Elements without a type id above 0 are skipped but keep their positions.
std::vector<PlanLine> plan_lines_from_json(const nlohmann::json& stored);

// Type id → wanted units, ascending; entries whose key is no decimal integer or whose value
// is no integer above 0 are skipped.
std::map<int64_t, int64_t> stock_targets_from_json(const nlohmann::json& stored);

nlohmann::json with_plan_line(const nlohmann::json& plan, int64_t type_id, int64_t runs, const std::string& builder);
// An index past the end removes nothing.
nlohmann::json without_plan_line(const nlohmann::json& plan, uint64_t index);
// A quantity below 1 removes the target.
nlohmann::json with_stock_target(const nlohmann::json& targets, int64_t type_id, int64_t units);

}  // namespace brelvix::domain
