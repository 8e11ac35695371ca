// Forgiving readers of numbers out of ESI answers, and collectors of one id per answer:
// a missing member, a value of another kind or a number out of range gives 0.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace brelvix::core {

// Any JSON number as a double; 0.0 otherwise.
double json_f64(const nlohmann::json& value, std::string_view member);

// A JSON integer within the signed 64-bit range (5.0 is not one); 0 otherwise.
int64_t json_i64(const nlohmann::json& value, std::string_view member);

// One `json_i64` of the member per element, in order, nothing skipped.
std::vector<int64_t> collect_ids(const std::vector<nlohmann::json>& objects, std::string_view member);
std::vector<int64_t> collect_corporation_ids(const std::vector<nlohmann::json>& objects);
std::vector<int64_t> collect_ship_type_ids(const std::vector<nlohmann::json>& objects);
std::vector<int64_t> collect_skill_ids(const std::vector<nlohmann::json>& objects);
std::vector<int64_t> collect_type_ids(const std::vector<nlohmann::json>& objects);

}  // namespace brelvix::core
