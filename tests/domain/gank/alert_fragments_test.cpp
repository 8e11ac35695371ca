// The small texts of the gank watch page: ago times, kill and attacker links, places.
#include "domain/gank/alert_fragments.hpp"

#include <gtest/gtest.h>

#include "domain/gank/feed_toast.hpp"
#include "domain/gank/records_json.hpp"

namespace brelvix::domain {
namespace {

// 2026-06-09 10:13:20 UTC in epoch seconds, fixed so that the ago texts don't depend on the clock.
constexpr double NOW = 1'781'000'000;
constexpr std::string_view SITE = "https://zkillboard.com";

TEST(GankTimeAgoText, RoundsToMinutesAndEscapesWhatDoesntRead) {
  struct Case {
    double seconds_ago;
    const char* want;
  };
  // Minutes are rounded, not cut: 29 s gives 0 and reads "just now", 90 s is 1.5 minutes and gives
  // 2. A time 600 s in the future also reads "just now" instead of a negative age.
  constexpr Case cases[] = {{29, "just now"}, {90, "2m ago"}, {3 * 3600 + 5 * 60, "3h 5m ago"}, {-600, "just now"}};
  for (auto c : cases) EXPECT_EQ(gank_time_ago_text(iso_utc_from_secs(NOW - c.seconds_ago), NOW), c.want) << c.want;
  // A text that is no time is shown as it came, but escaped, because the result goes into the
  // page's markup.
  EXPECT_EQ(gank_time_ago_text("<soon>", NOW), "&lt;soon&gt;");
}

TEST(GankLinks, KillsByKindWhoByNameOrIdAndPlacesEscaped) {
  // The third time is too short to hold a clock part, so it has none to show.
  std::vector<AlertKill> kills{{"2026-06-09T10:05:00Z", 7, AlertKillKind::gank},
                               {"2026-06-09T10:04:00Z", 6, AlertKillKind::concord},
                               {"short", 5, AlertKillKind::fight}};
  std::vector<std::string> links = render_gank_kill_links(kills, 8, SITE);
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0], "<a href=\"https://zkillboard.com/kill/7/\" target=\"_blank\" title=\"Open this killmail on "
                      "zKillboard\">10:05 <span class=\"bad\">gank</span></a>");
  EXPECT_NE(links[1].find(">10:04 <span class=\"warnc\">CONCORD</span>"), std::string::npos);
  // The blank between time and kind stays when the time is empty, so the link text begins with it.
  EXPECT_NE(links[2].find("\"> <span class=\"muted\">fight</span>"), std::string::npos) << "a short time: the blank first";
  EXPECT_EQ(render_gank_kill_links(kills, 2, SITE).size(), 2u);

  std::vector<Party> who{{PartyKind::alliance, 99000001}, {PartyKind::corporation, 98000001}, {PartyKind::pilot, 42}};
  // With only the alliance named, the other two parties fall back to their id as link text.
  std::map<int64_t, std::string> names{{99000001, "A&B"}};
  std::vector<std::string> people = render_gank_who_links(who, 3, names, SITE);
  EXPECT_EQ(people[0], "<a href=\"https://zkillboard.com/alliance/99000001/\" target=\"_blank\">A&amp;B</a>");
  EXPECT_EQ(people[1], "<a href=\"https://zkillboard.com/corporation/98000001/\" target=\"_blank\">98000001</a>");
  EXPECT_EQ(people[2], "<a href=\"https://zkillboard.com/character/42/\" target=\"_blank\">42</a>");

  // The 4 is printed after the name and the 2 as the jumps, "(2j)".
  std::vector<AlertPlace> places{{4, 2, "A&B"}};
  EXPECT_EQ(render_gank_alert_places(places), (std::vector<std::string>{"<b>A&amp;B</b> 4 <span class=\"muted\">(2j)</span>"}));
}

TEST(GankToast, TitleAndBodyFromTheRow) {
  GankAlertRow row;
  row.last = "2026-06-09T10:05:00Z";
  row.ganks = 1;
  row.fights = 2;
  row.jumps = 1;
  EXPECT_EQ(gank_toast_title(row, "Uedama", "Jita"), "Ganking in Uedama, 1 jump from Jita");
  EXPECT_EQ(gank_toast_body(row), "1 gank · 2 fights · last 10:05");
  // The row is reused, so the 2 fights set above still stand in the last body.
  row.ganks = 0;
  row.camp = true;
  row.jumps = 3;
  row.concord_kills = 0;
  EXPECT_EQ(gank_toast_title(row, "Uedama", "Jita"), "Possible camp in Uedama, 3 jumps from Jita");
  row.ganks = 2;
  row.isk_lost = 1.5e9;
  row.concord_kills = 1;
  // With no clock part to cut out, the body ends in "last " and nothing after it.
  row.last = "short";
  EXPECT_EQ(gank_toast_body(row), "2 ganks, 1.50B lost · 1 CONCORD kill · 2 fights · last ");
}

}  // namespace
}  // namespace brelvix::domain
