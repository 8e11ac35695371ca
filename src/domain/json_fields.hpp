// Lenient reads of members of outside JSON (preferences, ESI answers, zKillboard entries): a
// member of the wrong type reads as missing, so no reader here ever throws.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

// The member of a JSON object; null when the value is no object or lacks it.
const nlohmann::json* json_member(const nlohmann::json& object, std::string_view name);

// A JSON integer within the signed 64-bit range; none for anything else.
std::optional<int64_t> json_integer(const nlohmann::json* value);

std::optional<int64_t> json_integer(const nlohmann::json& object, std::string_view name);

// The member as a signed 64-bit integer; 0 when missing, fractional, of another type or out
// of range.
int64_t json_i64(const nlohmann::json& object, std::string_view name);

// Any JSON number, integer or fractional, as a float.
std::optional<double> json_number(const nlohmann::json* value);
std::optional<double> json_number(const nlohmann::json& object, std::string_view name);

// The member's text when it is a JSON string.
const std::string* json_text(const nlohmann::json& object, std::string_view name);
// The member's text, or an empty text when it is missing or no string.
std::string json_text_or_empty(const nlohmann::json& object, std::string_view name);

// A set of texts that can be asked with a string_view.
using TextSet = std::set<std::string, std::less<>>;

// Inserts every string element of the array into `into`; other elements, and a value that is
// no array, add nothing.
void collect_json_strings(const nlohmann::json& values, TextSet& into);

// True when the array member holds `label` among its text elements.
bool json_has_text_element(const nlohmann::json* array, std::string_view label);

}  // namespace brelvix::domain
