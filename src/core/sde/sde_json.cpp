/*
 * Reads typed values out of nlohmann JSON without throwing on a wrong type: a mismatch gives an
 * empty result, and a parse exception becomes an error text. Members and strings are returned as
 * pointers and views into the record, which must outlive them.
 */
#include "core/sde/sde_json.hpp"

#include <limits>

namespace brelvix::core {

const Json* SdeJsonAccess<Json>::member(const Json& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  auto found = record.find(key);
  return found == record.end() ? nullptr : &*found;
}

std::optional<int64_t> SdeJsonAccess<Json>::i64(const Json& value) {
  // Must come first, as `is_number_integer` is true for unsigned values too. 9223372036854775808,
  // one above the largest int64_t, gives nothing instead of wrapping to a negative number.
  if (value.is_number_unsigned()) {
    auto number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  return std::nullopt;
}

std::optional<double> SdeJsonAccess<Json>::f64(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  return value.get<double>();
}

std::optional<bool> SdeJsonAccess<Json>::boolean(const Json& value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

std::optional<std::string_view> SdeJsonAccess<Json>::string(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get_ref<const std::string&>();
}

std::expected<Json, std::string> parse_sde_line(std::string_view line) {
  try {
    return Json::parse(line);
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

}  // namespace brelvix::core
