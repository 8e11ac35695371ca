/*
 * Checks the date helpers that the finance code shifts and cuts days with. Fields are read at
 * fixed positions, and the calendar arithmetic then carries whatever is out of range.
 */
#include "domain/finance/day_text.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

// Month 13 rolls into the next January, month 0 back into December, and January 32 becomes
// February 1. Text after the tenth character is ignored.
TEST(FinanceParseDate, ShiftsAcrossMonthAndYearEnds) {
  struct Case { const char* date; int days; const char* want; };
  constexpr Case kCases[] = {
      {"2024-03-01", -1, "2024-02-29"},  {"2023-03-01", -1, "2023-02-28"},
      {"2024-01-01", -29, "2023-12-03"}, {"2024-01-31", 30, "2024-03-01"},
      {"2024/01/05", 0, "2024-01-05"},   {"2024-05-01T12:00:00Z", 0, "2024-05-01"},
      {"2024-01-32", 0, "2024-02-01"},   {"2024-13-01", 0, "2025-01-01"},
      {"2024-00-10", 0, "2023-12-10"},   {"0000-01-01", -1, "-001-12-31"},
  };
  for (auto c : kCases) EXPECT_EQ(finance_parse_date(c.date, c.days).value_or("failed"), c.want) << c.date;
}

// "2024-1-01" fails at the month because its two characters there are "1-".
TEST(FinanceParseDate, NamesThePartThatDoesNotRead) {
  struct Case { const char* date; const char* part; };
  constexpr Case kCases[] = {{"", "year"}, {"20x4-01-01", "year"}, {"2024-1-01", "month"},
                             {"2024-01-+1", "day"}, {"2024-01-0", "day"}};
  for (auto c : kCases) EXPECT_EQ(finance_parse_date(c.date, 0).error(), c.part) << c.date;
}

TEST(DayOf, TakesTheFirstTenCharacters) {
  EXPECT_EQ(day_of("2024-05-01T12:00:00Z"), "2024-05-01");
  EXPECT_EQ(day_of("2024-05"), "2024-05");
}

}  // namespace
}  // namespace brelvix::domain
