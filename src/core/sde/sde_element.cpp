/*
 * Names the type of a simdjson element for error texts and copies an element into an nlohmann
 * value. The copy walks arrays and objects recursively and duplicates their strings, so the result
 * stays valid after the parser moves on to the next line.
 */
#include "core/sde/sde_element.hpp"

namespace brelvix::core {
namespace {

using simdjson::dom::element_type;

}  // namespace

std::string_view sde_type_name(const SdeElement& value) {
  switch (value.type()) {
    case element_type::ARRAY:
      return "sequence";
    case element_type::OBJECT:
      return "map";
    case element_type::STRING:
      return "string";
    case element_type::BOOL:
      return "boolean";
    case element_type::NULL_VALUE:
      return "null";
    default:
      return "number";
  }
}

Json sde_element_json(const SdeElement& value) {
  switch (value.type()) {
    case element_type::ARRAY: {
      Json array = Json::array();
      SdeJsonAccess<SdeElement>::each_element(value, [&](const SdeElement& element) {
        array.push_back(sde_element_json(element));
      });
      return array;
    }
    case element_type::OBJECT: {
      Json object = Json::object();
      // `value_unsafe` skips the error check, which is sound only because the case has already
      // settled the type.
      simdjson::dom::object fields = value.get_object().value_unsafe();
      for (simdjson::dom::key_value_pair field : fields) {
        // Assigning by key lets a later duplicate replace the earlier one: {"a":1,"a":2} gives 2.
        object[std::string(field.key)] = sde_element_json(field.value);
      }
      return object;
    }
    case element_type::INT64:
      return value.get_int64().value_unsafe();
    case element_type::UINT64:
      return value.get_uint64().value_unsafe();
    case element_type::DOUBLE:
      return value.get_double().value_unsafe();
    case element_type::STRING:
      return std::string(value.get_string().value_unsafe());
    case element_type::BOOL:
      return value.get_bool().value_unsafe();
    default:
      return nullptr;
  }
}

}  // namespace brelvix::core
