/*
 * Checks how a killmail entry is sorted into ganks, fights and pilots killed by CONCORD, and how
 * NPC corporation ids and retry waits are worked out. A shared template builds most entries, so a
 * case shows just its labels and attackers, while cases that need an odd id, time or victim spell
 * out their own JSON. The same readers then run on simdjson elements and must give what they give
 * for nlohmann values.
 */
#include "domain/gank/kill_classification.hpp"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using nlohmann::json;

// A zKillboard entry with the ESI killmail inside; `labels` and `attackers` as JSON text.
std::string entry_text(const char* labels, const char* attackers) {
  // Both arguments are pasted in unescaped, so they must be valid JSON themselves. The victim has
  // no alliance_id, which is why the CONCORD test below expects 0 for it.
  return std::string(R"({"killmail_id": 1, "zkb": {"totalValue": 12500000.5, "labels": )") + labels +
         R"(}, "esi": {"killmail_id": 1, "killmail_time": "2026-12-20T10:00:00Z",
         "solar_system_id": 30002187, "victim": {"character_id": 9, "corporation_id": 98000001},
         "attackers": )" + attackers + "}}";
}

json entry(const char* labels, const char* attackers) { return json::parse(entry_text(labels, attackers)); }

// The "ganked" label decides alone, even with no attackers. Without it, "loc:highsec" must be
// present and one attacker must have both a nonzero character_id and a numeric security_status of
// -5 or lower: -5 counts, -4.99 does not. Both facts must belong to the same attacker, but it need
// not be the first in the list.
TEST(GankIsGank, ByLabelOrByAHighsecPilotOfLowSecurity) {
  struct Case { const char* labels; const char* attackers; bool gank; };
  // Wrong shapes count as absent, not as errors: a status written as text, labels given as one
  // string, and attackers given as an object all lead to false.
  const Case cases[] = {
      {R"(["ganked"])", "[]", true},
      {R"(["ganked"])", R"([{"corporation_id": 1000125}])", true},
      {R"(["loc:highsec"])", R"([{"character_id": 5, "security_status": -5.0}])", true},
      {R"(["loc:highsec"])", R"([{"character_id": 5, "security_status": -5}])", true},
      {R"(["loc:highsec"])", R"([{"character_id": 5, "security_status": -4.99}])", false},
      {R"(["loc:highsec"])", R"([{"security_status": -10.0}])", false},
      {R"(["loc:highsec"])", R"([{"character_id": 0, "security_status": -10.0}])", false},
      {R"(["loc:highsec"])", R"([{"character_id": 5, "security_status": "-9"}])", false},
      {R"(["loc:highsec"])", R"([{"character_id": 5}, {"character_id": 6, "security_status": -6}])",
       true},
      {R"(["loc:lowsec"])", R"([{"character_id": 5, "security_status": -9.0}])", false},
      {R"([1, "pvp"])", R"([{"character_id": 5, "security_status": -9.0}])", false},
      {R"("ganked")", "[]", false},
      {R"(["loc:highsec"])", R"({"character_id": 5, "security_status": -9.0})", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gank_is_gank(entry(c.labels, c.attackers)), c.gank) << c.labels << " " << c.attackers;
  }
}

// Attackers without a usable character_id are dropped, so four entries leave pilots 5 and 7 in
// their original order. Pilot 7 names no corporation or alliance and gets 0 for both.
TEST(GankParseKill, ReadsTheKillmailAndZkillboardFacts) {
  json e = entry(R"(["ganked"])",
                 R"([{"character_id": 5, "corporation_id": 98000002, "alliance_id": 99000003},
                     {"faction_id": 500001}, {"character_id": 0}, {"character_id": 7}])");
  auto kill = gank_parse_kill(e);
  ASSERT_TRUE(kill);
  EXPECT_EQ(kill->killmail_id, 1);
  EXPECT_EQ(kill->time, "2026-12-20T10:00:00Z");
  EXPECT_EQ(kill->system_id, 30002187);
  EXPECT_EQ(kill->value, 12500000.5);
  std::vector<Attacker> want = {{5, 98000002, 99000003}, {7, 0, 0}};
  EXPECT_EQ(kill->attackers, want);
}

// With an array under "esi", the id and time come from the entry itself, while the value still
// comes from "zkb". The integer 5000000 must arrive as a double, and missing attackers give an
// empty list, not a refusal.
TEST(GankParseKill, TakesTheEntryAsKillmailWhenEsiIsNoObject) {
  json e = json::parse(R"({"esi": [1], "killmail_id": 4, "killmail_time": "t",
                           "zkb": {"totalValue": 5000000}})");
  auto kill = gank_parse_kill(e);
  ASSERT_TRUE(kill);
  EXPECT_EQ(kill->killmail_id, 4);
  EXPECT_EQ(kill->value, 5000000.0);
  EXPECT_TRUE(kill->attackers.empty());
}

