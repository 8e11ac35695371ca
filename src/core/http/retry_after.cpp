/*
 * Turns a delay header's value into a wait between zero and MAX_RETRY_WAIT. The value is tried as
 * a plain count of seconds first and as an HTTP date second; a date becomes a wait by subtracting
 * the current time of base::clock(). A missing header and a value in neither form both give
 * nullopt, so the caller needs a wait of its own for that case.
 */
#include "core/http/retry_after.hpp"

#include <algorithm>
#include <array>
#include <ctime>

#include "base/clock.hpp"
#include "base/text.hpp"

namespace brelvix::core::http {
namespace {

constexpr std::array<std::string_view, 12> MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The size check refuses "7" where "07" passes, and the sign check refuses "+7", which also has
// two characters.
std::optional<int> two_digits(std::string_view text) {
  auto value = base::parse_unsigned(text, 99);
  if (!value || text.size() != 2 || text.front() == '+') return std::nullopt;
  return static_cast<int>(*value);
}

// The IMF-fixdate form of HTTP dates, "Sun, 06 Nov 1994 08:49:37 GMT", the only one servers
// are allowed to send.
std::optional<std::chrono::system_clock::time_point> parse_http_date(std::string_view text) {
  // The length is tested first, so the indexing and substr calls below stay in range. The
  // weekday's letters are not checked.
  if (text.size() != 29 || text[3] != ',' || text[4] != ' ' || text[7] != ' ' || text[11] != ' ' ||
      text[16] != ' ' || text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT") {
    return std::nullopt;
  }
  auto day = two_digits(text.substr(5, 2));
  auto year = base::parse_unsigned(text.substr(12, 4), 9999);
  auto hour = two_digits(text.substr(17, 2));
  auto minute = two_digits(text.substr(20, 2));
  auto second = two_digits(text.substr(23, 2));
  int month = -1;
  for (size_t i = 0; i < MONTHS.size(); ++i) {
    if (text.substr(8, 3) == MONTHS[i]) month = static_cast<int>(i);
  }
  if (!day || !year || !hour || !minute || !second || month < 0 || *day < 1 || *day > 31 || *hour > 23 ||
      *minute > 59 || *second > 60) {
    return std::nullopt;
  }
  std::tm parts{};
  parts.tm_year = static_cast<int>(*year) - 1900;
  parts.tm_mon = month;
  parts.tm_mday = *day;
  parts.tm_hour = *hour;
  parts.tm_min = *minute;
  parts.tm_sec = *second;
  // timegm reads the fields as UTC; mktime would shift the result by the local time zone.
  return std::chrono::system_clock::from_time_t(::timegm(&parts));
}

}  // namespace

std::optional<std::chrono::seconds> retry_wait_from_header(std::string_view value) {
  value = base::trim_ascii(value);
  if (auto seconds = base::parse_unsigned(value, UINT64_MAX); seconds && value.front() != '+') {
    // Capped while still unsigned, as a number near UINT64_MAX would not fit the signed count of
    // seconds; "300" gives 120.
    return std::chrono::seconds(std::min<uint64_t>(*seconds, MAX_RETRY_WAIT.count()));
  }
  auto at = parse_http_date(value);
  if (!at) return std::nullopt;
  // Rounded up so that the wait doesn't end before the named moment: 1.2 seconds left become 2.
  auto wait = std::chrono::ceil<std::chrono::seconds>(*at - base::clock().now());
  return std::clamp(wait, std::chrono::seconds(0), MAX_RETRY_WAIT);
}

std::optional<std::chrono::seconds> retry_wait(const Response& response, std::string_view header_name) {
  auto value = response.header(header_name);
  if (!value) return std::nullopt;
  return retry_wait_from_header(*value);
}

}  // namespace brelvix::core::http
