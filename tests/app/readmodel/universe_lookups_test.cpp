/*
 * Checks the lookups that answer from the universe.db file: item type search and names, systems,
 * the system of a station, and agents with their owners. Each test fills the file through the
 * fixture, then calls the lookups, most of which take no path and so must find the same file under
 * the fixture's home. Rows therefore have to be written before the call that reads them. The last
 * two tests cover a file that lacks the tables and no file at all, where the lookups give empty
 * answers instead of throwing.
 */
#include "app/readmodel/universe_lookups.hpp"

#include <gtest/gtest.h>

#include "app/readmodel/agent_lookups.hpp"
#include "readmodel_fixture.hpp"

namespace brelvix::app {
namespace {

// Adds to the base fixture the ways to write universe.db and to read a search back as plain names.
// The file doesn't exist until a test calls universe() or creates it itself, which the missing
// database test relies on.
class UniverseLookupsTest : public ReadmodelTest {
 protected:
  std::filesystem::path universe_path() { return home_.data() / "universe.db"; }
  UniverseFile universe() { return UniverseFile(universe_path()); }
  // Keeps just the names, in the order the search gave them, so an expectation checks ranking and
  // content at once. The default limit of 15 is above the number of matches in these tests, so
  // results are cut only where a test passes its own limit.
  std::vector<std::string> names_found(std::string_view query, int64_t limit = 15) {
    std::vector<std::string> names;
    for (const TypeHit& hit : search_market_types(query, limit)) names.push_back(hit.name);
    return names;
  }
  // Writes one agent over its own connection. The open mode has no OPEN_CREATE, so universe() must
  // have made the file first, or the constructor throws.
  void agent(int64_t id, int level, const char* type, const char* division, int locator, int64_t corp,
             const char* corp_name, int64_t faction, const char* faction_name, int pirate, int64_t station,
             int64_t system) {
    SQLite::Database db(universe_path().string(), SQLite::OPEN_READWRITE);
    // The insert names no columns, so the thirteen values must follow the table's column order
    // exactly.
    SQLite::Statement insert(db, "INSERT INTO agents VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    insert.bind(1, id);
    // SQLiteCpp's bind copies the text, so this temporary string may end before exec runs.
    insert.bind(2, "Agent " + std::to_string(id));
    insert.bind(3, level);
    insert.bind(4, type);
    insert.bind(5, division);
    insert.bind(6, locator);
    insert.bind(7, corp);
    insert.bind(8, corp_name);
    insert.bind(9, faction);
    insert.bind(10, faction_name);
    insert.bind(11, pirate);
    insert.bind(12, station);
    insert.bind(13, system);
    insert.exec();
  }
};

TEST_F(UniverseLookupsTest, SearchRanksExactThenPrefixThenShorterNames) {
  auto file = universe();
  int64_t id = 1;
  // Xtri is stored before Btri and the two are equally long, so the expected Btri, Xtri shows that
  // names, not insertion order, settle a tie. Scordite doesn't contain the query and must stay
  // out.
  for (const char* name : {"Patriot", "Tritanium", "Xtri", "TRI", "Tristan", "Btri", "Trimark Armor Pump I", "Astri",
                           "Scordite"}) {
    file.type(id++, name);
  }
  // TRI equals the query when case is ignored. The names starting with it follow by length (7, 9,
  // 20 letters), then those holding it further in (4, 4, 5, 7).
  EXPECT_EQ(names_found("tri"), (std::vector<std::string>{"TRI", "Tristan", "Tritanium", "Trimark Armor Pump I", "Btri",
                                                          "Xtri", "Astri", "Patriot"}));
  // The blanks around the query are trimmed, and the limit cuts after ranking: the three best
  // names remain, not the first three stored.
  EXPECT_EQ(names_found("  tri  ", 3), (std::vector<std::string>{"TRI", "Tristan", "Tritanium"}));
  EXPECT_TRUE(names_found("zzz").empty());
}

TEST_F(UniverseLookupsTest, SearchNeedsTwoBytesAndMatchesWildcardsLiterally) {
  auto file = universe();
  // The types come in pairs that tell a literal match from a wildcard one: as a LIKE wildcard, the
  // % in 5% would also find Damage 50 Boost, and the _ in a_b would also find axb.
  file.type(1, "Damage 5% Boost").type(2, "Damage 50 Boost").type(3, "a_b").type(4, "axb").type(5, "Wow!").type(6, "é");
  // Length is measured after trimming, so the three bytes of a blank, a letter and a blank count
  // as one.
  for (const char* short_query : {"", "a", " a ", "%", "_", "!"}) {
    EXPECT_TRUE(names_found(short_query).empty()) << '"' << short_query << '"';
  }
  EXPECT_EQ(names_found("5%"), std::vector<std::string>{"Damage 5% Boost"});
  EXPECT_EQ(names_found("a_b"), std::vector<std::string>{"a_b"});
  // The exclamation mark is the LIKE escape character. Left unescaped, it would turn the closing %
  // of the pattern into a literal percent sign, and Wow! would not be found.
  EXPECT_EQ(names_found("w!"), std::vector<std::string>{"Wow!"});
  EXPECT_EQ(names_found("é"), std::vector<std::string>{"é"}) << "one letter of two bytes is long enough";
}

TEST(EscapeLikePattern, EscapesTheEscapeCharacterFirst) {
  // If the exclamation mark were escaped last, the marks just put before % and _ would be doubled,
  // giving 5!!%!!_!!x, and both would work as wildcards again.
  EXPECT_EQ(escape_like_pattern("5%_!x"), "5!%!_!!x");
}

TEST_F(UniverseLookupsTest, TypeNamesLeaveUnknownIdsOut) {
  universe().type(34, "Tritanium").type(35, "Pyerite");
  // Id 34 is asked for twice and 99 is not stored, yet the map holds one entry for each known
  // type.
  EXPECT_EQ(market_type_names(std::vector<int64_t>{35, 34, 99, 34}),
            (std::unordered_map<int64_t, std::string>{{34, "Tritanium"}, {35, "Pyerite"}}));
  EXPECT_TRUE(market_type_names({}).empty());
}

TEST_F(UniverseLookupsTest, SystemsByIdKeepTheOrderAsked) {
  universe().system(30000142, "Jita", 0.946).system(30002187, "Amarr", 1.0);
  EXPECT_EQ(system_name_security(30000142), (NameSecurity{"Jita", 0.946}));
  EXPECT_EQ(system_name_security(30000143), std::nullopt);
  EXPECT_EQ(system_name_security(0), std::nullopt);
  EXPECT_EQ(system_name_security(-5), std::nullopt);

  SQLite::Database db(universe_path().string(), SQLite::OPEN_READONLY);
  // Amarr has the higher id but was asked for first, so neither id order nor insertion order would
  // pass. The unknown 5 is dropped without leaving a gap.
  EXPECT_EQ(system_names_securities(db, std::vector<int64_t>{30002187, 5, 30000142}),
            (std::vector<SystemEntry>{{30002187, "Amarr", 1.0}, {30000142, "Jita", 0.946}}));
}

TEST_F(UniverseLookupsTest, AStationsSystemFallsBackToItsAgents) {
  universe().exec(
      "INSERT INTO npc_stations (id, system_id, owner_id, operation, reprocess_eff, reprocess_take, factory, lab) "
      "VALUES (60003760, 30000142, 1000035, 'Assembly Plant', 0.5, 0.05, 1, 1)");
  // This agent's station has no row in npc_stations, so its system can be learned only from the
  // agent row.
  agent(1, 4, "BasicAgent", "Security", 0, 1000035, "Caldari Navy", 500001, "Caldari State", 0, 60000001, 30000001);
  EXPECT_EQ(station_system(60003760), 30000142);
  EXPECT_EQ(station_system(60000001), 30000001);
  EXPECT_EQ(agent_station_system(60000001), 30000001);
  EXPECT_EQ(station_system(60009999), std::nullopt);
  EXPECT_EQ(agent_station_system(0), std::nullopt);
}

TEST_F(UniverseLookupsTest, AgentsOwnersDivisionsAndLevelFours) {
  auto file = universe();
  // An existing but empty table counts as 0, which callers can tell from the nullopt of a missing
  // table.
  EXPECT_EQ(count_agents(), 0);
  file.system(30000001, "Tanoo", 0.86);
  agent(1, 4, "BasicAgent", "Security", 0, 1000035, "Caldari Navy", 500001, "Caldari State", 0, 60000001, 30000001);
  agent(2, 4, "BasicAgent", "Distribution", 0, 1000035, "Caldari Navy", 500001, "Caldari State", 1, 60000001,
        30000001);
  // Agents 3 to 6 must stay off the level four list. Agent 4 has level 3, agent 5 is a
  // ResearchAgent, and agent 6 sits in a system that has no row.
  agent(3, 4, "BasicAgent", "Mining", 1, 1000036, "Locators Inc", 0, "", 0, 60000001, 30000001);
  agent(4, 3, "BasicAgent", "", 0, 1000036, "Locators Inc", 0, "", 0, 60000001, 30000001);
  agent(5, 4, "ResearchAgent", "Security", 0, 1000036, "Locators Inc", 0, "", 0, 60000001, 30000001);
  agent(6, 4, "BasicAgent", "Security", 0, 1000036, "Locators Inc", 0, "", 0, 60000001, 30009999);

  EXPECT_EQ(count_agents(), 6);
  AgentOwners owners = agent_corps_and_factions();
  EXPECT_EQ(owners.corporations,
            (std::unordered_map<int64_t, AgentOwner>{{1000035, {"Caldari Navy", true}}, {1000036, {"Locators Inc", false}}}));
  // Faction 0 with its empty name gets no entry here, just as the empty division of agent 4 is
  // left out of the division list.
  EXPECT_EQ(owners.factions, (std::unordered_map<int64_t, AgentOwner>{{500001, {"Caldari State", true}}}));
  EXPECT_EQ(list_agent_divisions(), (std::vector<std::string>{"Distribution", "Mining", "Security"}));

  std::vector<Level4Agent> agents = list_level4_agents();
  std::vector<int64_t> ids;
  for (const Level4Agent& a : agents) ids.push_back(a.id);
  // Sorted because the lookup's own order is not part of what is checked. For the same reason
  // agent 2 is picked by id below.
  std::ranges::sort(ids);
  EXPECT_EQ(ids, (std::vector<int64_t>{1, 2}));
  const Level4Agent& second = agents[0].id == 2 ? agents[0] : agents[1];
  // The agent row holds just a system id, so the name and security must come from the system's
  // row.
  EXPECT_EQ(second.system_name, "Tanoo");
  EXPECT_EQ(second.security, 0.86);
  EXPECT_EQ(second.division, "Distribution");
  EXPECT_TRUE(second.pirate);
  EXPECT_FALSE(second.locator);
}

TEST_F(UniverseLookupsTest, ADatabaseWithoutTheTablesGivesEmptyAnswers) {
  // The temporary connection closes at the end of this statement, before the lookups open the
  // file.
  SQLite::Database(universe_path().string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
      .exec("CREATE TABLE meta (key TEXT)");
  EXPECT_EQ(count_agents(), std::nullopt);
  EXPECT_TRUE(search_market_types("trit", 5).empty());
  EXPECT_TRUE(list_level4_agents().empty());
  EXPECT_EQ(station_system(60003760), std::nullopt);
}

TEST_F(UniverseLookupsTest, AMissingDatabaseGivesEmptyAnswersAndStaysMissing) {
  EXPECT_TRUE(market_type_names(std::vector<int64_t>{34}).empty());
  EXPECT_TRUE(search_market_types("trit", 5).empty());
  EXPECT_EQ(system_name_security(30000142), std::nullopt);
  EXPECT_EQ(station_system(60003760), std::nullopt);
  EXPECT_EQ(agent_station_system(60003760), std::nullopt);
  EXPECT_EQ(count_agents(), std::nullopt);
  AgentOwners owners = agent_corps_and_factions();
  EXPECT_TRUE(owners.corporations.empty() && owners.factions.empty());
  EXPECT_TRUE(list_level4_agents().empty());
  EXPECT_TRUE(list_agent_divisions().empty());
  // Opening with SQLite's create flag would leave an empty database behind, so this holds the
  // lookups to reading only.
  EXPECT_FALSE(std::filesystem::exists(universe_path()));
}

}  // namespace
}  // namespace brelvix::app
