// The stored form of the gank watch's records: what reads, what makes a document invalid as a
// whole, the exact text written, and the salvage of `applied` from a broken State.
#include "domain/gank/records_json.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

// Starts from the defaults, so a case names just the fields in which it differs from them.
Cfg cfg_with(auto change) {
  Cfg cfg;
  change(cfg);
  return cfg;
}

// An empty `want` means that the text has to be refused.
struct CfgCase {
  const char* text;
  std::optional<Cfg> want;
};

// The array form fills fields in declared order and leaves the rest at their defaults, but a tenth
// element is one too many. An unknown key may even appear twice, while a known one may not, not
// even with the same value. Nothing is trimmed or range checked: " Jita " and -5 jumps are read as
// written.
TEST(GankCfgJson, ReadsOnlyExactTypesAndRefusesAKnownKeyTwice) {
  // The refused numbers sit just past their types: 2147483648 is one above the signed 32-bit
  // maximum and 9223372036854775808 one above the signed 64-bit one. 10.0 fails because an integer
  // field takes no floating-point number.
  const CfgCase cases[] = {
      {R"({})", Cfg{}},
      {R"({"enabled":true})", cfg_with([](Cfg& c) { c.enabled = true; })},
      {R"({"jumps":-5,"center":" Jita "})", cfg_with([](Cfg& c) { c.jumps = -5; c.center = " Jita "; })},
      {R"([true,"Jita",5])", cfg_with([](Cfg& c) { c.enabled = true; c.center = "Jita"; c.jumps = 5; })},
      {R"({"later":1,"later":2,"never":[7,-8]})", cfg_with([](Cfg& c) { c.never = {7, -8}; })},
      {R"({"min_group":18446744073709551615})", cfg_with([](Cfg& c) { c.min_group = UINT64_MAX; })},
      {R"({"jumps":10.0})", std::nullopt},
      {R"({"jumps":"10"})", std::nullopt},
      {R"({"enabled":1})", std::nullopt},
      {R"({"jumps":5,"enabled":true,"jumps":5})", std::nullopt},
      {R"({"min_group":-1})", std::nullopt},
      {R"({"jumps":2147483648})", std::nullopt},
      {R"({"days":9223372036854775808})", std::nullopt},
      {R"({"characters":[1,2.5]})", std::nullopt},
      {R"([false,"",10,90,2,[],[],3,2,"extra"])", std::nullopt},
      {R"("gank_watch")", std::nullopt},
      {R"({"enabled":true)", std::nullopt},
  };
  for (const CfgCase& c : cases) EXPECT_EQ(parse_gank_cfg(c.text), c.want) << c.text;
}

TEST(GankCfgJson, IsWrittenWholeWithKeysInByteOrder) {
  Cfg cfg = cfg_with([](Cfg& c) { c.enabled = true; c.center = "Jita"; c.characters = {2, 1}; });
  // Default values are written too, and the character list keeps its given order, 2 before 1. Only
  // the keys are sorted.
  EXPECT_EQ(serialize_gank_cfg(cfg).dump(),
            R"({"alert_hours":2,"alert_jumps":3,"center":"Jita","characters":[2,1],"days":90,"enabled":true,)"
            R"("jumps":10,"min_group":2,"never":[]})");
  EXPECT_EQ(parse_gank_cfg(serialize_gank_cfg(cfg).dump()), cfg);
}

// Sets every key that the saved state has to something other than its default, so a field lost in
// writing or reading shows up in the round trip. A new State field should be added here too.
State full_state() {
  State state;
  state.seq = 123456;
  state.loaded = "v2:30000142:10:90";
  state.loading_key = "v2:30000142:5:90";
  state.loading_done = 7;
  // The second pilot has an empty list on purpose: the entry must survive as [] and not disappear.
  state.applied = {{"90000001", {5, 9}}, {"90000002", {}}};
  state.feed_at = "2026-03-01T18:04:05Z";
  state.sweep_at = "2026-03-01T18:00:00Z";
  state.apply_at = "2026-03-01T18:01:00Z";
  state.errors = {"zKillboard: zKillboard answered 500", "Ava: contact list full, 3 gankers left off."};
  state.concord = {{11, "2026-03-01T17:00:00Z", 30000142, 91, 98000001, 0}};
  state.fights = {{12, "2026-03-01T17:30:00Z", 30000144, {91, 92}}};
  state.toasted = "2026-03-01T17:00:00Z";
  state.errors_at = "2026-03-01T18:01:00Z";
  state.own_groups = {98000001, 99000001};
  state.backoff = {{"api", {1772388245.5, 120}}};
  return state;
}

