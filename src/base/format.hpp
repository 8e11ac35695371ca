// How text and numbers are put into the pages: HTML escaping, grouped and compact numbers,
// the current time and calendar dates. Tables sort and compare what these print, so the exact
// output matters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brelvix::base {

// "&", "<", ">", the double quote and "'" as entities; everything else unchanged.
std::string escape_html(std::string_view text);

// The shell template's escaping: the same five and "/", with "'" as "&#x27;" and "/" as
// "&#x2f;".
std::string escape_html_for_template(std::string_view text);

// Fixed-point with `decimals` digits, thousands separated by ",", never "-0".
// Not-a-number and the infinities show as NON_FINITE_TEXT.
std::string format_grouped_number(double value, unsigned decimals);

// Two decimals with a K, M, B or T suffix from a thousand up; whole numbers below.
std::string format_compact_number(double value);

// Rounded to a whole number with halves away from zero (2.5 gives "3", -2.5 "-3"), plain
// digits, never "-0". Not-a-number and the infinities show as NON_FINITE_TEXT.
std::string format_whole_number(double value);

// The word a count of things takes: `singular` for exactly one, else `plural` (the singular
// with "s" when none is given). Works for verbs as well: noun_for(n, "needs", "need").
std::string noun_for(int64_t count, std::string_view singular, std::string_view plural = {});

// The count and its noun: "1 pilot", "2 pilots", "0 pilots".
std::string format_count(int64_t count, std::string_view singular, std::string_view plural = {});

// A number already written ("1", "2.5") with the noun it takes as written: "1 day", "2.5 days".
std::string format_written_count(std::string written, std::string_view singular, std::string_view plural = {});

// A measure in whole units as "{:.0f}" writes it (ties to even), with the noun that number takes:
// 0.6 days reads "1 day", 1.5 days "2 days".
std::string format_whole_count(double value, std::string_view singular, std::string_view plural = {});

// Seconds since 1970 with the fraction, from the clock seam; 0.0 before 1970.
double unix_now();

// "YYYY-MM-DD" in UTC of Unix seconds; not-a-number gives 1970-01-01.
std::string format_ymd_date(double t);

// "YYYY-MM-DDTHH:MM:SSZ" in UTC of Unix seconds, the fraction dropped; not-a-number gives
// 1970-01-01T00:00:00Z.
std::string format_utc_datetime(double t);

// The proleptic Gregorian date of a count of days since 1970-01-01.
struct CivilDate {
  int64_t year;
  unsigned month;
  unsigned day;
};
CivilDate civil_from_days(int64_t days);

inline constexpr std::string_view NON_FINITE_TEXT = "\xE2\x80\x94";  // an em dash

}  // namespace brelvix::base
