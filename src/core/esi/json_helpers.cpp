/*
 * Looks up one member of a JSON object and converts it by the kind of number nlohmann stored,
 * falling back to 0 instead of throwing. The collectors run json_i64 over a vector, so each result
 * lines up by index with its input.
 */
#include "core/esi/json_helpers.hpp"

#include <cstdint>

namespace brelvix::core {
namespace {

// The pointer aims into `value`, so it holds only while that document lives unchanged.
const nlohmann::json* member_of(const nlohmann::json& value, std::string_view member) {
  if (!value.is_object()) return nullptr;
  auto found = value.find(member);
  return found == value.end() ? nullptr : &*found;
}

}  // namespace

double json_f64(const nlohmann::json& value, std::string_view member) {
  const nlohmann::json* number = member_of(value, member);
  if (!number) return 0.0;
  // Unsigned is tested first because is_number_integer is true for unsigned values too.
  if (number->is_number_unsigned()) return static_cast<double>(number->get<uint64_t>());
  if (number->is_number_integer()) return static_cast<double>(number->get<int64_t>());
  if (number->is_number_float()) return number->get<double>();
  return 0.0;
}

int64_t json_i64(const nlohmann::json& value, std::string_view member) {
  const nlohmann::json* number = member_of(value, member);
  if (!number) return 0;
  if (number->is_number_unsigned()) {
    uint64_t unsigned_value = number->get<uint64_t>();
    // 9223372036854775807 still passes; one more would turn negative in an int64_t, so it gives 0.
    return unsigned_value > static_cast<uint64_t>(INT64_MAX) ? 0 : static_cast<int64_t>(unsigned_value);
  }
  if (number->is_number_integer()) return number->get<int64_t>();
  return 0;
}

std::vector<int64_t> collect_ids(const std::vector<nlohmann::json>& objects, std::string_view member) {
  std::vector<int64_t> ids;
  ids.reserve(objects.size());
  for (const nlohmann::json& object : objects) ids.push_back(json_i64(object, member));
  return ids;
}

std::vector<int64_t> collect_corporation_ids(const std::vector<nlohmann::json>& objects) {
  return collect_ids(objects, "corporation_id");
}

std::vector<int64_t> collect_ship_type_ids(const std::vector<nlohmann::json>& objects) {
  return collect_ids(objects, "ship_type_id");
}

std::vector<int64_t> collect_skill_ids(const std::vector<nlohmann::json>& objects) {
  return collect_ids(objects, "skill_id");
}

std::vector<int64_t> collect_type_ids(const std::vector<nlohmann::json>& objects) {
  return collect_ids(objects, "type_id");
}

}  // namespace brelvix::core
