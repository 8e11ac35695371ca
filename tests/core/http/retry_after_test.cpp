/*
 * Reads how long a server asks to wait, given as whole seconds or as an HTTP date, first from bare
 * values and then from the headers of a response.
 */
#include "core/http/retry_after.hpp"

#include <gtest/gtest.h>

#include "base/clock.hpp"

namespace brelvix::core::http {
namespace {

using std::chrono::seconds;

// An empty want means that the value must be refused, which differs from a wait of 0.
struct WaitCase {
  const char* value;
  std::optional<int> want;
};

TEST(RetryWait, ReadsDelaySecondsAndHttpDatesCappedAtTwoMinutes) {
  // 2026-12-21 03:00:00 UTC.
  base::ManualClock clock(std::chrono::system_clock::from_time_t(1797822000));
  // Dates are measured against this fixed time: 03:00:30 is 30 seconds ahead, 04:00:00 is cut to
  // 120, and 02:00:00 has passed and gives 0.
  base::ScopedClock installed(clock);
  const WaitCase cases[] = {
      {"5", 5},
      {" 7 ", 7},
      {"0", 0},
      {"120", 120},
      {"121", 120},
      {"99999999999999999999", std::nullopt},
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {"1.5", std::nullopt},
      {"", std::nullopt},
      {"soon", std::nullopt},
      {"Mon, 21 Dec 2026 03:00:30 GMT", 30},
      {"Mon, 21 Dec 2026 04:00:00 GMT", 120},
      {"Mon, 21 Dec 2026 02:00:00 GMT", 0},
      {"Mon, 21 Dec 2026 03:00:30 UTC", std::nullopt},
      {"Mon, 21 Foo 2026 03:00:30 GMT", std::nullopt},
  };
  for (const WaitCase& c : cases) {
    auto wait = retry_wait_from_header(c.value);
    if (c.want) {
      ASSERT_TRUE(wait) << c.value;
      EXPECT_EQ(*wait, seconds(*c.want)) << c.value;
    } else {
      EXPECT_FALSE(wait) << c.value;
    }
  }
}

TEST(RetryWait, LooksTheHeaderUpWithoutCase) {
  Response response;
  response.headers = {{"retry-after", "9"}, {"X-Esi-Error-Limit-Reset", "40"}};
  EXPECT_EQ(retry_wait(response), seconds(9));
  // The second argument names another header to read in place of Retry-After.
  EXPECT_EQ(retry_wait(response, "x-esi-error-limit-reset"), seconds(40));
  EXPECT_FALSE(retry_wait(Response{}));
}

}  // namespace
}  // namespace brelvix::core::http
