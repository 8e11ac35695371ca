/*
 * Feeds hand-written JSON lines through the whole archive import and checks the rows that come out
 * for wormhole types, market types, the star map and agents. A test fills the files it cares about
 * in a builder, reads them back through the fixture and compares the resulting data, so parsing,
 * joining, filtering and sorting are checked together. Valid records stand next to near misses
 * that must give no row or a fallback value. The agent tests start from one shared set of lookup
 * files, because an agent's row is joined from its station, corporation, faction, type and
 * division.
 */
#include <algorithm>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "sde_fixture.hpp"

namespace brelvix::core {
namespace {

using testing::SdeArchiveBuilder;

// Both strings are pasted in as raw JSON: name_json may be an object or a plain string, and extra
// has to start with its own comma.
std::string type_line(int64_t id, const std::string& name_json, const std::string& extra = "") {
  return R"({"_key":)" + std::to_string(id) + R"(,"name":)" + name_json + extra + "}";
}

// The code is what follows the word and a blank, with outer blanks trimmed, so two spaces before
// and one after still give K162. "WormholeX" has no blank and "Wormhole   " leaves nothing, so
// neither gives a row. A plain string name is not read as English, and a group written 988.0 is a
// floating value, not the integer 988.
TEST(WormholeTypes, CodesComeFromTheNameOfGroup988Types) {
  struct Case {
    const char* name_json;
    const char* group;
    const char* want;  // nullptr: no wormhole type
  };
  const Case cases[] = {
      {R"({"en":"Wormhole K162"})", "988", "K162"},
      {R"({"en":"Wormhole  K162 "})", "988", "K162"},
      {R"({"en":"Wormhole"})", "988", nullptr},
      {R"({"en":"WormholeX"})", "988", nullptr},
      {R"({"en":"Wormhole   "})", "988", nullptr},
      {R"("Wormhole K162")", "988", nullptr},
      {R"({"en":"Wormhole K162"})", "988.0", nullptr},
      {R"({"en":"Wormhole K162"})", "989", nullptr},
  };
  for (const Case& c : cases) {
    SdeData data = testing::read_archive_ok(SdeArchiveBuilder().lines(
        "types.jsonl", {type_line(30583, c.name_json, std::string(R"(,"groupID":)") + c.group)}));
    if (c.want) {
      ASSERT_EQ(data.wh_types.size(), 1u) << c.name_json;
      EXPECT_EQ(data.wh_types[0].code, c.want);
      EXPECT_EQ(data.wh_types[0].type_id, 30583);
      EXPECT_FALSE(data.wh_types[0].target_class) << "no dogma record: every value is null";
    } else {
      EXPECT_TRUE(data.wh_types.empty()) << c.name_json << " " << c.group;
    }
  }
}

// Types 2 and 1 share a code and both keep their rows, so the code is no unique key. Only type 2
// has a dogma record. Its attribute 9 and its entry without an attributeID are passed over without
// an error.
TEST(WormholeTypes, TakeTheirFiveAttributesFromTypeDogma) {
  SdeData data = testing::read_archive_ok(
      SdeArchiveBuilder()
          .lines("types.jsonl", {type_line(2, R"({"en":"Wormhole B274"})", R"(,"groupID":988)"),
                                 type_line(1, R"({"en":"Wormhole B274"})", R"(,"groupID":988)")})
          .lines("typeDogma.jsonl",
                 {R"({"_key":2,"dogmaAttributes":[{"attributeID":1381,"value":2},{"attributeID":1382,"value":960},)"
                  R"({"attributeID":1383,"value":1},{"attributeID":1383,"value":2000000000},{"attributeID":1385,"value":300000000},)"
                  R"({"attributeID":1384,"value":0},{"attributeID":9,"value":5},{"value":7}]})"}));
  ASSERT_EQ(data.wh_types.size(), 2u);
  EXPECT_EQ(data.wh_types[0].type_id, 1) << "ascending type id";
  // Index 1 is type 2, as sorting by id has moved it behind type 1.
  const WhTypeRow& row = data.wh_types[1];
  EXPECT_EQ(row.target_class, 2.0);
  EXPECT_EQ(row.lifetime_min, 960.0);
  EXPECT_EQ(row.total_mass, 2e9) << "a later entry of the same attribute replaces the earlier";
  EXPECT_EQ(row.jump_mass, 3e8);
  EXPECT_EQ(row.regen, 0.0);
  EXPECT_TRUE(data.item_tables.type_attrs.empty()) << "wormhole types are no fitting types";
}

// Type 1 passes. Type 2 fails because its published is the number 1, type 3 has no market group
// and type 4 has a plain string as its name.
TEST(MarketTypes, NeedPublishedTrueAMarketGroupAndAName) {
  SdeData data = testing::read_archive_ok(SdeArchiveBuilder().lines(
      "types.jsonl", {type_line(1, R"({"en":"A"})", R"(,"published":true,"marketGroupID":5,"groupID":7,"volume":2.5)"),
                      type_line(2, R"({"en":"B"})", R"(,"published":1,"marketGroupID":5)"),
                      type_line(3, R"({"en":"C"})", R"(,"published":true)"),
                      type_line(4, R"("D")", R"(,"published":true,"marketGroupID":5)"),
                      type_line(1, R"({"en":"A2"})", R"(,"published":true,"marketGroupID":5)")}));
  // The second line for type 1 gives a row of its own: rows are neither merged by id nor replaced
  // by the later one.
  ASSERT_EQ(data.market_types.size(), 2u);
  EXPECT_EQ(data.market_types[0].name, "A");
  EXPECT_EQ(data.market_types[0].group_id, 7);
  EXPECT_EQ(data.market_types[0].volume, 2.5);
  EXPECT_EQ(data.market_types[1].name, "A2");
  // A missing group or volume leaves the field unset and doesn't cost the type its row.
  EXPECT_FALSE(data.market_types[1].group_id);
  EXPECT_FALSE(data.market_types[1].volume);
}

// A system takes its class from itself, then its constellation, then its region, and a 0 counts as
// none at each step. System 2 has 0 and gets 3 from constellation 20; system 3 has none, finds 0
// in constellation 22 and gets 5 from region 10.
TEST(StarMap, SystemsInheritWormholeClassesAndGatesPairUp) {
  SdeData data = testing::read_archive_ok(
      SdeArchiveBuilder()
          .lines("mapRegions.jsonl", {R"({"_key":10,"name":{"en":"Wormhole Region"},"wormholeClassID":5})",
                                      R"({"_key":11,"name":"No English name","wormholeClassID":6})",
                                      R"({"_key":12,"name":{"en":"K-space"}})"})
          .lines("mapConstellations.jsonl", {R"({"_key":20,"wormholeClassID":3})", R"({"_key":21})",
                                             R"({"_key":22,"wormholeClassID":0})"})
          .lines("mapSolarSystems.jsonl",
                 {R"({"_key":1,"name":{"en":"Own"},"constellationID":20,"regionID":10,"wormholeClassID":2,"securityStatus":-0.4})",
                  R"({"_key":2,"name":{"en":"FromConstellation"},"constellationID":20,"regionID":10,"wormholeClassID":0})",
                  R"({"_key":3,"name":{"en":"FromRegion"},"constellationID":22,"regionID":10})",
                  R"({"_key":4,"name":{"en":"NoneAtAll"},"constellationID":21,"regionID":12,"securityStatus":1})",
                  R"({"_key":5,"name":{"en":"UnnamedRegion"},"constellationID":21,"regionID":11})",
                  R"({"_key":6,"name":{"en":"NoRegion"}})", R"({"_key":7,"name":"plain"})", R"({"name":{"en":"NoKey"}})"})
          .lines("mapStargates.jsonl",
                 {R"({"_key":1,"solarSystemID":4,"destination":{"solarSystemID":2}})",
                  R"({"_key":2,"solarSystemID":2,"destination":{"solarSystemID":4}})",
                  R"({"_key":3,"solarSystemID":3,"destination":{}})", R"({"_key":4,"solarSystemID":1,"destination":{"solarSystemID":1}})",
                  R"({"_key":5,"solarSystemID":1,"destination":{"solarSystemID":3}})"}));
  // Region 11 has only a plain string as its name, so it gives no row. System 5 lies in it and
  // doesn't get its class 6 either.
  ASSERT_EQ(data.regions.size(), 2u);
  EXPECT_EQ(data.regions[0].name, "Wormhole Region");
  // Systems 1 to 6 remain: number 7 has no English name and the last line has no key.
  ASSERT_EQ(data.systems.size(), 6u);
  std::vector<std::optional<int64_t>> classes;
  for (const SystemRow& row : data.systems) classes.push_back(row.wh_class);
  EXPECT_EQ(classes, (std::vector<std::optional<int64_t>>{2, 3, 5, std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(data.systems[0].security, -0.4);
  // System 6 names no region and still gets a row, with 0 in place of the id.
  EXPECT_EQ(data.systems[5].region_id, 0);
  // Each pair is stored with the lower id first, once and in ascending order: the gates 4 to 2 and
  // 2 to 4 become the single {2, 4}. A gate without a destination system is dropped, while one
  // that leads back to its own system stays as {1, 1}.
  EXPECT_EQ(data.gates, (std::vector<GateRow>{{1, 1}, {1, 3}, {2, 4}}));
}

// An absent file is an error, not an empty list of gates, and the whole import fails with it.
TEST(StarMap, AMissingMapFileFailsWithItsName) {
  auto read = testing::read_archive(SdeArchiveBuilder().remove("mapStargates.jsonl"));
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), "mapStargates.jsonl: specified file not found in archive");
}

// The lookup files without any agents; a test adds its own npcCharacters lines. Station 601 has
// system 0, for an agent that can't be placed. Corporations 100 to 102 lead to factions whose
// names differ only slightly, and corporation 103 has a faction but no name. Agent type names
// occur both as plain text and as an object with "en".
SdeArchiveBuilder agent_world() {
  return SdeArchiveBuilder()
      .lines("npcStations.jsonl", {R"({"_key":600,"solarSystemID":30})", R"({"_key":601,"solarSystemID":0})"})
      .lines("agentTypes.jsonl", {R"({"_key":2,"name":"BasicAgent"})", R"({"_key":3,"name":{"en":"ResearchAgent"}})"})
      .lines("npcCorporationDivisions.jsonl", {R"({"_key":22,"internalName":"Distribution"})", R"({"_key":23,"internalName":""})"})
      .lines("factions.jsonl", {R"({"_key":500010,"name":{"en":"Guristas Pirates"}})",
                                R"({"_key":500011,"name":{"en":"guristas pirates"}})",
                                R"({"_key":500012,"name":{"en":"Guristas"}})", R"({"_key":500001,"name":{"en":"Caldari State"}})"})
      .lines("npcCorporations.jsonl", {R"({"_key":100,"name":{"en":"Guristas"},"factionID":500010})",
                                       R"({"_key":101,"name":{"en":"Lower"},"factionID":500011})",
                                       R"({"_key":102,"name":{"en":"Shorter"},"factionID":500012})",
                                       R"({"_key":103,"factionID":500001})"});
}

// The agent value is pasted in as raw JSON, so a test can pass an object, an empty one or null.
std::string agent_line(int64_t id, int64_t corp, int64_t station, const std::string& agent) {
  return R"({"_key":)" + std::to_string(id) + R"(,"name":{"en":"Agent )" + std::to_string(id) + R"("},"corporationID":)" +
         std::to_string(corp) + R"(,"locationID":)" + std::to_string(station) + R"(,"agent":)" + agent + "}";
}

// Three of the eight lines give no row: agent 6 sits in a station with system 0, agent 7 in a
// station that isn't listed, and number 8 has no "agent" key. Agent 4 stays, since its key is
// there even though the value is null.
TEST(Agents, JoinStationCorporationFactionTypeAndDivision) {
  SdeData data = testing::read_archive_ok(agent_world().lines(
      "npcCharacters.jsonl",
      {agent_line(1, 100, 600, R"({"level":4,"agentTypeID":2,"divisionID":22,"isLocator":true})"),
       agent_line(2, 101, 600, R"({"level":1,"agentTypeID":3,"divisionID":23,"isLocator":1})"),
       agent_line(3, 102, 600, R"({"isLocator":1.0})"), agent_line(4, 103, 600, R"(null)"),
       agent_line(5, 999, 600, R"({"isLocator":"true"})"), agent_line(6, 100, 601, "{}"), agent_line(7, 100, 602, "{}"),
       R"({"_key":8,"name":{"en":"Not an agent"},"corporationID":100,"locationID":600})"}));
  ASSERT_EQ(data.agents.size(), 5u);
  const AgentRow& first = data.agents[0];
  EXPECT_EQ(first.level, 4);
  EXPECT_EQ(first.agent_type, "BasicAgent");
  EXPECT_EQ(first.division, "Distribution");
  EXPECT_TRUE(first.locator);
  EXPECT_EQ(first.corp_name, "Guristas");
  EXPECT_EQ(first.faction_id, 500010);
  EXPECT_EQ(first.faction_name, "Guristas Pirates");
  EXPECT_TRUE(first.pirate);
  EXPECT_EQ(first.station_id, 600);
  EXPECT_EQ(first.system_id, 30);
  std::vector<bool> pirate, locator;
  for (const AgentRow& row : data.agents) {
    pirate.push_back(row.pirate);
    locator.push_back(row.locator);
  }
  EXPECT_EQ(pirate, (std::vector<bool>{true, false, false, false, false})) << "pirate names match exactly";
  // true and the integer 1 make a locator; 1.0, a null agent value and the text "true" don't.
  EXPECT_EQ(locator, (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(data.agents[1].agent_type, "ResearchAgent");
  EXPECT_EQ(data.agents[1].division, "");
  EXPECT_EQ(data.agents[3].level, 0) << "an agent value that is no object falls back";
  EXPECT_EQ(data.agents[3].corp_name, "");
  // The faction is found through the corporation's factionID, so it is known even where the
  // corporation has no name.
  EXPECT_EQ(data.agents[3].faction_name, "Caldari State");
  // Corporation 999 is not in the lookup file. The agent keeps its row, with empty names and
  // faction 0, because only the station decides whether it can be placed.
  const AgentRow& unknown_corp = data.agents[4];
  EXPECT_EQ(unknown_corp.corp_name, "");
  EXPECT_EQ(unknown_corp.faction_id, 0);
  EXPECT_EQ(unknown_corp.faction_name, "");
  EXPECT_FALSE(unknown_corp.pirate);
}

// The export's own names of the five pirate factions; no other name, however close, is one.
TEST(Agents, ThePirateFactionsAreTheFiveByTheExportsNames) {
  // The near misses are a shorter name, a longer one and one with a typographic apostrophe
  // (U+2019) instead of the plain one.
  const std::pair<const char*, bool> kCases[] = {
      {"Guristas Pirates", true},  {"Angel Cartel", true},     {"Blood Raider Covenant", true},
      {"Sansha's Nation", true},   {"Serpentis", true},        {"Guristas", false},
      {"Blood Raiders", false},    {"Sansha\u2019s Nation", false}, {"Serpentis Corporation", false},
      {"Caldari State", false},
  };
  std::vector<std::string> factions, corporations, agents;
  // Each case gets a chain of its own, tied together by the index: for i = 3, agent 4 belongs to
  // corporation 103, which belongs to faction 500103. Station 600 comes from agent_world, and
  // without it no agent would get a row.
  for (size_t i = 0; i < std::size(kCases); ++i) {
    // Doubled braces are fmt's escape for a literal brace; the single pairs take the id and the
    // name.
    factions.push_back(fmt::format(R"({{"_key":{},"name":{{"en":"{}"}}}})", 500100 + i, kCases[i].first));
    corporations.push_back(fmt::format(R"({{"_key":{},"factionID":{}}})", 100 + i, 500100 + i));
    agents.push_back(agent_line(static_cast<int64_t>(i + 1), static_cast<int64_t>(100 + i), 600, R"({"level":4})"));
  }
  SdeData data = testing::read_archive_ok(
      agent_world().lines("factions.jsonl", factions).lines("npcCorporations.jsonl", corporations).lines("npcCharacters.jsonl", agents));
  ASSERT_EQ(data.agents.size(), std::size(kCases));
  // Agents come out in the order of their lines, so row i belongs to case i.
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(data.agents[i].pirate, kCases[i].second) << kCases[i].first;
  }
}

}  // namespace
}  // namespace brelvix::core
