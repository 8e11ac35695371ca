// The large static data files read through simdjson: one line at a time into a DOM element
// that lives until the next line, with the same acceptance and the same error texts as the
// nlohmann reader of the small files (core/json_dom_reader.hpp).
#pragma once

#include <simdjson.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <expected>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/json_dom_reader.hpp"
#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_json.hpp"
#include "core/sde/sde_rules.hpp"

namespace brelvix::core {

using SdeElement = simdjson::dom::element;

template <>
struct SdeJsonAccess<SdeElement> {
  // A key named twice reads as its last value, as in the nlohmann reading.
  static std::optional<SdeElement> member(const SdeElement& record, std::string_view key) {
    simdjson::dom::object object;
    if (record.get_object().get(object) != simdjson::SUCCESS) return std::nullopt;
    std::optional<SdeElement> found;
    for (simdjson::dom::key_value_pair field : object) {
      if (field.key == key) found = field.value;
    }
    return found;
  }
  static std::optional<int64_t> i64(const SdeElement& value) {
    if (value.type() != simdjson::dom::element_type::INT64) return std::nullopt;
    return value.get_int64().value_unsafe();
  }
  static std::optional<double> f64(const SdeElement& value) {
    switch (value.type()) {
      case simdjson::dom::element_type::INT64:
        return static_cast<double>(value.get_int64().value_unsafe());
      case simdjson::dom::element_type::UINT64:
        return static_cast<double>(value.get_uint64().value_unsafe());
      case simdjson::dom::element_type::DOUBLE:
        return value.get_double().value_unsafe();
      default:
        return std::nullopt;
    }
  }
  static std::optional<bool> boolean(const SdeElement& value) {
    if (value.type() != simdjson::dom::element_type::BOOL) return std::nullopt;
    return value.get_bool().value_unsafe();
  }
  static std::optional<std::string_view> string(const SdeElement& value) {
    if (value.type() != simdjson::dom::element_type::STRING) return std::nullopt;
    return value.get_string().value_unsafe();
  }
  template <class Each>
  static void each_element(const SdeElement& value, Each each) {
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) return;
    for (SdeElement element : array) each(element);
  }
};

// The JSON type's name in a typed record's error text ("map" and "sequence" for containers).
std::string_view sde_type_name(const SdeElement& value);

// The element as an nlohmann value, read as nlohmann reads the same text (a key named twice
// keeps its last value); for the JSON the import writes out.
Json sde_element_json(const SdeElement& value);

// Calls `take(index, value)` for each member of the object whose key is one of `fields` (the
// key of a field given by `key_of`); naming one of them twice is "duplicate field `{key}`". A
// `take` that returns an error text ends the reading with it.
template <class Fields, class Take, class KeyOf = std::identity>
std::optional<std::string> sde_read_fields(const simdjson::dom::object& object, const Fields& fields, Take take,
                                           KeyOf key_of = {}) {
  std::bitset<16> seen;
  for (simdjson::dom::key_value_pair field : object) {
    auto known = std::ranges::find(fields, field.key, key_of);
    if (known == std::ranges::end(fields)) continue;
    auto index = static_cast<size_t>(std::ranges::distance(std::ranges::begin(fields), known));
    if (seen[index]) return "duplicate field `" + std::string(field.key) + "`";
    seen[index] = true;
    if constexpr (std::is_void_v<decltype(take(index, field.value))>) {
      take(index, field.value);
    } else if (auto problem = take(index, field.value)) {
      return problem;
    }
  }
  return std::nullopt;
}

// One line read into a record through the record's `from_json(element)`.
template <class Record>
std::expected<Record, std::string> sde_deserialize(std::string_view line) {
  JsonDomReader parser;
  auto value = parser.parse(line);
  if (!value) return std::unexpected(std::move(value.error()));
  return Record::from_json(*value);
}

// Streams the entry's non-blank lines to `take(element)`, which returns an error text or
// nothing; the first error ends the reading as "{file}: {cause}".
template <class Take>
std::expected<void, std::string> stream_sde_records(const SdeArchive& archive, std::string_view name, Take take) {
  JsonDomReader parser;
  return archive.for_each_line(name, [&](std::string_view line) -> std::expected<void, std::string> {
    auto value = parser.parse(line);
    if (!value) return std::unexpected(std::move(value.error()));
    return take(*value);
  });
}

// Streams the entry and calls `take(id, record)` for each record whose `_key` is an integer;
// records without one are skipped.
template <class Take>
std::expected<void, std::string> stream_keyed_sde_records(const SdeArchive& archive, std::string_view name,
                                                          Take take) {
  return stream_sde_records(archive, name, [&](const SdeElement& record) -> std::expected<void, std::string> {
    if (auto id = sde_integer(record, "_key")) take(*id, record);
    return {};
  });
}

}  // namespace brelvix::core
