// The industry engine's view of the universe database: every type's name, group, category,
// batch size, volume, meta group and market flag, and every manufacturing blueprint with its
// materials and required skills, as the industry feature reads them from the universe database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace brelvix::domain {

struct TypeInfoRow {
  int64_t id = 0;
  std::string name;
  std::string group_name;
  std::string category_name;
  int64_t portion = 0;  // units per reprocessing batch
  double volume = 0;
  std::optional<int64_t> meta_group;  // 1 is Tech I
  bool market = false;
};

using TypeInfoMap = std::unordered_map<int64_t, TypeInfoRow>;

struct MaterialQty {
  int64_t material_id = 0;
  int64_t qty = 0;
};

struct SkillRequirement {
  int64_t skill_id = 0;
  int64_t level = 0;
};

struct ManufacturingBlueprint {
  std::vector<MaterialQty> materials;  // one run, in database order
  std::vector<SkillRequirement> skills;
  int64_t bp_id = 0;
  int64_t product_id = 0;
  int64_t product_qty = 1;  // at least 1
  int64_t time = 0;  // seconds of one run before any bonus
};

using BlueprintMap = std::unordered_map<int64_t, ManufacturingBlueprint>;

}  // namespace brelvix::domain