TEST(GankStateJson, TheEmptyStateSavesEveryKeyCompactInByteOrder) {
  EXPECT_EQ(serialize_gank_state(State{}).dump(),
            R"({"applied":{},"apply_at":"","backoff":{},"concord":[],"errors":[],"errors_at":"","feed_at":"",)"
            R"("fights":[],"loaded":"","loading_done":0,"loading_key":"","own_groups":[],"seq":0,"sweep_at":"",)"
            R"("toasted":""})");
  // The initializer follows the declared order, id first, but the output is sorted by key, so
  // alliance_id comes first.
  EXPECT_EQ(serialize_concorded(Concorded{1, "t", 2, 3, 4, 5}).dump(),
            R"({"alliance_id":5,"character_id":3,"corporation_id":4,"killmail_id":1,"system_id":2,"time":"t"})");
}

TEST(GankStateJson, AWrittenStateReadsBackTheSame) {
  State state = full_state();
  std::string text = serialize_gank_state(state).dump();
  EXPECT_EQ(parse_gank_state(text), state);
  EXPECT_NE(text.find(R"("applied":{"90000001":[5,9],"90000002":[]})"), std::string::npos) << text;
  // A wait is stored as a pair without keys. Both halves are doubles, so 120 is written as 120.0.
  EXPECT_NE(text.find(R"("backoff":{"api":[1772388245.5,120.0]})"), std::string::npos) << text;
}

struct StateCase {
  const char* text;
  bool valid;
};

// Missing keys are fine at the top level, where {} is valid, but not inside a record: a concord
// entry without alliance_id, or an array of five values instead of six, spoils the document.
// Unknown top-level keys are ignored.
TEST(GankStateJson, AnyBadPartMakesTheWholeStateInvalid) {
  const StateCase cases[] = {
      {R"({})", true},
      {R"({"backoff":{"feed":[1,2]},"newer":{"x":1}})", true},
      {R"({"concord":[[1,"t",2,3,4,5]],"fights":[{"attackers":[],"time":"t","system_id":2,"killmail_id":1}]})", true},
      {R"({"backoff":{"feed":[1]}})", false},
      {R"({"backoff":{"feed":[1,2,3]}})", false},
      {R"({"backoff":{"feed":[1,"2"]}})", false},
      {R"({"concord":[{"killmail_id":1,"time":"t","system_id":2,"character_id":3,"corporation_id":4}]})", false},
      {R"({"concord":[[1,"t",2,3,4]]})", false},
      {R"({"fights":[{"killmail_id":1,"killmail_id":1,"time":"t","system_id":2,"attackers":[]}]})", false},
      {R"({"applied":{"90000001":[1,"2"]}})", false},
      {R"({"applied":[]})", false},
      {R"({"loading_done":-1})", false},
      {R"({"seq":1,"seq":2})", false},
  };
  for (const StateCase& c : cases) EXPECT_EQ(parse_gank_state(c.text).has_value(), c.valid) << c.text;
  // Integers are accepted for the two doubles, although the writer always adds a fraction.
  EXPECT_EQ(parse_gank_state(R"({"backoff":{"feed":[1,2]}})")->backoff.at("feed"), (BackoffWait{1.0, 2.0}));
}