TEST(GankParseKill, NeedsAnIntegerIdAndATimeText) {
  // An id must be a positive JSON integer that fits a signed 64-bit value: 12.0 is a
  // floating-point number to the parser, and 18446744073709551615 is 2^64-1, which would turn
  // negative if it were simply cast.
  const char* refused[] = {
      R"({"killmail_id": 12.0, "killmail_time": "t"})",
      R"({"killmail_id": 0, "killmail_time": "t"})",
      R"({"killmail_id": "12", "killmail_time": "t"})",
      R"({"killmail_id": 18446744073709551615, "killmail_time": "t"})",
      R"({"killmail_id": 12, "killmail_time": 5})",
      R"({"killmail_id": 12})",
      R"([12, "t"])",
      "null",
  };
  for (const char* text : refused) EXPECT_FALSE(gank_parse_kill(json::parse(text))) << text;
  // Only the id and the time are required. An unreadable value or a missing system becomes 0 and
  // the kill is still returned.
  auto kill = gank_parse_kill(json::parse(R"({"killmail_id": 12, "killmail_time": "t",
                                              "zkb": {"totalValue": "lots"}})"));
  ASSERT_TRUE(kill);
  EXPECT_EQ(kill->value, 0);
  EXPECT_EQ(kill->system_id, 0);
}

// A fight keeps bare pilot ids, so the faction entry between pilots 5 and 8 vanishes. The three
// refusals each break one condition: a gank label, no pilot among the attackers, and no "pvp"
// label. High security alone does not make the first entry a gank, because its pilots carry no
// security status.
TEST(GankParseFight, OnlyPvpKillsThatAreNoGankAndHavePilots) {
  const char* pilots = R"([{"character_id": 5}, {"faction_id": 1}, {"character_id": 8}])";
  auto fight = gank_parse_fight(entry(R"(["pvp", "loc:highsec"])", pilots));
  ASSERT_TRUE(fight);
  EXPECT_EQ(*fight, (Fight{1, "2026-12-20T10:00:00Z", 30002187, {5, 8}}));

  EXPECT_FALSE(gank_parse_fight(entry(R"(["pvp", "ganked"])", pilots)));
  EXPECT_FALSE(gank_parse_fight(entry(R"(["pvp"])", R"([{"faction_id": 1}])")));
  EXPECT_FALSE(gank_parse_fight(entry(R"(["loc:highsec"])", pilots)));
}

// The record describes the victim, not the attacker: pilot 9 of corporation 98000001. An attacker
// must carry exactly the integer 1000125; the neighbouring id 1000127 and the fractional form
// 1000125.0 do not match. A victim without a character_id, such as the drone, yields nothing, and
// the killmail id must be an integer here as well.
TEST(GankParseConcorded, ThePilotConcordKilled) {
  const char* concord = R"([{"corporation_id": 1000125}])";
  auto c = gank_parse_concorded(entry("[]", concord));
  ASSERT_TRUE(c);
  EXPECT_EQ(*c, (Concorded{1, "2026-12-20T10:00:00Z", 30002187, 9, 98000001, 0}));

  EXPECT_FALSE(gank_parse_concorded(entry("[]", R"([{"corporation_id": 1000127}])")));
  EXPECT_FALSE(gank_parse_concorded(entry("[]", R"([{"corporation_id": 1000125.0}])")));
  EXPECT_FALSE(gank_parse_concorded(entry("[]", R"({"corporation_id": 1000125})")));
  const char* drone = R"({"killmail_id": 3, "killmail_time": "t",
      "victim": {"corporation_id": 98000001}, "attackers": [{"corporation_id": 1000125}]})";
  EXPECT_FALSE(gank_parse_concorded(json::parse(drone)));
  const char* fractional_id = R"({"killmail_id": 12.0, "killmail_time": "t",
      "victim": {"character_id": 9}, "attackers": [{"corporation_id": 1000125}]})";
  EXPECT_FALSE(gank_parse_concorded(json::parse(fractional_id)));
}

