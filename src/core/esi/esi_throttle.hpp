// How long to wait before the next ESI request: the error-limit and rate-limit waits after
// every answer, and the back-off before a retry. Every wait sleeps on the clock seam and is
// capped at two minutes.
#pragma once

#include "core/http/http_client.hpp"

namespace brelvix::core {

// Sleeps while the error limit (fewer than 10 errors left) or the rate limit (fewer than 5
// requests left) is close.
void esi_throttle_from_headers(const http::Headers& headers);

// The wait before retrying attempt `attempt` (0-based) after a 429, 502, 503 or 504:
// Retry-After in seconds when usable, else 2^attempt, and never under one second.
double esi_retry_wait_seconds(const http::Headers& headers, unsigned attempt);

// Sleeps `seconds` (fractions count), at most two minutes.
void esi_sleep_seconds(double seconds);

}  // namespace brelvix::core
