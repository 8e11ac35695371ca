/*
 * Turns text, counts, numbers and times into the strings that pages print. Both HTML escapers run
 * through escape_with and differ in the apostrophe entity and in whether the slash is escaped. The
 * count functions take their word from noun_for, and format_compact_number scales a value before
 * format_grouped_number rounds, groups and signs it. The two date functions reduce seconds to a
 * day number with day_of and then to a calendar date with civil_from_days.
 */
#include "base/format.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "base/clock.hpp"

namespace brelvix::base {

namespace {

// One pass over the text: each character with an entity is replaced, the rest copied.
std::string escape_with(std::string_view text, std::string_view apostrophe, bool slash) {
  std::string out;
  // The spare eighth is only a hint that saves regrowth for a few entities; a single character can
  // grow to six.
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += apostrophe; break;
      case '/':
        if (slash) {
          out += "&#x2f;";
        } else {
          out += c;
        }
        break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string escape_html(std::string_view text) { return escape_with(text, "&#39;", false); }

std::string escape_html_for_template(std::string_view text) { return escape_with(text, "&#x27;", true); }

std::string noun_for(int64_t count, std::string_view singular, std::string_view plural) {
  // Zero and negative counts take the plural too, so -1 does not read as singular.
  if (count == 1) return std::string(singular);
  return plural.empty() ? std::string(singular) + "s" : std::string(plural);
}

std::string format_count(int64_t count, std::string_view singular, std::string_view plural) {
  return fmt::format("{} {}", count, noun_for(count, singular, plural));
}

std::string format_written_count(std::string written, std::string_view singular, std::string_view plural) {
  // Compare before the move below, which leaves `written` unspecified. The match is on the text,
  // so "1.0" takes the plural; 2 merely stands for a count other than one.
  const bool one = written == "1";
  return std::move(written) + " " + noun_for(one ? 1 : 2, singular, plural);
}

std::string format_whole_count(double value, std::string_view singular, std::string_view plural) {
  return format_written_count(fmt::format("{:.0f}", value), singular, plural);
}

std::string format_grouped_number(double value, unsigned decimals) {
  if (!std::isfinite(value)) return std::string(NON_FINITE_TEXT);
  // fmt rounds the exact binary value, ties to even, as correctly rounded printf does.
  std::string digits = fmt::format("{:.{}f}", std::fabs(value), decimals);
  size_t point = digits.find('.');
  std::string_view integer(digits.data(), point == std::string::npos ? digits.size() : point);
  std::string out;
  // The sign depends on the rounded digits: -0.004 with two decimals has only zeros left and
  // prints "0.00", while -0.006 prints "-0.01".
  bool nonzero = digits.find_first_of("123456789") != std::string::npos;
  if (std::signbit(value) && nonzero) out += '-';
  for (size_t i = 0; i < integer.size(); ++i) {
    // A comma goes before a digit when the digits still to come, this one included, are a multiple
    // of three. For 1234567 that is at i = 1 (six left) and i = 4 (three left), giving
    // "1,234,567".
    if (i > 0 && (integer.size() - i) % 3 == 0) out += ',';
    out += integer[i];
  }
  if (point != std::string::npos) out.append(digits, point);
  return out;
}

std::string format_compact_number(double value) {
  double a = std::fabs(value);
  struct Step {
    double at;
    const char* suffix;
  };
  static constexpr Step steps[] = {{1e12, "T"}, {1e9, "B"}, {1e6, "M"}, {1e3, "K"}};
  // The largest step must come first: 1500000 stops at 1e6 and prints "1.50M", though it also
  // passes 1e3. NaN fails each comparison and falls through to the last return.
  for (const Step& step : steps) {
    if (a >= step.at) {
      std::string text = format_grouped_number(value / step.at, 2);
      // Infinity passes the first step, and its placeholder text must not get a "T".
      if (std::isfinite(value)) text += step.suffix;
      return text;
    }
  }
  return format_grouped_number(value, 0);
}

// std::round settles halves before fmt sees the value, because fmt alone would write 2.5 as "2".
std::string format_whole_number(double value) {
  if (!std::isfinite(value)) return std::string(NON_FINITE_TEXT);
  // Adding zero turns the -0 that rounds out of (-0.5, 0) into 0.
  return fmt::format("{:.0f}", std::round(value) + 0.0);
}

double unix_now() { return unix_seconds(clock().now()); }

CivilDate civil_from_days(int64_t days) {
  // Days-to-civil over 400-year eras counted from 0000-03-01 (day -719468).
  int64_t z = days + 719468;
  // Integer division truncates toward zero, so negatives are shifted first to round down: z = -1
  // gives era -1 and doe 146096, keeping doe within 0 to 146096.
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. The last term holds the era's final day in
  // year 399: doe 146096 gives 145999 / 365 = 399.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March, which puts the leap day at the end of the year. Day 0 has doy 306, so
  // mp is 1532 / 153 = 10, d is 1 and m is 1; January and February then add one to the year,
  // giving 1970.
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return {y, static_cast<unsigned>(m), static_cast<unsigned>(d)};
}

namespace {

// Whole days since 1970 of Unix seconds; not-a-number is day 0.
int64_t day_of(double t) {
  // NaN would pass both range tests below, and casting it to an integer is undefined.
  if (std::isnan(t)) return 0;
  // Rounds down rather than toward zero, so one second before 1970 is day -1 and not day 0.
  double d = std::floor(t / 86400.0);
  constexpr double lo = static_cast<double>(std::numeric_limits<int64_t>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<int64_t>::max());
  // Saturate, and keep the era arithmetic of civil_from_days inside 64 bits.
  if (d <= lo / 2) return std::numeric_limits<int64_t>::min() / 2;
  if (d >= hi / 2) return std::numeric_limits<int64_t>::max() / 2;
  return static_cast<int64_t>(d);
}

}  // namespace

std::string format_ymd_date(double t) {
  CivilDate date = civil_from_days(day_of(t));
  return fmt::format("{:04}-{:02}-{:02}", date.year, date.month, date.day);
}

std::string format_utc_datetime(double t) {
  // Floor before splitting, so the day and the second come from the same whole second: -0.5
  // becomes -1, which is day -1 and second 86399, or 1969-12-31T23:59:59Z.
  double whole = std::isnan(t) ? 0 : std::floor(t);
  int64_t day = day_of(whole);
  // Far outside any calendar the seconds of the day lose their precision; keep them a time.
  auto second = static_cast<int64_t>(std::clamp(whole - static_cast<double>(day) * 86400, 0.0, 86399.0));
  CivilDate date = civil_from_days(day);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", date.year, date.month, date.day, second / 3600,
                     second / 60 % 60, second % 60);
}

}  // namespace brelvix::base
