// The chain map's texts of time: ages, time left and its colour, hours left on a hole, and how
// long ago a scan or a kill was.
#include <gtest/gtest.h>

#include <cmath>

#include "domain/chain/map_texts.hpp"
#include "domain/chain/map_fixture.hpp"

namespace brelvix::domain {
namespace {

struct SecondsCase {
  double seconds;
  const char* want;
};

TEST(ChainAgeText, JustNowThenMinutesThenHoursWithOneDecimalBelowTen) {
  // The unit is chosen from the exact seconds and the number is rounded afterwards. That is why
  // 3599 gives "60m old" and not an hour, and why 9.99 hours keeps its decimal as "10.0h old".
  // Halves round up: 90 seconds is 2m and 150 is 3m. A negative age, from a clock that is behind,
  // reads as just now.
  constexpr SecondsCase cases[] = {{0, "just now"},       {30, "just now"},   {59.9, "just now"},
                                   {60, "1m old"},        {90, "2m old"},     {150, "3m old"},
                                   {3599, "60m old"},     {3600, "1.0h old"}, {5 * 3600, "5.0h old"},
                                   {9.99 * 3600, "10.0h old"}, {12 * 3600, "12h old"}, {-5, "just now"}};
  for (auto c : cases) EXPECT_EQ(chain_age_text(c.seconds), c.want) << c.seconds;
}

TEST(DurationText, IsTheTimeLeftText) {
  // There is no "just now" here: below half a minute the text is "0m", and 30 seconds round up to
  // "1m".
  constexpr SecondsCase cases[] = {{0, "0m"}, {29, "0m"}, {30, "1m"}, {50 * 60, "50m"}, {3 * 3600, "3.0h"}, {36000, "10h"}};
  for (auto c : cases) EXPECT_EQ(duration_text(c.seconds), c.want) << c.seconds;
}

TEST(ChainTimeLeftClass, BadBelowAnHourWarnBelowFourOrWithAnEndOfLifeMark) {
  struct Case {
    double left;
    bool end_of_life;
    std::string_view want;
  };
  // Both limits are exclusive, so exactly four hours left has no colour. An end-of-life mark
  // raises a long time to "warnc" but never softens "bad", as the last case shows.
  constexpr Case cases[] = {{50 * 60, false, "bad"},  {-10, false, "bad"},   {3 * 3600, false, "warnc"},
                            {10 * 3600, true, "warnc"}, {10 * 3600, false, ""}, {4 * 3600, false, ""},
                            {50 * 60, true, "bad"}};
  for (auto c : cases) EXPECT_EQ(chain_time_left_class(c.left, c.end_of_life), c.want) << c.left << c.end_of_life;
}

TEST(LinkHoursLeft, TextAndClassFromLifeMarksAndEndOfLife) {
  constexpr double NOW = 1'000'000;
  struct Case {
    const char* name;
    double hours_from_first_seen;  // life left when unmarked
    std::optional<double> eol_hours_ago;
    bool critical;
    bool reduced;
    std::string_view note;
    const char* text;
    std::string_view css;
  };
  // An end-of-life mark allows four hours from when it was set, and the shorter of that and the
  // remaining life counts. Marked an hour ago with 20 hours of life left, the hole has 4 - 1 = 3
  // hours; marked just now with 2 hours left, it has 2. Mass marks and the collapse note change
  // the class but leave the hours alone. The decimal is again chosen before rounding: 9.96 gives
  // "10.0h", 10 gives "10h".
  const Case cases[] = {
      {"exactly ten", 10, {}, false, false, "", "10h", ""},
      {"just under ten", 9.96, {}, false, false, "", "10.0h", ""},
      {"five", 5, {}, false, false, "", "5.0h", ""},
      {"under four", 3.5, {}, false, false, "", "3.5h", "warn"},
      {"under one", 0.5, {}, false, false, "", "0.5h", "bad"},
      {"past", -2, {}, false, false, "", "0h", "bad"},
      {"end of life an hour ago", 20, 1.0, false, false, "", "3.0h", "warn"},
      {"end of life ignored when the life is shorter", 2, 0.0, false, false, "", "2.0h", "warn"},
      {"critical", 20, {}, true, false, "", "20h", "bad"},
      {"reduced", 20, {}, false, true, "", "20h", "warn"},
      {"probably collapsed", 20, {}, false, false, NOTE_PROBABLY_COLLAPSED, "20h", "bad"},
  };
  for (const Case& c : cases) {
    WhLink link = testing::link(1, 2, NOW - 3600);
    // The link was first seen an hour before NOW, so that hour is added to the life to leave
    // exactly the hours the case names.
    link.life = 3600 + c.hours_from_first_seen * 3600;
    if (c.eol_hours_ago) link.eol_at = NOW - *c.eol_hours_ago * 3600;
    link.critical = c.critical;
    link.reduced = c.reduced;
    link.note = c.note;
    HoursLeft left = link_hours_left(link, NOW);
    EXPECT_EQ(left.text, c.text) << c.name;
    EXPECT_EQ(left.css, c.css) << c.name;
  }
  WhLink odd = testing::link(1, 2, NOW);
  // A comparison with NaN is false, so the result of taking a minimum can depend on the order of
  // its operands. Here the default life of 86400 seconds must win, which gives 24 hours.
  odd.eol_at = std::nan("");
  EXPECT_EQ(link_hours_left(odd, NOW).text, "24h") << "an end-of-life time that is no number bounds nothing";
}

TEST(DscanAgeText, RoundsToTheMinuteAndNeverGoesBelowZero) {
  constexpr double NOW = 1'000'000;
  // The age is rounded to whole minutes before it is split into hours: 59.5 minutes becomes 60 and
  // reads "1h 0m ago", not "0h 60m ago". A scan dated in the future reads as zero.
  constexpr SecondsCase cases[] = {{59.5 * 60, "1h 0m ago"}, {30, "1m ago"}, {29, "0m ago"}, {-600, "0m ago"},
                                   {3 * 3600 + 5 * 60, "3h 5m ago"}};
  for (auto c : cases) EXPECT_EQ(dscan_age_text(NOW, NOW - c.seconds), c.want) << c.seconds;
}

TEST(KillAgeText, HoursBelowTwoDaysThenDaysAndNothingForAnOddTime) {
  constexpr double NOW = 1'700'000'000;  // 2023-11-14T22:13:20Z
  struct Case {
    const char* time;
    const char* age;
  };
  // The switch to days is made on the exact age and the hours are rounded: one second short of two
  // days is still "48h ago", and exactly two days is "2 days ago". A kill dated after NOW gives
  // zero hours, and text that is no time gives an empty string.
  constexpr Case cases[] = {{"2023-11-14T20:13:20Z", "2h ago"}, {"2023-11-12T22:13:21Z", "48h ago"},
                            {"2023-11-12T22:13:20Z", "2 days ago"}, {"2023-11-02T22:13:20Z", "12 days ago"},
                            {"2023-11-15T22:13:20Z", "0h ago"}, {"soon", ""}};
  for (auto c : cases) EXPECT_EQ(kill_age_text(NOW, c.time), c.age) << c.time;
  EXPECT_EQ(format_age_ago(NOW, "2023-11-02T22:13:20Z"), " (last one 12 days ago)");
}

}  // namespace
}  // namespace brelvix::domain
