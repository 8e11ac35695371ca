/*
 * Reads JSON fields without throwing on a missing or mistyped value, which comes back as none,
 * null or an empty result. The overloads that take an object and a name look the member up with
 * `json_member` and pass the pointer on, so absence and a wrong type end the same way.
 */
#include "domain/json_fields.hpp"

#include <limits>

#include <nlohmann/json.hpp>

namespace brelvix::domain {

using nlohmann::json;

// The pointer leads into `object` and is valid only as long as that member is. A member holding
// JSON null is found, so it gives a non-null pointer.
const json* json_member(const json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

std::optional<int64_t> json_integer(const json* value) {
  if (!value) return std::nullopt;
  // The parser keeps non-negative integers unsigned, so the top half of that range is refused.
  if (value->is_number_unsigned()) {
    auto u = value->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  // The unsigned case must come first, since this test is true for unsigned values too. A float
  // such as 3.0 gives none.
  if (value->is_number_integer()) return value->get<int64_t>();
  return std::nullopt;
}

std::optional<int64_t> json_integer(const json& object, std::string_view name) {
  return json_integer(json_member(object, name));
}

int64_t json_i64(const json& object, std::string_view name) {
  // A missing field and a stored 0 look the same to the caller.
  return json_integer(json_member(object, name)).value_or(0);
}

std::optional<double> json_number(const json* value) {
  // Integers are accepted too; beyond 2^53 they may be rounded.
  if (!value || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

std::optional<double> json_number(const json& object, std::string_view name) {
  return json_number(json_member(object, name));
}

const std::string* json_text(const json& object, std::string_view name) {
  const json* value = json_member(object, name);
  if (!value || !value->is_string()) return nullptr;
  // Points at the string inside `object`, with no copy made.
  return value->get_ptr<const std::string*>();
}

std::string json_text_or_empty(const json& object, std::string_view name) {
  const std::string* text = json_text(object, name);
  return text ? *text : std::string();
}

void collect_json_strings(const json& values, TextSet& into) {
  if (!values.is_array()) return;
  for (const json& element : values) {
    // Adds to what the set already holds.
    if (element.is_string()) into.insert(element.get<std::string>());
  }
}

bool json_has_text_element(const json* array, std::string_view label) {
  if (!array || !array->is_array()) return false;
  for (const json& element : *array) {
    if (element.is_string() && element.get_ref<const std::string&>() == label) return true;
  }
  return false;
}

}  // namespace brelvix::domain
