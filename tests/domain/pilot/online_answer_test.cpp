/*
 * Checks when ESI's online answer is believed. A pilot counts as online only if the flag is the
 * boolean true and the last login, where it can be read, is no earlier than the latest daily
 * downtime at 11:00 UTC. The current time is passed in, so the cases don't depend on the clock.
 */
#include "domain/pilot/online_answer.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brelvix::domain {
namespace {

constexpr double DOWNTIME = 1787050800;  // 2026-08-18T11:00:00Z
constexpr double BEFORE_DOWNTIME = DOWNTIME - 3600;
constexpr double AFTER_DOWNTIME = DOWNTIME + 3600;

struct OnlineCase {
  const char* answer;
  double now;
  bool online;
};

// A login at 11:00:00 still counts and one a second earlier doesn't. Before today's downtime the
// limit is yesterday's, so a login yesterday at 12:00 holds and one at 10:00 fails. A missing or
// unreadable login leaves the flag to decide.
constexpr OnlineCase kOnlineCases[] = {
    {R"({"online":true,"last_login":"2026-08-18T11:20:00Z"})", AFTER_DOWNTIME, true},
    {R"({"online":true,"last_login":"2026-08-18T11:00:00Z"})", AFTER_DOWNTIME, true},
    {R"({"online":true,"last_login":"2026-08-18T10:59:59Z"})", AFTER_DOWNTIME, false},
    {R"({"online":true,"last_login":"2026-08-17T12:00:00Z"})", AFTER_DOWNTIME, false},
    {R"({"online":true,"last_login":"2026-08-17T12:00:00Z"})", BEFORE_DOWNTIME, true},
    {R"({"online":true,"last_login":"2026-08-17T10:00:00Z"})", BEFORE_DOWNTIME, false},
    {R"({"online":true})", AFTER_DOWNTIME, true},
    {R"({"online":true,"last_login":"yesterday"})", AFTER_DOWNTIME, true},
    {R"({"online":false,"last_login":"2026-08-18T11:20:00Z"})", AFTER_DOWNTIME, false},
    {R"({"online":"true"})", AFTER_DOWNTIME, false},
    {R"({"online":1})", AFTER_DOWNTIME, false},
    {"{}", AFTER_DOWNTIME, false},
    {"[true]", AFTER_DOWNTIME, false},
    {"null", AFTER_DOWNTIME, false},
};

TEST(OnlineAnswer, OnlyTrueSinceTheLatestDowntimeIsOnline) {
  for (const OnlineCase& c : kOnlineCases) {
    EXPECT_EQ(read_pilot_online(nlohmann::json::parse(c.answer), c.now), c.online) << c.answer << " at " << c.now;
  }
}

TEST(OnlineAnswer, TheLatestDowntimeIsTodaysFromElevenOnAndYesterdaysBefore) {
  EXPECT_EQ(latest_downtime(AFTER_DOWNTIME), DOWNTIME);
  EXPECT_EQ(latest_downtime(DOWNTIME), DOWNTIME);
  EXPECT_EQ(latest_downtime(BEFORE_DOWNTIME), DOWNTIME - 86400);
}

}  // namespace
}  // namespace brelvix::domain
