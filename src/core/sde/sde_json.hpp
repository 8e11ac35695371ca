// The lenient value rules by which every static data record read whole is read: a value of
// the wrong kind, null or a missing key gives the rule's fallback, never an error.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace brelvix::core {

using Json = nlohmann::json;

// Value rules.
// A number written without fraction or exponent that fits in a signed 64-bit value.
std::optional<int64_t> sde_json_i64(const Json& value);
// Any number, as a double.
std::optional<double> sde_json_f64(const Json& value);
// True only for JSON true.
bool sde_json_bool(const Json& value);
// The string member `en` of an object (an empty string counts).
std::optional<std::string> sde_json_name_en(const Json& value);

// Record rules: the member of that key read by the value rules above.
const Json* sde_member(const Json& record, std::string_view key);
std::optional<int64_t> sde_integer(const Json& record, std::string_view key);
int64_t sde_integer_or(const Json& record, std::string_view key, int64_t fallback);
double sde_number_or(const Json& record, std::string_view key, double fallback);
std::optional<std::string> sde_string(const Json& record, std::string_view key);
// The value at "/name/en".
std::optional<std::string> sde_english_name(const Json& record);
// The key's non-empty string, else its object's non-empty `en`.
std::optional<std::string> sde_localized_name(const Json& record, std::string_view key);
// True for JSON true and for an integer other than 0.
bool sde_flag(const Json& record, std::string_view key);
// An integer other than 0.
std::optional<int64_t> sde_wormhole_class(const Json& record, std::string_view key);

// One line of a file read whole, or the parser's message.
std::expected<Json, std::string> parse_sde_line(std::string_view line);

}  // namespace brelvix::core
