/*
 * Looks up headers by name and turns their text into numbers or Unix seconds. A date passes from
 * response_header_epoch to parse_http_date_epoch, which tries one reader per date form. A reader
 * checks only the shape and the digits and fills a DateParts; to_epoch then checks the ranges, the
 * month's length and the weekday. Nothing here keeps state, and text that can't be read gives an
 * empty optional, not an exception.
 */
#include "core/esi/esi_headers.hpp"

#include <array>
#include <cmath>
#include <cstdint>

#include "base/text.hpp"

namespace brelvix::core {
namespace {

constexpr std::array<std::string_view, 12> MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The order matters: the index is compared with a weekday computed in to_epoch, where Sunday is 0.
constexpr std::array<std::string_view, 7> DAYS = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> LONG_DAYS = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// What a reader found, not yet checked: 31 February can stand here until to_epoch refuses it. A
// weekday or month name that isn't known stays -1.
struct DateParts {
  int weekday = -1;  // 0 is Sunday
  int64_t year = 0;
  int month = -1;  // 0 is January
  int64_t day = 0;
  int64_t hour = 0;
  int64_t minute = 0;
  int64_t second = 0;
};

// Checks the length and each character before parsing, so a sign or a blank, as in "+6", is
// refused.
std::optional<int64_t> digits(std::string_view text, size_t count) {
  if (text.size() != count) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return base::parse_i64(text);
}

template <size_t N>
int index_of(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// "08:49:37"
bool read_time(std::string_view text, DateParts& parts) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  auto hour = digits(text.substr(0, 2), 2);
  auto minute = digits(text.substr(3, 2), 2);
  auto second = digits(text.substr(6, 2), 2);
  if (!hour || !minute || !second) return false;
  parts.hour = *hour;
  parts.minute = *minute;
  parts.second = *second;
  return true;
}

// "Sun, 06 Nov 1994 08:49:37 GMT"
std::optional<DateParts> read_imf_fixdate(std::string_view text) {
  // The length is tested first, which keeps the fixed positions below in range: day at 5, month at
  // 8, year at 12, time at 17.
  if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
      text.substr(25) != " GMT") {
    return std::nullopt;
  }
  DateParts parts;
  parts.weekday = index_of(DAYS, text.substr(0, 3));
  parts.month = index_of(MONTHS, text.substr(8, 3));
  auto day = digits(text.substr(5, 2), 2);
  auto year = digits(text.substr(12, 4), 4);
  if (!day || !year || !read_time(text.substr(17, 8), parts)) return std::nullopt;
  parts.day = *day;
  parts.year = *year;
  return parts;
}

// "Sunday, 06-Nov-94 08:49:37 GMT"; two-digit years from 70 on are the 1900s.
std::optional<DateParts> read_rfc850(std::string_view text) {
  // Long weekday names differ in length, so the text is split at the comma; what follows it has
  // fixed positions again.
  size_t comma = text.find(", ");
  if (comma == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(comma + 2);
  if (rest.size() != 22 || rest[2] != '-' || rest[6] != '-' || rest[9] != ' ' || rest.substr(18) != " GMT") {
    return std::nullopt;
  }
  DateParts parts;
  parts.weekday = index_of(LONG_DAYS, text.substr(0, comma));
  parts.month = index_of(MONTHS, rest.substr(3, 3));
  auto day = digits(rest.substr(0, 2), 2);
  auto year = digits(rest.substr(7, 2), 2);
  if (!day || !year || !read_time(rest.substr(10, 8), parts)) return std::nullopt;
  parts.day = *day;
  parts.year = *year + (*year >= 70 ? 1900 : 2000);
  return parts;
}

// "Sun Nov  6 08:49:37 1994"
std::optional<DateParts> read_asctime(std::string_view text) {
  if (text.size() != 24 || text[3] != ' ' || text[7] != ' ' || text[10] != ' ' || text[19] != ' ') {
    return std::nullopt;
  }
  DateParts parts;
  parts.weekday = index_of(DAYS, text.substr(0, 3));
  parts.month = index_of(MONTHS, text.substr(4, 3));
  std::string_view day_text = text.substr(8, 2);
  // This form pads a one-digit day with a blank, which digits would refuse.
  if (day_text[0] == ' ') day_text.remove_prefix(1);
  auto day = digits(day_text, day_text.size());
  auto year = digits(text.substr(20, 4), 4);
  if (!day || !year || !read_time(text.substr(11, 8), parts)) return std::nullopt;
  parts.day = *day;
  parts.year = *year;
  return parts;
}

bool is_leap(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 0 to 11, as it indexes the table.
int64_t days_in_month(int64_t year, int month) {
  constexpr std::array<int64_t, 12> LENGTHS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 1 && is_leap(year) ? 29 : LENGTHS[static_cast<size_t>(month)];
}

// Days since 1970-01-01 of a date from 1970 on.
int64_t days_from_civil(int64_t year, int month, int64_t day) {
  // Years are counted from March, which puts the leap day at the end of a year, and grouped in
  // eras of 400 years or 146097 days. For 6 November 1994: mp 8, era 4, yoe 394, doy 250, doe
  // 144155, so 584388 + 144155 - 719468 = 9075.
  int64_t m = month + 1;
  int64_t y = m < 3 ? year - 1 : year;
  int64_t mp = m < 3 ? m + 9 : m - 3;
  int64_t era = y / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * mp + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::optional<double> to_epoch(const DateParts& parts) {
  // The month is tested before days_in_month indexes with it. A leap second, written as 60, is
  // refused.
  if (parts.weekday < 0 || parts.month < 0 || parts.year < 1970 || parts.year > 9999 || parts.day < 1 ||
      parts.day > days_in_month(parts.year, parts.month) || parts.hour > 23 || parts.minute > 59 ||
      parts.second > 59) {
    return std::nullopt;
  }
  int64_t days = days_from_civil(parts.year, parts.month, parts.day);
  // Day 0 was a Thursday, index 4. For day 9075, 9079 % 7 is 0, a Sunday; a date whose weekday
  // doesn't match is refused.
  if ((days + 4) % 7 != parts.weekday) return std::nullopt;
  return static_cast<double>(days * 86400 + parts.hour * 3600 + parts.minute * 60 + parts.second);
}

}  // namespace

// The view points into `headers` and must not outlive them.
std::optional<std::string_view> header_value(const http::Headers& headers, std::string_view name) {
  for (const http::Header& header : headers) {
    if (base::equals_ignore_ascii_case(header.name, name)) return header.value;
  }
  return std::nullopt;
}

bool is_visible_ascii(std::string_view text) {
  for (unsigned char c : text) {
    if (c != '\t' && (c < 32 || c > 126)) return false;
  }
  return true;
}

// Meant for values that go into a request, where a carriage return or line feed would end the
// header early.
bool is_valid_header_value(std::string_view text) {
  for (unsigned char c : text) {
    if ((c < 32 && c != '\t') || c == 127) return false;
  }
  return true;
}

std::optional<double> header_number(const http::Headers& headers, std::string_view name) {
  auto value = header_value(headers, name);
  if (!value || !is_visible_ascii(*value)) return std::nullopt;
  auto number = base::parse_f64(*value);
  // Infinity and NaN are refused, so callers can calculate with the result.
  if (!number || !std::isfinite(*number)) return std::nullopt;
  return number;
}

std::optional<double> parse_http_date_epoch(std::string_view text) {
  // The first reader that accepts the shape decides: if to_epoch then refuses the date, the other
  // forms aren't tried.
  for (auto reader : {read_imf_fixdate, read_rfc850, read_asctime}) {
    if (auto parts = reader(text)) return to_epoch(*parts);
  }
  return std::nullopt;
}

std::optional<double> response_header_epoch(const http::Headers& headers, std::string_view name) {
  auto value = header_value(headers, name);
  if (!value || !is_visible_ascii(*value)) return std::nullopt;
  return parse_http_date_epoch(*value);
}

}  // namespace brelvix::core