// The live feed reads its packages with simdjson, every other caller with nlohmann: both read
// an entry alike, where the two parsers could part too (a key named twice counts by its last
// value; -0, integers beyond the signed range and fractional ids are no ids).
TEST(GankClassification, SimdjsonReadsEveryEntryAsNlohmann) {
  // Checks after the loop pick entries 5, 7 and 8 by position, so a new text belongs at the end or
  // those indexes must move with it.
  const std::string texts[] = {
      entry_text(R"(["ganked"])", R"([{"character_id": 5, "corporation_id": 98000002, "alliance_id": 99000003},
                                      {"faction_id": 500001}, {"character_id": 7}])"),
      entry_text(R"(["loc:highsec"])", R"([{"character_id": 5, "security_status": -5}])"),
      entry_text(R"(["loc:highsec"])", R"([{"character_id": 5, "security_status": -4.99}])"),
      entry_text(R"(["pvp"])", R"([{"character_id": 5}, {"corporation_id": 1000125}])"),
      entry_text(R"(["pvp", "loc:highsec"])",
                 R"([{"character_id": 18446744073709551615}, {"character_id": -0}, {"character_id": 7.0},
                     {"character_id": 8, "security_status": -9, "security_status": 1}])"),
      R"({"killmail_id": 1, "killmail_id": 2, "killmail_time": "t", "zkb": {"labels": ["pvp"], "labels": ["ganked"]}})",
      R"({"esi": {"killmail_id": 3, "killmail_time": "t"}, "esi": [1], "killmail_id": 4, "killmail_time": "u",
          "zkb": {"labels": ["ganked"], "totalValue": 1e308}})",
      R"({"zkb": {"labels": ["loc:highsec"]}, "esi": {"killmail_id": 5, "killmail_time": "t",
          "attackers": [{"character_id": 5, "security_status": -1e2}], "attackers": []}})",
      R"({"killmail_id": 3, "killmail_time": "t", "victim": {"character_id": 9, "character_id": 0},
          "attackers": [{"corporation_id": 1000125}]})",
      R"({"killmail_id": 3, "killmail_time": "t", "victim": [9], "attackers": [{"corporation_id": 1000125}]})",
      R"({"killmail_id": 3, "killmail_time": "\u0074", "zkb": [1], "attackers": {"a": 1}})",
      "[]", "null", R"("ganked")",
  };
  for (const std::string& text : texts) {
    json one = json::parse(text);
    // A simdjson element points into memory owned by its parser, so the parser has to outlive
    // every use of the element in this round.
    simdjson::dom::parser parser;
    simdjson::dom::element other;
    ASSERT_EQ(parser.parse(text).get(other), simdjson::SUCCESS) << text;
    // These four lines prove agreement only: two readers that are wrong in the same way would
    // pass, and two empty results are equal. The fixed expectations after the loop pin down the
    // actual outcome for repeated keys.
    EXPECT_EQ(gank_is_gank(other), gank_is_gank(one)) << text;
    EXPECT_EQ(gank_parse_kill(other), gank_parse_kill(one)) << text;
    EXPECT_EQ(gank_parse_fight(other), gank_parse_fight(one)) << text;
    EXPECT_EQ(gank_parse_concorded(other), gank_parse_concorded(one)) << text;
  }
  // The last value wins: the labels end as "ganked" and the id as 2. In entry 7 the second, empty
  // attackers list hides the pilot at -1e2, so it is no gank; in entry 8 the victim's id ends as
  // 0, so there is no pilot to record.
  json twice = json::parse(texts[5]);
  EXPECT_TRUE(gank_is_gank(twice));
  EXPECT_EQ(gank_parse_kill(twice)->killmail_id, 2);
  EXPECT_FALSE(gank_is_gank(json::parse(texts[7])));
  EXPECT_FALSE(gank_parse_concorded(json::parse(texts[8])));
}

// The range is half open: 1,000,000 is inside and 2,000,000 is outside.
TEST(IsNpcCorporation, CoversOneToTwoMillion) {
  EXPECT_FALSE(is_npc_corporation(999'999));
  EXPECT_TRUE(is_npc_corporation(1'000'000));
  EXPECT_TRUE(is_npc_corporation(1'999'999));
  EXPECT_FALSE(is_npc_corporation(2'000'000));
}

// The previous wait is doubled, raised to at least 30 and capped at 900, so 600 gives 900, not
// 1200. A finite, positive retry_after wins when it is longer: 300 beats 120. It is not bound by
// the 900 cap but by 86400, while zero, negative, infinite and NaN values are ignored.
TEST(GankNextBackoff, DoublesToTheCapAndHonoursRetryAfter) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct Case { double previous; std::optional<double> retry_after; double want; };
  const Case cases[] = {
      {0, std::nullopt, 30},   {-5, std::nullopt, 30}, {600, std::nullopt, 900},
      {900, std::nullopt, 900}, {60, 300.0, 300},      {60, 100000.0, 86400},
      {60, 0.0, 120},          {60, -40.0, 120},       {60, inf, 120},
      {60, std::nan(""), 120}, {600, 20.0, 900},
  };
  for (const Case& c : cases) {
    // A missing retry_after prints as -1, a value no case uses, so a failure message stays
    // unambiguous.
    EXPECT_EQ(gank_next_backoff(c.previous, 30, 900, c.retry_after), c.want)
        << c.previous << " " << c.retry_after.value_or(-1);
  }
}

}  // namespace
}  // namespace brelvix::domain
