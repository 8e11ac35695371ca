/*
 * Checks how a list of killmails is condensed into ranked rows, one for each alliance or
 * corporation, with its kills, losses and lost structures. The caller supplies a cutoff time and a
 * test for structure types, and times are compared as text. A second group of tests compares the
 * simdjson and nlohmann readers of a single killmail, flattening both results into one comparable
 * type.
 */
#include "domain/gank/system_killers.hpp"

#include <cstring>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using nlohmann::json;

constexpr int64_t ASTRAHUS = 35832;

// Stands in for a real type lookup, so a loss counts as a structure only with ship type 35832.
bool is_structure(int64_t type_id) { return type_id == ASTRAHUS; }

std::vector<json> killmails(const char* text) { return json::parse(text).get<std::vector<json>>(); }

using Ranked = std::vector<std::tuple<PartyKind, int64_t, uint64_t, uint64_t, uint64_t>>;

// Leaves last_time out, so the time needs its own check where it matters.
Ranked ranked(const std::vector<SystemKillerRow>& rows) {
  Ranked out;
  for (const SystemKillerRow& r : rows) {
    out.emplace_back(r.kind, r.id, r.kills, r.losses, r.structures_lost);
  }
  return out;
}

TEST(SummarizeSystemKillers, GroupsAttackersOncePerKillmailAndScoresStructures) {
  // Corporation 98000001 attacks with three pilots but gets one kill. A member of an alliance
  // counts for the alliance, which therefore has one kill and one loss from the first killmail.
  // NPC corporations and faction-only attackers get no row, neither as attacker nor as victim.
  // Attackers given as text, or a missing victim, just leave that side empty.
  auto list = killmails(R"([
    {"killmail_time": "2026-12-20T00:00:00Z",
     "attackers": [{"corporation_id": 98000001}, {"corporation_id": 98000001},
                   {"corporation_id": 98000001},
                   {"alliance_id": 99000001, "corporation_id": 98000002},
                   {"corporation_id": 1000125}, {"faction_id": 500001}],
     "victim": {"corporation_id": 98000002, "alliance_id": 99000001, "ship_type_id": 587}},
    {"killmail_time": "2026-12-19T00:00:00Z", "attackers": "none",
     "victim": {"corporation_id": 98000003, "ship_type_id": 35832}},
    {"killmail_time": "2026-12-18T00:00:00Z", "attackers": [],
     "victim": {"corporation_id": 1000166, "ship_type_id": 35832}},
    {"killmail_time": "2026-12-17T00:00:00Z", "attackers": [{"corporation_id": 98000004}]}
  ])");
  auto rows = summarize_system_killers(list, "2026-12-01T00:00:00Z", is_structure);
  // The structure loss leads, then the alliance with a kill and a loss. The last two rows tie at
  // one kill, and the newer killmail puts 98000001 first.
  Ranked want = {{PartyKind::corporation, 98000003, 0, 1, 1},
                 {PartyKind::alliance, 99000001, 1, 1, 0},
                 {PartyKind::corporation, 98000001, 1, 0, 0},
                 {PartyKind::corporation, 98000004, 1, 0, 0}};
  EXPECT_EQ(ranked(rows), want);
  EXPECT_EQ(rows[1].last_time, "2026-12-20T00:00:00Z");
}

// The structure loss is also ten days older than the kills, so only its weight can put it on top.
TEST(SummarizeSystemKillers, AStructureLossOutranksTenKills) {
  std::vector<json> list;
  for (int i = 0; i < 10; ++i) {
    // nlohmann turns a braced list of name and value pairs into an object and other lists into
    // arrays. The extra pair of braces around the attacker makes "attackers" an array of one
    // object; without it, it would be an object.
    list.push_back({{"killmail_time", "2026-12-20T00:00:00Z"},
                    {"attackers", {{{"corporation_id", 98000001}}}}});
  }
  list.push_back({{"killmail_time", "2026-12-10T00:00:00Z"},
                  {"victim", {{"corporation_id", 98000002}, {"ship_type_id", ASTRAHUS}}}});
  auto rows = summarize_system_killers(list, "", is_structure);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, 98000002);
  EXPECT_EQ(rows[1].kills, 10u);
}

// The cutoff is inclusive: the killmail at exactly that time counts, the one a second earlier does
// not. A numeric or missing time drops the killmail. Comparing as text works because these UTC
// times have a fixed width, with the largest unit first.
TEST(SummarizeSystemKillers, CutoffCountsTheKillmailExactlyAtIt) {
  auto list = killmails(R"([
    {"killmail_time": "2026-11-20T00:00:00Z", "victim": {"corporation_id": 98000001}},
    {"killmail_time": "2026-11-19T23:59:59Z", "victim": {"corporation_id": 98000002}},
    {"killmail_time": 1764000000, "victim": {"corporation_id": 98000003}},
    {"victim": {"corporation_id": 98000004}}
  ])");
  auto rows = summarize_system_killers(list, "2026-11-20T00:00:00Z", is_structure);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, 98000001);
}

