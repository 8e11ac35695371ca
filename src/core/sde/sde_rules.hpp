// The lenient value rules by which static data records are read: a value of the wrong kind,
// null or a missing key gives the rule's fallback, never an error. Written once for both JSON
// readers: the small lookup files are held as nlohmann values (sde_json.hpp), the large files
// stream as simdjson elements (sde_element.hpp); each supplies an SdeJsonAccess of its value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brelvix::core {

// Specialised per value type with: `member(record, key)` (the last member of that key, or
// nothing when absent or the record is no object), `i64`, `f64`, `boolean`, `string` (each
// nothing for another kind of value) and `each_element(value, each)` (nothing for a non-array).
template <class Value>
struct SdeJsonAccess;

template <class Value>
auto sde_member(const Value& record, std::string_view key) {
  return SdeJsonAccess<Value>::member(record, key);
}

// A number written without fraction or exponent that fits in a signed 64-bit value.
template <class Value>
std::optional<int64_t> sde_json_i64(const Value& value) {
  return SdeJsonAccess<Value>::i64(value);
}

// Any number, as a double.
template <class Value>
std::optional<double> sde_json_f64(const Value& value) {
  return SdeJsonAccess<Value>::f64(value);
}

// True only for JSON true.
template <class Value>
bool sde_json_bool(const Value& value) {
  return SdeJsonAccess<Value>::boolean(value).value_or(false);
}

// The string member `en` of an object (an empty string counts).
template <class Value>
std::optional<std::string> sde_json_name_en(const Value& value) {
  auto en = sde_member(value, "en");
  if (!en) return std::nullopt;
  auto text = SdeJsonAccess<Value>::string(*en);
  if (!text) return std::nullopt;
  return std::string(*text);
}

template <class Value>
std::optional<int64_t> sde_integer(const Value& record, std::string_view key) {
  auto value = sde_member(record, key);
  return value ? sde_json_i64(*value) : std::nullopt;
}

template <class Value>
int64_t sde_integer_or(const Value& record, std::string_view key, int64_t fallback) {
  return sde_integer(record, key).value_or(fallback);
}

template <class Value>
double sde_number_or(const Value& record, std::string_view key, double fallback) {
  auto value = sde_member(record, key);
  return value ? sde_json_f64(*value).value_or(fallback) : fallback;
}

template <class Value>
std::optional<std::string> sde_string(const Value& record, std::string_view key) {
  auto value = sde_member(record, key);
  if (!value) return std::nullopt;
  auto text = SdeJsonAccess<Value>::string(*value);
  if (!text) return std::nullopt;
  return std::string(*text);
}

// The value at "/name/en".
template <class Value>
std::optional<std::string> sde_english_name(const Value& record) {
  auto name = sde_member(record, "name");
  return name ? sde_json_name_en(*name) : std::nullopt;
}

// The key's non-empty string, else its object's non-empty `en`.
template <class Value>
std::optional<std::string> sde_localized_name(const Value& record, std::string_view key) {
  auto value = sde_member(record, key);
  if (!value) return std::nullopt;
  if (auto text = SdeJsonAccess<Value>::string(*value)) {
    if (text->empty()) return std::nullopt;
    return std::string(*text);
  }
  auto en = sde_json_name_en(*value);
  if (!en || en->empty()) return std::nullopt;
  return en;
}

// True for JSON true and for an integer other than 0.
template <class Value>
bool sde_flag(const Value& record, std::string_view key) {
  auto value = sde_member(record, key);
  if (!value) return false;
  if (auto flag = SdeJsonAccess<Value>::boolean(*value)) return *flag;
  auto number = sde_json_i64(*value);
  return number && *number != 0;
}

// An integer other than 0.
template <class Value>
std::optional<int64_t> sde_wormhole_class(const Value& record, std::string_view key) {
  auto number = sde_integer(record, key);
  if (!number || *number == 0) return std::nullopt;
  return number;
}

// Calls `each` with every element of the array at `key`; nothing when the member is missing or
// no array.
template <class Value, class Each>
void sde_for_each_in(const Value& record, std::string_view key, Each each) {
  auto value = sde_member(record, key);
  if (value) SdeJsonAccess<Value>::each_element(*value, each);
}

}  // namespace brelvix::core
