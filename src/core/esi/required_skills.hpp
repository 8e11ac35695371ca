// The skills an item type requires, read from its ESI description's dogma attributes: six
// fixed pairs of a skill attribute and its level attribute.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace brelvix::core {

using RequiredSkill = std::pair<int64_t, int32_t>;  // skill type id, level

// In pair order; a pair without its level attribute, or with a skill or level below 1, is left
// out.
std::vector<RequiredSkill> dogma_attributes_of_type(const nlohmann::json& type);

}  // namespace brelvix::core