// Three parties with one loss each have equal scores, so the time decides. The input is neither
// ascending nor descending, so keeping or reversing its order would fail.
TEST(SummarizeSystemKillers, EqualScoresNewestFirst) {
  auto list = killmails(R"([
    {"killmail_time": "2026-12-01T00:00:00Z", "victim": {"corporation_id": 98000001}},
    {"killmail_time": "2026-12-03T00:00:00Z", "victim": {"corporation_id": 98000002}},
    {"killmail_time": "2026-12-02T00:00:00Z", "victim": {"corporation_id": 98000003}}
  ])");
  auto rows = summarize_system_killers(list, "", is_structure);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, 98000002);
  EXPECT_EQ(rows[1].id, 98000003);
  EXPECT_EQ(rows[2].id, 98000001);
}

// The newest time stands between older ones, so taking the first or last entry would fail. Entries
// that are no object or have no time text are skipped, and if none is left the result is empty, as
// for an empty list.
TEST(NewestKillmailTime, GreatestTimeText) {
  EXPECT_FALSE(newest_killmail_time({}));
  auto list = killmails(R"([{"killmail_time": "2026-12-01T00:00:00Z"}, {"killmail_time": 5}, 7,
                            {"killmail_time": "2026-12-03T00:00:00Z"}, {},
                            {"killmail_time": "2026-12-02T00:00:00Z"}])");
  EXPECT_EQ(newest_killmail_time(list), "2026-12-03T00:00:00Z");
  EXPECT_FALSE(newest_killmail_time(killmails(R"([{"killmail_time": null}])")));
}

}  // namespace
}  // namespace brelvix::domain

namespace brelvix::domain {
namespace {

// Holds the parts of a parsed killmail by value, with a defaulted equality so that two results can
// be compared at once.
struct PartiesText {
  std::string time;
  std::vector<Party> attackers;
  std::optional<Party> victim;
  int64_t ship = 0;
  bool operator==(const PartiesText&) const = default;
};

// A refused killmail stays empty, so the comparison also covers whether both readers refuse the
// same bodies.
std::optional<PartiesText> flat(const std::optional<KillmailParties>& parties) {
  if (!parties) return std::nullopt;
  return PartiesText{parties->time, parties->attacker_groups, parties->victim_group, parties->victim_ship_type_id};
}

TEST(ReadKillmailParties, TheElementReaderReadsAsTheJsonReader) {
  // The bodies aim at points where two JSON libraries may differ: repeated keys, 1e3 as a
  // floating-point id, and an id beyond the signed range. The check below the loop uses the third
  // body by its index.
  const char* bodies[] = {
      R"({"killmail_time": "2026-12-20T00:00:00Z", "attackers": [{"corporation_id": 98000001},
          {"alliance_id": 99000001, "corporation_id": 98000002}, {"corporation_id": 1000125}, {"faction_id": 1}],
          "victim": {"corporation_id": 98000003, "ship_type_id": 35832}})",
      R"({"killmail_time": "t", "victim": {"alliance_id": 99000002, "ship_type_id": "587"}, "attackers": "none"})",
      R"({"killmail_time": "a", "killmail_time": "b", "victim": {"corporation_id": 98000001},
          "victim": {"corporation_id": 98000002}})",
      R"({"killmail_time": 5, "victim": {"corporation_id": 98000001}})",
      R"({"victim": {"corporation_id": 98000001}})",
      R"({"killmail_time": "t", "victim": [], "attackers": [1, "x", {"corporation_id": 1e3}]})",
      R"([{"killmail_time": "t"}])",
      R"({"killmail_time": "t", "attackers": [{"corporation_id": 18446744073709551615}]})",
  };
  // One parser serves all rounds. Each parse reuses its memory and invalidates earlier elements,
  // so an element must not be kept beyond its round.
  simdjson::dom::parser parser;
  for (const char* body : bodies) {
    simdjson::dom::element element;
    ASSERT_EQ(parser.parse(body, std::strlen(body)).get(element), simdjson::SUCCESS) << body;
    EXPECT_EQ(flat(read_killmail_parties(element)), flat(read_killmail_parties(nlohmann::json::parse(body)))) << body;
  }
  auto twice = read_killmail_parties(nlohmann::json::parse(bodies[2]));
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->time, "b") << "a key given twice counts by its last value";
}

}  // namespace
}  // namespace brelvix::domain
