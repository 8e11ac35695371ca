// The static data rules over nlohmann values: the small lookup files are read whole into them
// (read_sde_jsonl_file), and the dogma modifiers are written from them.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/sde/sde_rules.hpp"

namespace brelvix::core {

using Json = nlohmann::json;

template <>
struct SdeJsonAccess<Json> {
  static const Json* member(const Json& record, std::string_view key);
  static std::optional<int64_t> i64(const Json& value);
  static std::optional<double> f64(const Json& value);
  static std::optional<bool> boolean(const Json& value);
  static std::optional<std::string_view> string(const Json& value);
  template <class Each>
  static void each_element(const Json& value, Each each) {
    if (!value.is_array()) return;
    for (const Json& element : value) each(element);
  }
};

// One line of a file read whole, or the parser's message.
std::expected<Json, std::string> parse_sde_line(std::string_view line);

}  // namespace brelvix::core
