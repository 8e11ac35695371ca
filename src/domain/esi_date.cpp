/*
 * Converts date text to a count of days by integer arithmetic, then to seconds, and adds the time
 * of day as a double. The instant reader splits off the day and hands it to the date reader, so
 * both accept the same days. Each stage returns none as soon as a piece is missing or unreadable,
 * and the calling stage passes that on.
 */
#include "domain/esi_date.hpp"

#include "base/text.hpp"

namespace brelvix::domain {
namespace {

std::optional<int64_t> checked_mul(int64_t a, int64_t b) {
  int64_t out;
  if (__builtin_mul_overflow(a, b, &out)) return std::nullopt;
  return out;
}

std::optional<int64_t> checked_add(int64_t a, int64_t b) {
  int64_t out;
  if (__builtin_add_overflow(a, b, &out)) return std::nullopt;
  return out;
}

// Rounds towards minus infinity, where `/` rounds towards zero: year -1 falls in era -1 as its
// year 399, not in era 0 as year -1.
int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 by the civil-calendar formula; none when a step leaves 64 bits.
std::optional<int64_t> days_from_civil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, so a leap day comes last and shifts no other month; January and
  // February belong to the year before, as months 10 and 11.
  std::optional<int64_t> yp = m < 3 ? checked_add(y, -1) : std::optional<int64_t>(y);
  std::optional<int64_t> mp = m < 3 ? checked_add(m, 9) : checked_add(m, -3);
  if (!yp || !mp) return std::nullopt;
  int64_t era = floor_div(*yp, 400);
  int64_t yoe = *yp - 400 * era;
  auto m153 = checked_mul(153, *mp);
  if (!m153) return std::nullopt;
  auto m153p2 = checked_add(*m153, 2);
  if (!m153p2) return std::nullopt;
  auto doy = checked_add(*m153p2 / 5, d);
  if (!doy) return std::nullopt;
  doy = checked_add(*doy, -1);
  auto era_days = checked_mul(era, 146097);
  if (!doy || !era_days) return std::nullopt;
  int64_t yoe_days = 365 * yoe + floor_div(yoe, 4) - floor_div(yoe, 100);
  auto days = checked_add(*era_days, yoe_days);
  if (days) days = checked_add(*days, *doy);
  // Moves day 0 to 1970-01-01. That date has era 4, year 369 of the era and day 306 of the year:
  // 584388 + 134774 + 306 = 719468, which leaves 0.
  if (days) days = checked_add(*days, -719468);
  return days;
}

}  // namespace

std::optional<int64_t> parse_esi_date(std::string_view text) {
  size_t first = text.find('-');
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(first + 1);
  size_t second = rest.find('-');
  if (second == std::string_view::npos) return std::nullopt;
  auto year = base::parse_i64(text.substr(0, first));
  auto month = base::parse_i64(rest.substr(0, second));
  auto day = base::parse_i64(rest.substr(second + 1));
  if (!year || !month || !day) return std::nullopt;
  auto days = days_from_civil(*year, *month, *day);
  if (!days) return std::nullopt;
  return checked_mul(*days, 86400);
}

std::optional<double> parse_esi_datetime(std::string_view text) {
  text = base::trim(text);
  size_t sep = text.find('T');
  if (sep == std::string_view::npos) sep = text.find(' ');
  if (sep == std::string_view::npos) return std::nullopt;
  auto date = parse_esi_date(text.substr(0, sep));
  if (!date) return std::nullopt;
  std::string_view time = text.substr(sep + 1);
  while (!time.empty() && time.back() == 'Z') time.remove_suffix(1);
  // The offset goes before the split at colons: 11:30:00+02:00 is read as 11:30:00.
  if (size_t plus = time.find('+'); plus != std::string_view::npos) {
    time = time.substr(0, plus);
  } else if (time.size() >= 9 && time[8] == '-') {
    time = time.substr(0, 8);
  }
  size_t colon = time.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view hour_text = time.substr(0, colon);
  std::string_view after = time.substr(colon + 1);
  size_t colon2 = after.find(':');
  // Without a second colon the length is npos, which takes the whole rest, so 11:30 reads as
  // 11:30:00.
  std::string_view minute_text = after.substr(0, colon2);
  std::string_view second_text = "0";
  if (colon2 != std::string_view::npos) {
    std::string_view tail = after.substr(colon2 + 1);
    second_text = tail.substr(0, tail.find(':'));
  }
  auto hour = base::parse_i64(hour_text);
  auto minute = base::parse_i64(minute_text);
  auto second = base::parse_f64(second_text);
  if (!hour || !minute || !second) return std::nullopt;
  // The parts are not range-checked, so 24:00:00 gives midnight of the next day.
  return ((static_cast<double>(*hour) * 3600.0 + static_cast<double>(*date)) +
          static_cast<double>(*minute) * 60.0) +
         *second;
}

}  // namespace brelvix::domain
