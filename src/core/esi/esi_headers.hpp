// Reading ESI's answer headers: the first value of a name (ASCII case ignored), the rule for
// values we may send back, and the numbers and dates that the throttle and the cache read.
#pragma once

#include <optional>
#include <string_view>

#include "core/http/http_client.hpp"

namespace brelvix::core {

// The first value of that name.
std::optional<std::string_view> header_value(const http::Headers& headers, std::string_view name);

// Bytes 32 to 126, or tab.
bool is_visible_ascii(std::string_view text);

// No byte below 32 other than tab, no byte 127; bytes of 128 and above pass.
bool is_valid_header_value(std::string_view text);

// A header that is visible ASCII and a finite decimal floating-point number as a whole.
std::optional<double> header_number(const http::Headers& headers, std::string_view name);

// The header's HTTP-date (IMF-fixdate, RFC 850 or asctime form) as Unix seconds.
std::optional<double> response_header_epoch(const http::Headers& headers, std::string_view name);

// The same for a bare value.
std::optional<double> parse_http_date_epoch(std::string_view text);

}  // namespace brelvix::core
