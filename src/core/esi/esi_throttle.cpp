/*
 * Turns ESI's limit headers into sleeps after an answer and into a back-off length before a retry,
 * which it returns without sleeping. The two limits are checked one after the other, so one answer
 * can cause two sleeps.
 */
#include "core/esi/esi_throttle.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "base/clock.hpp"
#include "core/esi/esi_headers.hpp"
#include "core/http/retry_after.hpp"

namespace brelvix::core {

void esi_sleep_seconds(double seconds) {
  double capped = std::clamp(seconds, 0.0, static_cast<double>(http::MAX_RETRY_WAIT.count()));
  if (capped <= 0) return;
  base::clock().sleep_for(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(capped)));
}

void esi_throttle_from_headers(const http::Headers& headers) {
  auto remain = header_number(headers, "x-esi-error-limit-remain");
  auto reset = header_number(headers, "x-esi-error-limit-reset");
  // With 4 errors left and a reset in 20 s this sleeps 21 s, one second past the reset.
  if (remain && reset && *remain < 10) esi_sleep_seconds(std::max(*reset, 0.0) + 1.0);

  auto rate_remaining = header_number(headers, "x-ratelimit-remaining");
  if (!rate_remaining || *rate_remaining >= 5) return;
  auto retry_after = header_number(headers, "retry-after");
  esi_sleep_seconds(retry_after ? std::max(*retry_after, 1.0) : 15.0);
}

double esi_retry_wait_seconds(const http::Headers& headers, unsigned attempt) {
  auto retry_after = header_number(headers, "Retry-After");
  // Without a readable Retry-After, attempts 0, 1 and 2 wait 1, 2 and 4 s.
  double wait = retry_after ? *retry_after : std::ldexp(1.0, static_cast<int>(attempt));
  return std::max(wait, 1.0);
}

}  // namespace brelvix::core
