// Lenient field readers for outside JSON (preferences, ESI answers): a field of the wrong
// kind reads as absent, never as an error or an exception.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

// Only a JSON integer within the signed 64-bit range: 5.0, "5" or 2^63 are absent.
std::optional<int64_t> json_integer(const nlohmann::json& object, const char* key);

// Any JSON number, integer or float; a string of digits is absent.
std::optional<double> json_number(const nlohmann::json& object, const char* key);

std::optional<std::string> json_text(const nlohmann::json& object, const char* key);

}  // namespace brelvix::domain
