// The lenient reads of json_fields.hpp over both kinds of JSON value the system reads:
// nlohmann's (small answers, stored JSON) and simdjson's DOM element (ESI pages read as they
// stream, core/esi/esi_page_rows.hpp). A reader written once as a template over `JsonAccess`
// reads both to the same values, as `read_market_order` does. A mistyped value reads as none.
#pragma once

#include <simdjson.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"

namespace brelvix::domain {

template <class Value>
struct JsonAccess;

template <>
struct JsonAccess<nlohmann::json> {
  // Calls `each(key, value)` for every member; false, and no call, for a value that is no object.
  template <class Each>
  static bool each_member(const nlohmann::json& value, Each each) {
    if (!value.is_object()) return false;
    for (auto member = value.begin(); member != value.end(); ++member) each(std::string_view(member.key()), *member);
    return true;
  }
  // Calls `each(element)` for every element; false, and no call, for a value that is no array.
  template <class Each>
  static bool each_element(const nlohmann::json& value, Each each) {
    if (!value.is_array()) return false;
    for (const nlohmann::json& element : value) each(element);
    return true;
  }
  static std::optional<int64_t> integer(const nlohmann::json& value) { return json_integer(&value); }
  static std::optional<double> number(const nlohmann::json& value) { return json_number(&value); }
  static std::optional<bool> boolean(const nlohmann::json& value) {
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
  }
  static std::optional<std::string_view> text(const nlohmann::json& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get_ref<const std::string&>();
  }
};

template <>
struct JsonAccess<simdjson::dom::element> {
  using Element = simdjson::dom::element;
  using Type = simdjson::dom::element_type;

  // A key named twice is met twice, the last one last: a reader that assigns every member it
  // meets keeps the last value, as nlohmann's reading does.
  template <class Each>
  static bool each_member(const Element& value, Each each) {
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) return false;
    for (simdjson::dom::key_value_pair member : object) each(member.key, member.value);
    return true;
  }
  template <class Each>
  static bool each_element(const Element& value, Each each) {
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) return false;
    for (Element element : array) each(element);
    return true;
  }
  // simdjson keeps integers above the signed range as unsigned: those are refused, as in
  // json_integer.
  static std::optional<int64_t> integer(const Element& value) {
    if (value.type() != Type::INT64) return std::nullopt;
    return value.get_int64().value_unsafe();
  }
  static std::optional<double> number(const Element& value) {
    switch (value.type()) {
      case Type::INT64:
        return static_cast<double>(value.get_int64().value_unsafe());
      case Type::UINT64:
        return static_cast<double>(value.get_uint64().value_unsafe());
      case Type::DOUBLE:
        return value.get_double().value_unsafe();
      default:
        return std::nullopt;
    }
  }
  static std::optional<bool> boolean(const Element& value) {
    if (value.type() != Type::BOOL) return std::nullopt;
    return value.get_bool().value_unsafe();
  }
  static std::optional<std::string_view> text(const Element& value) {
    if (value.type() != Type::STRING) return std::nullopt;
    return value.get_string().value_unsafe();
  }
};

// A value met while walking an object or an array, kept for after the walk: nlohmann's values
// stay where they are, simdjson's elements are small handles that are copied.
template <class Value>
class JsonKept {
 public:
  void keep(const Value& value) { value_ = &value; }
  const Value* get() const { return value_; }

 private:
  const Value* value_ = nullptr;
};

template <>
class JsonKept<simdjson::dom::element> {
 public:
  void keep(const simdjson::dom::element& value) { value_ = value; }
  const simdjson::dom::element* get() const { return value_ ? &*value_ : nullptr; }

 private:
  std::optional<simdjson::dom::element> value_;
};

}  // namespace brelvix::domain