// The strict reader refuses this text because the concord entry lacks alliance_id. The fallback
// then takes `applied` alone: even seq, which is readable, goes back to 0, so nothing else from a
// half-valid document is mixed in.
TEST(GankStateJson, AnInvalidStateStillKeepsTheMarksWeMade) {
  const char* broken =
      R"({"seq":5000,"applied":{"90000001":[7,9]},)"
      R"("concord":[{"killmail_id":1,"time":"t","system_id":2,"character_id":3,"corporation_id":4}]})";
  State read = read_stored_gank_state(broken);
  EXPECT_EQ(read.seq, 0);
  EXPECT_EQ(read.applied, (std::map<std::string, std::vector<int64_t>>{{"90000001", {7, 9}}}));
  EXPECT_TRUE(read.concord.empty());

  // Here `applied` itself is bad, given twice, or out of reach because the text is not a JSON
  // object, so a default State comes back.
  for (const char* lost : {R"({"seq":"x","applied":{"1":["7"]}})", R"({"applied":{},"applied":{"1":[7]},"seq":"x"})",
                           "not json", R"("a text")"}) {
    EXPECT_EQ(read_stored_gank_state(lost), State{}) << lost;
  }
  // An intact document must take the normal path and keep everything, not just `applied`.
  EXPECT_EQ(read_stored_gank_state(serialize_gank_state(full_state()).dump()), full_state());
}

// Unlike the configuration and the state, this text is not sorted by key: character_id comes
// before alliance_id. Reading is all or nothing, so one bad attacker refuses the list.
TEST(GankAttackersJson, AreWrittenInDeclaredOrderAndReadOnlyAsAWhole) {
  std::vector<Attacker> attackers = {{91, 98000001, 99000001}, {92, 0, 0}};
  std::string text = attackers_json_text(attackers);
  EXPECT_EQ(text, R"([{"character_id":91,"corporation_id":98000001,"alliance_id":99000001},)"
                  R"({"character_id":92,"corporation_id":0,"alliance_id":0}])");
  EXPECT_EQ(parse_attackers_text(text), attackers);
  EXPECT_EQ(attackers_json_text({}), "[]");
  EXPECT_EQ(parse_attackers_text(R"([[91,1,2]])"), (std::vector<Attacker>{{91, 1, 2}}));
  // Written by another hand: other spacing, key order and the array form read the same.
  EXPECT_EQ(parse_attackers_text(R"([ {"alliance_id":0, "corporation_id":0, "character_id":92} ])"),
            (std::vector<Attacker>{{92, 0, 0}}));
  // These are refused for a missing field, a repeated key even with an equal value, a leading
  // zero, which JSON forbids, a fraction, a number one past the signed 64-bit range, and text that
  // is cut short or goes on after the closing bracket.
  for (const char* bad : {"not json", R"([{"character_id":91,"corporation_id":1}])", R"({"character_id":91})",
                          R"([{"character_id":91,"corporation_id":1,"alliance_id":2,"alliance_id":2}])",
                          R"([{"character_id":091,"corporation_id":1,"alliance_id":2}])",
                          R"([{"character_id":1.5,"corporation_id":1,"alliance_id":2}])",
                          R"([{"character_id":9223372036854775808,"corporation_id":1,"alliance_id":2}])",
                          "[", "[]]"}) {
    EXPECT_EQ(parse_attackers_text(bad), std::nullopt) << bad;
  }
}

TEST(IsoUtcFromSecs, WritesTheFixedWidthUtcText) {
  // Fractions round down, not toward zero: -0.5 falls in the last second of 1969, and 86399.999
  // does not reach the next day. 951782400 is the leap day of 2000, and NaN falls back to the
  // epoch.
  const std::pair<double, const char*> cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {-0.5, "1969-12-31T23:59:59Z"},
      {951782400, "2000-02-29T00:00:00Z"},
      {86399.999, "1970-01-01T23:59:59Z"},
      {std::nan(""), "1970-01-01T00:00:00Z"},
  };
  for (auto [secs, want] : cases) EXPECT_EQ(iso_utc_from_secs(secs), want) << secs;
}

}  // namespace
}  // namespace brelvix::domain
