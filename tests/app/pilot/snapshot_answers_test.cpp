/*
 * Feeds hand-written ESI answers to the read_* functions, which fill a PilotSnapshot, then checks
 * its fields and the alerts that snapshot_alerts derives from them. Each reader takes parsed JSON
 * and writes into the snapshot passed last, so one snapshot can take several reads in turn. The
 * queue and online readers get the current time as an argument, which ties their cases to a fixed
 * instant. Much of the input is partial or of the wrong type, and there a reader has to keep a
 * default or fall back to an id.
 */
#include "app/pilot/snapshot_answers.hpp"

#include <gtest/gtest.h>

namespace brelvix::app {
namespace {

using nlohmann::json;

// The queue cases are dated around this instant: 13:30 on the same day is 5400 seconds later,
// hence the 90 minutes in their alerts.
constexpr double NOW = 1787054400;  // 2026-08-18T12:00:00Z

struct QueueCase {
  const char* name;
  const char* queue;
  // Empty where no alert is due, as for a queue that still runs for a full day.
  std::vector<PilotAlert> want;
  std::vector<std::string> listed;  // the skills the panel lists as training
};

// ESI keeps the skills that finished while the pilot was away, with their past finish dates,
// until the pilot logs in again.
TEST(SnapshotAnswers, TheQueueAlertFollowsTheLatestFinish) {
  // The latest finish decides: 12:30 and 13:30 together give 90 minutes. Entries finished by NOW,
  // including one ending exactly then, leave the list, and if none remain the queue counts as
  // empty. An entry without a date stays listed and means paused when no later finish stands
  // beside it. The unreadable "soon" keeps its entry but raises no alert, since nothing can be
  // said about its end.
  const QueueCase cases[] = {
      {"empty", "[]", {{"bad", "Skill queue is empty."}}, {}},
      {"no finish dates", R"([{"skill_id":1,"finished_level":2},{"skill_id":2,"finish_date":""}])",
       {{"bad", "Skill queue is paused."}}, {"1", "2"}},
      {"90 minutes", R"([{"skill_id":1,"finish_date":"2026-08-18T12:30:00Z"},{"skill_id":2,"finish_date":"2026-08-18T13:30:00Z"}])",
       {{"warn", "Skill queue runs out in 90 minutes."}}, {"1", "2"}},
      {"a minute", R"([{"skill_id":1,"finish_date":"2026-08-18T12:01:00Z"}])",
       {{"warn", "Skill queue runs out in 1 minute."}}, {"1"}},
      {"a day", R"([{"skill_id":1,"finish_date":"2026-08-19T12:00:00Z"}])", {}, {"1"}},
      {"all finished", R"([{"skill_id":1,"finish_date":"2026-08-16T09:00:00Z"},{"skill_id":2,"finish_date":"2026-08-17T10:00:00Z"}])",
       {{"bad", "Skill queue is empty."}}, {}},
      {"finished right now", R"([{"skill_id":1,"finish_date":"2026-08-18T12:00:00Z"}])",
       {{"bad", "Skill queue is empty."}}, {}},
      {"some finished, some to come",
       R"([{"skill_id":1,"finish_date":"2026-08-18T11:00:00Z"},{"skill_id":2,"finish_date":"2026-08-18T13:30:00Z"}])",
       {{"warn", "Skill queue runs out in 90 minutes."}}, {"2"}},
      {"some finished, the rest without a finish date",
       R"([{"skill_id":1,"finish_date":"2026-08-17T10:00:00Z"},{"skill_id":2,"finished_level":3}])",
       {{"bad", "Skill queue is paused."}}, {"2"}},
      {"unreadable", R"([{"skill_id":1,"finish_date":"soon"}])", {}, {"1"}},
      {"not a list", R"({"skill_id":1})", {{"bad", "Skill queue is empty."}}, {}},
  };
  for (const QueueCase& c : cases) {
    PilotSnapshot snapshot;
    // The names map is empty, so entries go by their skill id, which is why the listed column
    // holds "1" and "2".
    read_skill_queue(json::parse(c.queue), {}, NOW, snapshot);
    EXPECT_EQ(snapshot_alerts(snapshot), c.want) << c.name;
    std::vector<std::string> listed;
    for (const QueueEntry& entry : snapshot.queue) listed.push_back(entry.skill);
    EXPECT_EQ(listed, c.listed) << c.name;
  }
}

TEST(SnapshotAnswers, AnUnreadQueueIsNoEmptyQueueAndTheOtherAlertsFollowInOrder) {
  PilotSnapshot snapshot;
  snapshot.unallocated_sp = 1234567;
  snapshot.unread_mail = 0;
  snapshot.bonus_remaps = 1;
  // The queue in this snapshot is as empty as a finished one. The failure recorded for
  // "/skillqueue" is what holds back the empty queue alert. Failures come after the other alerts,
  // in the order stored here, and zero unread mails add none.
  snapshot.failures = {{"/skillqueue", "ESI 500 on /characters/1/skillqueue: down"},
                       {"/clones", "ESI 404 on /characters/1/clones: gone"}};
  EXPECT_EQ(snapshot_alerts(snapshot), (std::vector<PilotAlert>{{"warn", "1,234,567 unallocated SP."},
                                                                 {"info", "1 attribute remap available."},
                                                                 {"bad", "ESI 500 on /characters/1/skillqueue: down"},
                                                                 {"bad", "ESI 404 on /characters/1/clones: gone"}}));
}

// While ESI is down every read fails with the same sentence, which names no route.
TEST(SnapshotAnswers, ReadsThatFoundEsiDownAreOneAlertAndNoEmptyQueue) {
  const std::string down = "ESI can't be reached right now and will be asked again in 30 s (HTTP 503).";
  PilotSnapshot snapshot;
  // Three failures with one sentence must merge into a single alert, and the "/skillqueue" one
  // must still hold back the empty queue alert although the sentence doesn't name that route.
  for (const char* read : {"", "/skills", "/skillqueue"}) snapshot.failures.push_back({read, down, true});
  EXPECT_EQ(snapshot_alerts(snapshot), (std::vector<PilotAlert>{{"bad", down}}));
}

// ESI may keep a session of before the daily downtime (11:00 UTC) online until the next login.
TEST(SnapshotAnswers, OnlineSinceBeforeTheDowntimeIsOffline) {
  PilotSnapshot s;
  read_online(json::parse(R"({"online":true,"last_login":"2026-08-18T11:05:00Z"})"), NOW, s);
  EXPECT_TRUE(s.online);
  // The same snapshot is read again, so the reader has to write false over the earlier true. A
  // login at 10:55 lies before the 11:00 downtime, and NOW is an hour past it.
  read_online(json::parse(R"({"online":true,"last_login":"2026-08-18T10:55:00Z"})"), NOW, s);
  EXPECT_FALSE(s.online);
}

TEST(SnapshotAnswers, OddValuesKeepTheDefaults) {
  PilotSnapshot s;
  read_online(json::parse(R"({"online":"yes"})"), 0, s);
  read_wallet(json::parse(R"("1000")"), s);
  // 4294967297 is 2^32 + 1, so its low 32 bits leave level 1. "junk" is skipped without losing the
  // entry behind it. Neither skill gives an active level, so the trained one stands in for it.
  read_skills(json::parse(R"({"total_sp":1.5,"unallocated_sp":"9","skills":[{"skill_id":5,"trained_skill_level":4294967297},
                                 "junk",{"skill_id":7,"trained_skill_level":2}]})"),
              {{7, "Alpha"}}, s);
  read_attributes(json::parse(R"({"intelligence":20.5,"memory":17,"bonus_remaps":"2"})"), s);
  read_mail_labels(json::parse("{}"), s);
  EXPECT_FALSE(s.online);
  EXPECT_FALSE(s.wallet);
  // A fraction isn't an integer here: 1.5 is dropped and not rounded to 1, just as the text "9"
  // isn't converted.
  EXPECT_EQ(s.total_sp, 0);
  EXPECT_EQ(s.unallocated_sp, 0);
  // Unnamed skills go by their id; "5" sorts before "Alpha"; the level is cut to 32 bits.
  EXPECT_EQ(s.skills, (std::vector<SnapshotSkill>{{"5", 1, 0, 1}, {"Alpha", 2, 0, 2}}));
  // The 20.5 costs only its own attribute; the 17 for memory in the same answer is still taken.
  EXPECT_EQ(s.attributes[0], (std::pair<std::string, int64_t>{"intelligence", 0}));
  EXPECT_EQ(s.attributes[4], (std::pair<std::string, int64_t>{"memory", 17}));
  EXPECT_EQ(s.bonus_remaps, 0);
  EXPECT_EQ(s.unread_mail, 0);  // read, with nothing unread
}

