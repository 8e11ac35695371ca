// UTC days written YYYY-MM-DD: reading one at fixed places, shifting it by whole days, and the
// day part of an archived date-time. The money figures compare days as texts and move them
// with these helpers; nothing here reads the clock.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace brelvix::domain {

// The first ten characters of a date or date-time text (the whole text when shorter).
std::string_view day_of(std::string_view date);

// Days since 1970-01-01 of the date written at the start of the text: year from characters
// 1-4, month from 6-7, day from 9-10, the separators not looked at. Month and day are not
// range-checked (an out-of-range day carries into the next month). The error names the part
// that could not be read: "year", "month" or "day".
std::expected<int64_t, std::string> ymd_day_number(std::string_view text);

// A day count written YYYY-MM-DD (the year with at least four digits).
std::string ymd_text(int64_t day_number);

// The day `days` after the day written at the start of `date` (negative goes back).
std::expected<std::string, std::string> finance_parse_date(std::string_view date, int days);

}  // namespace brelvix::domain
