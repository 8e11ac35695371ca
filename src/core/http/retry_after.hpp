// How long a service asks us to wait before trying again, from a `Retry-After`-style header
// (delay seconds or an HTTP date), never more than two minutes.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "core/http/http_client.hpp"

namespace brelvix::core::http {

inline constexpr std::chrono::seconds MAX_RETRY_WAIT{120};

// The wait a header value names, capped at MAX_RETRY_WAIT; a date in the past waits 0; none
// when the value is neither a whole number of seconds nor an HTTP date. Dates are measured
// against the clock seam.
std::optional<std::chrono::seconds> retry_wait_from_header(std::string_view value);

// The same for the response's `header_name` header (`Retry-After` unless told otherwise).
std::optional<std::chrono::seconds> retry_wait(const Response& response,
                                               std::string_view header_name = "Retry-After");

}  // namespace brelvix::core::http