// The figures take the level the game applies; the list shows the trained one beside it.
TEST(SnapshotAnswers, AnAlphaClonesSkillsCountAtTheirActiveLevel) {
  PilotSnapshot s;
  read_skills(json::parse(R"({"skills":[
      {"skill_id":3300,"trained_skill_level":5,"active_skill_level":4,"skillpoints_in_skill":256000},
      {"skill_id":3302,"trained_skill_level":5,"active_skill_level":5,"skillpoints_in_skill":256000}]})"),
              {{3300, "Gunnery"}, {3302, "Small Projectile Turret"}}, s);
  EXPECT_EQ(s.skill_levels, (SkillLevelMap{{3300, 4}, {3302, 5}}));
  // A row holds name, trained level, skillpoints and active level. Only the Gunnery row, with 5
  // and 4, would show the two levels being swapped.
  EXPECT_EQ(s.skills, (std::vector<SnapshotSkill>{{"Gunnery", 5, 256000, 4}, {"Small Projectile Turret", 5, 256000, 5}}));
}

TEST(SnapshotAnswers, PlacesShipsAndClonesFallBackAsTheyShould) {
  // Ids left out of this map, such as 61000001, 12 and 44, are there to show the fallback to plain
  // digits.
  core::NameMap names = {{60003760, "Jita 4-4"}, {587, "Rifter"}, {9899, "Ocular"}};
  struct PlaceCase {
    const char* location;
    int64_t want_place;
    std::string want_location;
  };
  // A station wins over a structure when both are given. 6.0 parses as a floating-point number and
  // so doesn't count as an id, which lets the structure through; having no name, it shows as its
  // digits. With neither, the place is 0 and the text empty.
  const PlaceCase places[] = {
      {R"({"solar_system_id":30000142,"station_id":60003760,"structure_id":1030000000001})", 60003760, "Jita 4-4"},
      {R"({"solar_system_id":30000142,"station_id":6.0,"structure_id":1030000000001})", 1030000000001, "1030000000001"},
      {R"({"solar_system_id":30000142})", 0, ""},
  };
  for (const PlaceCase& c : places) {
    PilotSnapshot s;
    read_location(json::parse(c.location), names, s);
    EXPECT_EQ(location_place_id(json::parse(c.location)), c.want_place) << c.location;
    EXPECT_EQ(s.location, c.want_location) << c.location;
    EXPECT_EQ(s.system_id, 30000142);
  }

  PilotSnapshot ship;
  // Type 670 has no name in the map, and unlike a place it's left blank instead of being shown as
  // a number.
  read_ship(json::parse(R"({"ship_type_id":670,"ship_name":""})"), names, ship);
  EXPECT_EQ(ship.ship, "");
  read_ship(json::parse(R"({"ship_type_id":587,"ship_name":7})"), names, ship);
  EXPECT_EQ(ship.ship, "Rifter");

  // 9223372036854775808 is one above the largest int64_t, so clone_ids must leave it out and not
  // wrap it to a negative id.
  const json clones = json::parse(R"({"home_location":{"location_id":61000001},
      "jump_clones":[{"implants":[9899,12,9223372036854775808]},{"location_id":60003760,"name":"x"},{"name":"Own"}]})");
  EXPECT_EQ(clone_ids(clones), (std::vector<int64_t>{61000001, 9899, 12, 60003760}));
  PilotSnapshot s;
  read_clones(clones, names, s);
  EXPECT_EQ(s.home_location_id, 61000001);
  EXPECT_EQ(s.home, "61000001");
  // The place's name beats the clone's own: "x" gives way to "Jita 4-4", while "Own" shows because
  // that clone has no location.
  EXPECT_EQ(s.jump_clones, (std::vector<JumpCloneRow>{{"", "Ocular, 12"}, {"Jita 4-4", ""}, {"Own", ""}}));
  read_implants(json::parse(R"([9899, 2.0, 44])"), names, s);
  EXPECT_EQ(s.implants, (std::vector<std::string>{"Ocular", "44"}));
}

}  // namespace
}  // namespace brelvix::app
