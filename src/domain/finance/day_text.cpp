#include "domain/finance/day_text.hpp"

#include <optional>

#include <fmt/format.h>

#include "base/format.hpp"

namespace brelvix::domain {
namespace {

// The digits at [start, start + count), or none when one is missing or not a digit.
std::optional<int64_t> digits_at(std::string_view text, size_t start, size_t count) {
  if (text.size() < start + count) return std::nullopt;
  int64_t value = 0;
  for (char c : text.substr(start, count)) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Days from the civil date over 400-year eras; the fields are at most four digits, so
// nothing here can leave 64 bits.
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t mp = (m + 9) % 12;
  int64_t doy = (153 * mp + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

std::string_view day_of(std::string_view date) { return date.substr(0, 10); }

std::expected<int64_t, std::string> ymd_day_number(std::string_view text) {
  auto year = digits_at(text, 0, 4);
  if (!year) return std::unexpected("year");
  auto month = digits_at(text, 5, 2);
  if (!month) return std::unexpected("month");
  auto day = digits_at(text, 8, 2);
  if (!day) return std::unexpected("day");
  // Month 0 reads as the last month of the year before, so the carry stays calendar-true.
  int64_t months = *year * 12 + *month - 1;
  int64_t y = months >= 0 ? months / 12 : (months - 11) / 12;
  return days_from_civil(y, months - y * 12 + 1, *day);
}

std::string ymd_text(int64_t day_number) {
  base::CivilDate date = base::civil_from_days(day_number);
  return fmt::format("{:04}-{:02}-{:02}", date.year, date.month, date.day);
}

std::expected<std::string, std::string> finance_parse_date(std::string_view date, int days) {
  auto start = ymd_day_number(date);
  if (!start) return std::unexpected(start.error());
  return ymd_text(*start + days);
}

}  // namespace brelvix::domain
