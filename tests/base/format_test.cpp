/*
 * Pins the exact text that the number, count, date and HTML helpers give, mostly through tables of
 * input and wanted output. Two rounding rules live side by side: grouped numbers round ties to
 * even, while whole numbers round halves away from zero, so one can't replace the other. A number
 * that isn't finite gives NON_FINITE_TEXT, but a NaN time gives the start of 1970.
 */
#include "base/format.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/clock.hpp"

namespace brelvix::base {
namespace {

// Text that is already escaped is escaped again, so "&amp;" gains a second "amp;". The template
// variant also escapes the slash and writes the quote in hexadecimal.
TEST(EscapeHtml, ReplacesTheFiveCharactersOnce) {
  EXPECT_EQ(escape_html("&<>\"'"), "&amp;&lt;&gt;&quot;&#39;");
  EXPECT_EQ(escape_html("&amp;"), "&amp;amp;");
  EXPECT_EQ(escape_html("plain text\n"), "plain text\n");
  EXPECT_EQ(escape_html("a/b"), "a/b");
  EXPECT_EQ(escape_html_for_template("&<>\"'/"), "&amp;&lt;&gt;&quot;&#x27;&#x2f;");
}

struct GroupedCase {
  double value;
  unsigned decimals;
  const char* want;
};
// Ties go to the even neighbour: -1234.5 gives -1,234 but -1235.5 gives -1,236, and 0.125 gives
// 0.12. A value that rounds to zero, such as -0.004, loses its minus sign.
constexpr GroupedCase kGrouped[] = {
    {1234567.891, 2, "1,234,567.89"}, {-1234.5, 0, "-1,234"}, {-1235.5, 0, "-1,236"}, {-0.004, 2, "0.00"},
    {-0.0, 1, "0.0"},                 {999.999, 2, "1,000.00"}, {0, 0, "0"},       {100, 0, "100"},
    {-100000, 1, "-100,000.0"},       {2.5, 0, "2"},           {3.5, 0, "4"},      {0.125, 2, "0.12"},
    {123, 0, "123"},
};

TEST(FormatGroupedNumber, RoundsTiesToEvenAndNeverShowsMinusZero) {
  for (const auto& c : kGrouped) EXPECT_EQ(format_grouped_number(c.value, c.decimals), c.want) << c.value;
  EXPECT_EQ(format_grouped_number(std::nan(""), 2), NON_FINITE_TEXT);
}

struct CountCase {
  int64_t count;
  const char* singular;
  const char* plural;
  const char* want;
};
// An empty plural means the singular with an "s" added. Only exactly 1 takes the singular, so -1
// gives "-1 jumps".
constexpr CountCase kCounts[] = {
    {1, "pilot", "", "1 pilot"},       {2, "pilot", "", "2 pilots"},     {0, "pilot", "", "0 pilots"},
    {-1, "jump", "", "-1 jumps"},      {1, "class", "classes", "1 class"}, {3, "class", "classes", "3 classes"},
    {1, "needs", "need", "1 needs"},   {5, "needs", "need", "5 need"},
};

TEST(FormatCount, TakesTheSingularForExactlyOne) {
  for (const auto& c : kCounts) {
    EXPECT_EQ(format_count(c.count, c.singular, c.plural), c.want) << c.want;
    EXPECT_EQ(fmt::format("{} {}", c.count, noun_for(c.count, c.singular, c.plural)), c.want) << c.want;
  }
  // A measure takes the noun of the whole number it is written as.
  EXPECT_EQ(format_whole_count(0.6, "day"), "1 day");
  // Ties go to even here too: 1.5 becomes 2 and 0.5 becomes 0, and both take the plural.
  EXPECT_EQ(format_whole_count(1.5, "day"), "2 days");
  EXPECT_EQ(format_whole_count(0.5, "day"), "0 days");
  EXPECT_EQ(format_whole_count(7, "day"), "7 days");
}

struct CompactCase {
  double value;
  const char* want;
};
// 999.5 is below 1000, so it gets no suffix and then rounds to 1,000. Likewise 999999 is below a
// million and shows as 1,000.00K.
constexpr CompactCase kCompact[] = {
    {1234, "1.23K"},      {999.4, "999"},       {999.5, "1,000"},      {999999, "1,000.00K"},
    {1000000, "1.00M"},   {-2500000, "-2.50M"}, {1.5e15, "1,500.00T"}, {-0.4, "0"},
};

TEST(FormatCompactNumber, PicksTheSuffixFromTheUnroundedValue) {
  for (const auto& c : kCompact) EXPECT_EQ(format_compact_number(c.value), c.want) << c.value;
  EXPECT_EQ(format_compact_number(std::numeric_limits<double>::infinity()), NON_FINITE_TEXT);
}

struct WholeCase {
  double value;
  const char* want;
};
// 2.4999999999999996 is the double just below 2.5 and must still round down.
constexpr WholeCase kWhole[] = {
    {2.5, "3"},   {3.5, "4"},   {-2.5, "-3"},          {36.5, "37"},   {2.4999999999999996, "2"},
    {-0.4, "0"},  {0, "0"},     {1234567.5, "1234568"}, {1e15, "1000000000000000"},
};

TEST(FormatWholeNumber, RoundsHalvesAwayFromZeroWithoutGrouping) {
  for (const auto& c : kWhole) EXPECT_EQ(format_whole_number(c.value), c.want) << c.value;
  EXPECT_EQ(format_whole_number(std::numeric_limits<double>::infinity()), NON_FINITE_TEXT);
  EXPECT_EQ(format_whole_number(std::nan("")), NON_FINITE_TEXT);
}

struct DateCase {
  double t;
  const char* want;
};
// Half a second before 1970 belongs to the last day of 1969, so days are rounded down, not towards
// zero.
constexpr DateCase kDates[] = {
    {0, "1970-01-01"},          {86399.9, "1970-01-01"},   {86400, "1970-01-02"},
    {-0.5, "1969-12-31"},       {951782400, "2000-02-29"}, {1735689599, "2024-12-31"},
};

TEST(FormatYmdDate, CountsWholeDaysInUtc) {
  for (const auto& c : kDates) EXPECT_EQ(format_ymd_date(c.t), c.want) << c.t;
  EXPECT_EQ(format_ymd_date(std::nan("")), "1970-01-01");
  // Far beyond any calendar date; only the absence of an exception is promised, not a text.
  EXPECT_NO_THROW(format_ymd_date(1e300));
}

TEST(FormatUtcDatetime, DropsTheFractionOfASecond) {
  const std::pair<double, const char*> cases[] = {
      {0, "1970-01-01T00:00:00Z"},          {86399.9, "1970-01-01T23:59:59Z"},
      {-0.5, "1969-12-31T23:59:59Z"},       {951825845.75, "2000-02-29T12:04:05Z"},
      {std::nan(""), "1970-01-01T00:00:00Z"},
  };
  for (const auto& [t, want] : cases) EXPECT_EQ(format_utc_datetime(t), want) << t;
  EXPECT_NO_THROW(format_utc_datetime(1e300));
}

TEST(UnixNow, ReadsTheInstalledClockAndIsZeroBefore1970) {
  ManualClock before_1970(std::chrono::system_clock::time_point(std::chrono::hours(-24 * 365)));
  {
    ScopedClock scoped(before_1970);
    EXPECT_EQ(unix_now(), 0.0);
  }
  ManualClock later(std::chrono::system_clock::time_point(std::chrono::milliseconds(1500)));
  ScopedClock scoped(later);
  EXPECT_DOUBLE_EQ(unix_now(), 1.5);
  // Sleeping on a manual clock moves its time on, so 1.5 becomes 301.5 without a wait.
  later.sleep_for(std::chrono::seconds(300));
  EXPECT_DOUBLE_EQ(unix_now(), 301.5);
}

}  // namespace
}  // namespace brelvix::base
