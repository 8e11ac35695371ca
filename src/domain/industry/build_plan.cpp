/*
 * Converts the stored JSON of the build plan and the stock targets into typed values, and makes
 * changed copies of that JSON. The readers drop or correct bad entries, while the change functions
 * work on a copy, leave the input as it was and return the document to store.
 */
#include "domain/industry/build_plan.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/text.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

json array_or_empty(const json& stored) { return stored.is_array() ? stored : json::array(); }

}  // namespace

std::vector<PlanLine> plan_lines_from_json(const json& stored) {
  std::vector<PlanLine> lines;
  if (!stored.is_array()) return lines;
  for (size_t index = 0; index < stored.size(); ++index) {
    const json& element = stored[index];
    int64_t type_id = json_i64(element, "type_id");
    if (type_id <= 0) continue;
    const std::string* builder = json_text(element, "builder");
    // A run count below 1 is raised to 1. The index is the position in the stored array, so it can
    // go straight to without_plan_line even when earlier elements were skipped.
    lines.push_back({type_id, std::max<int64_t>(1, json_i64(element, "runs")), builder ? *builder : std::string(),
                     index});
  }
  return lines;
}

std::map<int64_t, int64_t> stock_targets_from_json(const json& stored) {
  std::map<int64_t, int64_t> targets;
  if (!stored.is_object()) return targets;
  for (auto entry = stored.begin(); entry != stored.end(); ++entry) {
    std::optional<int64_t> type_id = base::parse_i64(entry.key());
    std::optional<int64_t> units = json_integer(&entry.value());
    if (type_id && units && *units > 0) targets.insert_or_assign(*type_id, *units);
  }
  return targets;
}

json with_plan_line(const json& plan, int64_t type_id, int64_t runs, const std::string& builder) {
  json lines = array_or_empty(plan);
  // Each inner pair starts with a string, so the braces build a JSON object and not nested arrays.
  // The values go in as given; limits apply when the plan is read back.
  lines.push_back({{"builder", builder}, {"runs", runs}, {"type_id", type_id}});
  return lines;
}

json without_plan_line(const json& plan, uint64_t index) {
  json lines = array_or_empty(plan);
  // The comparison is made before the cast, so a huge index can't be narrowed into a valid
  // position.
  if (index < lines.size()) lines.erase(static_cast<size_t>(index));
  return lines;
}

json with_stock_target(const json& targets, int64_t type_id, int64_t units) {
  json wanted = targets.is_object() ? targets : json::object();
  std::string key = std::to_string(type_id);
  if (units < 1) {
    // Erasing a key that isn't there does nothing, so removing an unset target is harmless.
    wanted.erase(key);
  } else {
    wanted[key] = units;
  }
  return wanted;
}

}  // namespace brelvix::domain
