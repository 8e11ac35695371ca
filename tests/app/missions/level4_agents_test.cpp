/*
 * Checks how the jump filter is parsed and what the level-4 agents tab renders for each pilot. The
 * tab tests write pilots to the character file, register standings on a fake ESI and fill facts_,
 * and only then call tab(), which gives the renderer facts_ through a callback. The results are
 * read back as HTML fragments, or as the ordered agent names under one pilot's heading. One test
 * also places a pilot through the live state, which the whole process shares and which is
 * therefore cleared after each test.
 */
#include "app/missions/level4_agents.hpp"

#include <fstream>
#include <map>

#include <fmt/format.h>

#include "app/live/live_state.hpp"
#include "app/pilot/pilot_fixture.hpp"
#include "core/sde/universe_db.hpp"
#include "missions_fixture.hpp"
#include "support/fixture_universe.hpp"
#include "support/pilot_fixtures.hpp"

namespace brelvix::app {
namespace {

using namespace testing::fixture;

constexpr int64_t DEE = 90000004;
constexpr int64_t EVE = 90000005;
// No test registers an ESI answer for this id, so a pilot whose only possible origin is this one
// ends up with no origin at all.
constexpr int64_t STRUCTURE = 1035466617946;

TEST(ParseAgentJumps, ReadsATrimmedWholeNumberWithinTheRange) {
  struct Case { const char* text; std::optional<int32_t> want; };
  // Numbers outside 0 to 30 are clamped and not refused: 45 gives 30 and -3 gives 0. Text that
  // isn't a whole int32 gives nothing, so 2147483647 still clamps to 30 while 2147483648, one more
  // than the type holds, is refused.
  const Case kCases[] = {{"+7", 7},   {"-3", 0},   {"45", 30},          {" 12 ", 12},        {"0", 0},
                         {"x", {}},   {"", {}},    {"+", {}},           {"1.5", {}},         {"12a", {}},
                         {"2147483647", 30}, {"2147483648", {}}, {"-2147483648", 0}};
  for (const Case& c : kCases) EXPECT_EQ(parse_agent_jumps(c.text), c.want) << '"' << c.text << '"';
}

class Level4AgentsTest : public MissionsTest {
 protected:
  void SetUp() override {
    auto installed = testing::install_fixture_universe(core::universe_db_path());
    ASSERT_TRUE(installed) << installed.error();
    // Only the Jita station gets a name from this answer. Other stations appear by their bare id,
    // which the Otela row in the first tab test relies on.
    esi_.on("POST", "/universe/names",
            testing::json_answer(R"([{"category":"station","id":60003760,"name":"Jita IV - Moon 4 - Caldari Navy Assembly Plant"}])"));
  }
  // The live state outlives the fixture, so a presence left in it would override the location of
  // the same pilot in a later test.
  void TearDown() override { process_live_state().lock().state.reset(); }

  void pilots(std::vector<std::pair<int64_t, std::string>> named, int64_t main = 0) {
    std::vector<core::Character> list;
    for (auto& [id, name] : named) {
      list.push_back(testing::signed_in_pilot(id, name, testing::all_sso_scopes()));
      // The default main of 0 matches none of the ids used here, so no pilot is flagged as the
      // main.
      list.back().main = id == main;
    }
    testing::write_pilots(home_, list);
  }
  void standings(int64_t id, const std::string& body, int status = 200) {
    esi_.on("GET", "/characters/" + std::to_string(id) + "/standings", testing::json_answer(body, status));
  }
  std::string tab(QueryMap query) {
    // The lookup reads facts_ at the time of the call, so a test may change or erase an entry
    // between two renders. A missing entry becomes an error, which the tab prints in that pilot's
    // roster row.
    return render_level4_agents(query, [this](int64_t id) -> std::expected<Level4PilotFacts, std::string> {
      auto found = facts_.find(id);
      if (found == facts_.end()) return std::unexpected("That pilot is not logged in on this machine.");
      return found->second;
    });
  }
  // The agents listed under the pilot's heading, in order.
  static std::vector<std::string> agents_of(const std::string& html, int64_t pilot) {
    // Names come back exactly as they stand in the HTML, still escaped. A missing heading gives
    // the same empty list as a heading without agents, so an empty result alone doesn't show that
    // the pilot was listed.
    std::vector<std::string> names;
    size_t at = html.find("id=\"agents-" + std::to_string(pilot) + "\"");
    if (at == std::string::npos) return names;
    // For the last pilot there is no next heading and end is npos. The loop still stops, because a
    // failed row search also gives npos, which is not less than end.
    size_t end = html.find("class=\"agent-pilot\"", at);
    for (size_t row = html.find("<tr><td>", at); row < end; row = html.find("<tr><td>", row + 1)) {
      // System, Sec, Jumps, Station, Agent: the fifth cell.
      size_t cell = row;
      // The search starts one character into the row tag, so the first pass finds the row's own
      // first cell and the fifth pass reaches the agent.
      for (int i = 0; i < 5; ++i) cell = html.find("<td", cell + 1);
      size_t text = html.find('>', cell) + 1;
      names.push_back(html.substr(text, html.find('<', text) - text));
    }
    return names;
  }

  testing::FakeService esi_;
  // This must stay declared after esi_, because its initializer asks the running service for its
  // address.
  testing::ScopedEnv esi_url_{"BRELVIX_ESI_URL", esi_.base_url().c_str()};
  std::map<int64_t, Level4PilotFacts> facts_;
};

// A system or home of 0 means that it isn't known. The fixed hull counts are what the roster shows
// as "3 of 18".
Level4PilotFacts pilot_at(bool online, int64_t system, int64_t home = 0, int connections = 0) {
  Level4PilotFacts facts;
  facts.online = online;
  facts.system_id = system;
  facts.home_location_id = home;
  facts.skills.connections = connections;
  facts.can_fly = 3;
  facts.hulls = 18;
  return facts;
}

// 5.5 is above the 5.0 that the roster names as the level to reach, so the Navy's agents are open
// without any Connections skill.
const std::string NAVY_5_5 = R"([{"from_id":1000035,"from_type":"npc_corp","standing":5.5}])";

// ESI's station record: its system is `system_id` (the structure record's is `solar_system_id`).
std::string station_record(int64_t station, std::string_view name, int64_t system, int64_t owner) {
  // Doubled braces are how fmt writes a literal brace. The name goes in unescaped, so it must not
  // hold a quote or a backslash.
  return fmt::format(R"({{"station_id":{},"name":"{}","system_id":{},"type_id":1932,"owner":{},"race_id":1,)"
                     R"("position":{{"x":1.0e11,"y":2.0e10,"z":-3.0e11}},"services":["docking","courier-missions"],)"
                     R"("max_dockable_ship_volume":50000000,"office_rental_cost":10000,)"
                     R"("reprocessing_efficiency":0.5,"reprocessing_stations_take":0.05}})",
                     station, name, system, owner);
}

TEST_F(Level4AgentsTest, ListsTheAgentsWithinTheRadiusClosestFirst) {
  pilots({{AVA, "Ava <Kestrel>"}});
  standings(AVA, NAVY_5_5);
  facts_[AVA] = pilot_at(true, JITA);
  struct Case {
    QueryMap query;
    std::vector<std::string> agents;
  };
  // Distances count from Jita, so 0 jumps lists only its own agent. Filter values are
  // case-sensitive: "LOW" isn't known and falls back to high-sec, which is why that case lists the
  // same four agents as high-sec at 1 jump. A query without a division means Security, so Oda Ren,
  // who is in Distribution, appears only when that division or all is asked for.
  const Case kCases[] = {
      {{{"jumps", "0"}}, {"Aika Kuromaru"}},
      {{{"jumps", "1"}}, {"Aika Kuromaru", "Kiso Aoki", "Abe Kaito", "Ano Hoshi"}},  // equal jumps: system, agent
      {{{"jumps", "2"}, {"security", "LOW"}}, {"Aika Kuromaru", "Kiso Aoki", "Abe Kaito", "Ano Hoshi"}},
      {{{"jumps", "2"}, {"security", "low"}}, {"Iku Mori"}},  // 0.47 shows as 0.5 but is not high-sec here
      {{{"jumps", "3"}, {"security", "all"}, {"division", "Distribution"}}, {"Oda Ren"}},
      {{{"jumps", "3"}, {"security", "all"}, {"division", "all"}},
       {"Aika Kuromaru", "Kiso Aoki", "Abe Kaito", "Ano Hoshi", "Oda Ren", "Iku Mori"}},
  };
  for (const Case& c : kCases) {
    std::string html = tab(c.query);
    EXPECT_EQ(agents_of(html, AVA), c.agents) << html;
  }

  std::string html = tab({{"jumps", "1"}});
  // The pilot's name holds angle brackets so that both the roster link and the heading below prove
  // that it is escaped. The link's target must equal the heading's id.
  EXPECT_TRUE(contains(html, R"(<tr><td><a href="#agents-90000001">Ava &lt;Kestrel&gt;</a></td><td class="good">Yes</td>)"
                             "<td>Caldari Navy 5.5</td><td>Connections 0 reaches 5.0 with Caldari Navy</td>"
                             R"(<td class="num">3 of 18</td></tr>)"));
  EXPECT_TRUE(contains(html, R"(<p class="agent-pilot" id="agents-90000001"><b>Ava &lt;Kestrel&gt;</b> )"
                             R"(<span class="muted">Jita (0.9), measured from where they are</span></p>)"));
  // The unit follows the number: "1 jump" here, "3 jumps" in the low-sec check below.
  EXPECT_TRUE(contains(html, "<p>Agents each pilot can take, within 1 jump, high-sec, Security."));
  EXPECT_TRUE(contains(html, R"(<tr><td>Jita</td><td class="num">0.9</td><td class="num">0</td>)"
                             "<td>Jita IV - Moon 4 - Caldari Navy Assembly Plant</td><td>Aika Kuromaru</td>"
                             R"(<td>Caldari Navy</td><td>Caldari State</td><td class="good">Caldari Navy 5.5</td>)"));
  EXPECT_TRUE(contains(html, R"(<tr><td>Otela</td><td class="num">0.5</td><td class="num">1</td><td>60001801</td>)"));
  EXPECT_TRUE(contains(html, R"(<form class="inline" method="post" action="/bookmarks/go"><input type="hidden" )"
                             R"(name="location_id" value="60001801"><input type="hidden" name="mode" value="destination">)"
                             R"(<button class="btn sm">Set destination</button></form>)"));
  EXPECT_TRUE(contains(tab({{"jumps", "3"}, {"security", "low"}}), "<p>Agents each pilot can take, within 3 jumps, "
                                                                    "low-sec, Security."));
  EXPECT_FALSE(contains(tab({{"jumps", "3"}, {"security", "low"}}), "Siri Kurosawa"));  // a pirate: 5.5 towards the Navy only
}

TEST_F(Level4AgentsTest, ASystemJustAboveZeroShowsAsTheGameShowsIt) {
  // Plain rounding to one decimal would show 0.0337 as 0.0, as if the system had no security. Any
  // such value above zero is expected to show as 0.1, in the heading and in the agent's row alike.
  testing::set_fixture_system_security(core::universe_db_path(), IKUCHI, 0.0337);  // as Naga's
  pilots({{AVA, "Ava"}});
  standings(AVA, NAVY_5_5);
  facts_[AVA] = pilot_at(true, IKUCHI);
  std::string html = tab({{"jumps", "0"}, {"security", "low"}});
  EXPECT_TRUE(contains(html, R"(<span class="muted">Ikuchi (0.1), measured from where they are</span>)")) << html;
  EXPECT_TRUE(contains(html, R"(<tr><td>Ikuchi</td><td class="num">0.1</td><td class="num">0</td>)")) << html;
}

TEST_F(Level4AgentsTest, ReadsEachPilotsOriginAndStanding) {
  pilots({{AVA, "Ava"}, {BO, "Bo"}, {CY, "Cy"}, {DEE, "Dee"}, {EVE, "Eve"}}, BO);
  // The corporation standing of 9.0 would open every Navy agent, but a poor standing with one
  // agent shuts that agent alone.
  standings(AVA, R"([{"from_id":1000035,"from_type":"npc_corp","standing":9.0},
                     {"from_id":3008416,"from_type":"agent","standing":-2.0}])");
  standings(BO, NAVY_5_5);
  standings(CY, NAVY_5_5);
  standings(DEE, R"([{"from_id":500001,"from_type":"faction","standing":4.0}])");
  standings(EVE, "down", 500);
  facts_[AVA] = pilot_at(true, JITA);
  facts_[BO] = pilot_at(false, 0, STRUCTURE);
  facts_[CY] = pilot_at(true, 0, AMARR_STATION);  // online but not located: measured from home
  // The facts say Jita and the live state set below says Otela. The live state wins, and distances
  // are counted from there.
  facts_[DEE] = pilot_at(true, JITA, 0, 5);  // the tracker knows better
  facts_[EVE] = pilot_at(true, JITA);
  esi_.on("GET", "/universe/stations/60008494",
          testing::json_answer(station_record(AMARR_STATION, "Amarr VIII (Oris) - Emperor Family Academy", AMARR, 1000086)));
  {
    // The inner block drops the lock before the page is rendered, since rendering needs the same
    // state to place Dee. The state is an optional and has to be created before a presence can be
    // stored.
    auto live = process_live_state().lock();
    live.state.emplace();
    live.state->presence[DEE] = PilotPresence{.name = "Dee", .error = "", .location = PilotLocation{.system_id = OTELA}, .online = true};
  }

  std::string html = tab({{"jumps", "1"}});
  EXPECT_EQ(agents_of(html, AVA), (std::vector<std::string>{"Kiso Aoki", "Abe Kaito", "Ano Hoshi"}));  // -2.0 blocks Aika
  EXPECT_TRUE(contains(html, R"(<p class="agent-pilot" id="agents-90000002"><b>Bo</b></p>)"
                             "<p>No current system or home station, so their agents stay hidden.</p>"));
  EXPECT_TRUE(contains(html, R"(<span class="muted">Amarr (1.0), measured from their home station</span>)"));
  EXPECT_TRUE(contains(html, "<p>No agents in that radius that this pilot can take.</p>"));
  EXPECT_TRUE(contains(html, R"(<span class="muted">Otela (0.5), measured from the tracker</span>)"));
  // Seen from Otela the order turns round: Aika in Jita comes last, and Kiso Aoki, one jump from
  // Jita, is now out of range.
  EXPECT_EQ(agents_of(html, DEE), (std::vector<std::string>{"Abe Kaito", "Ano Hoshi", "Aika Kuromaru"}));
  // Each Connections level closes 4% of the gap to 10. A standing of 4.0 at level 5 gives 4.0 +
  // (10 - 4.0) * 0.20 = 5.2, which passes 5.0 through the faction alone.
  EXPECT_TRUE(contains(html, R"(<td class="good">Caldari State 5.2</td>)"));
  EXPECT_TRUE(contains(html, "<td>Caldari State 5.2</td><td>Connections 5 reaches 5.0 with Caldari State</td>"));
  // A failed standings request costs only that pilot's row; the other pilots on the same page are
  // still judged.
  EXPECT_TRUE(contains(html, R"(<tr><td>Eve</td><td class="">—</td><td>ESI 500 on /characters/90000005/standings: )"));
  EXPECT_TRUE(contains(html, R"(<input type="hidden" name="char" value="90000002">)"));  // the main
  // A known pilot id in the query is kept for the form, and an unknown one such as 12 falls back
  // to the main.
  EXPECT_TRUE(contains(tab({{"char", "90000003"}}), R"(<input type="hidden" name="char" value="90000003">)"));
  EXPECT_TRUE(contains(tab({{"char", "12"}}), R"(<input type="hidden" name="char" value="90000002">)"));
  // The count covers the three tab() calls above, so another render placed before this line would
  // change it.
  EXPECT_EQ(esi_.count("GET", "/characters/90000001/standings"), 3u);  // once a view

  // With the entry erased the lookup fails, and its message takes the place of the four cells
  // after the name.
  facts_.erase(CY);
  EXPECT_TRUE(contains(tab({}), R"(<tr><td>Cy</td><td colspan="4">That pilot is not logged in on this machine.</td></tr>)"));
}

TEST_F(Level4AgentsTest, AnOfflinePilotIsMeasuredFromAHomeStationWithoutAgents) {
  pilots({{AVA, "Ava"}});
  standings(AVA, NAVY_5_5);
  facts_[AVA] = pilot_at(false, JITA, HEK_STATION);  // where it was last seen counts only online
  esi_.on("GET", "/universe/stations/" + std::to_string(HEK_STATION),
          testing::json_answer(station_record(HEK_STATION, "Hek VIII - Moon 12 - Boundless Creation Factory", HEK, 1000057)));

  // The origin is the system_id of the station record registered above. In the fixture's map two
  // jumps from Hek reach Jita, but not the agents one jump beyond it.
  std::string html = tab({{"jumps", "2"}});
  EXPECT_TRUE(contains(html, R"(<span class="muted">Hek (0.5), measured from their home station</span>)")) << html;
  EXPECT_EQ(agents_of(html, AVA), (std::vector<std::string>{"Aika Kuromaru"}));
}

TEST_F(Level4AgentsTest, StandingWithAPirateCorporationTakesCriminalConnections) {
  pilots({{AVA, "Ava"}});
  standings(AVA, fmt::format(R"([{{"from_id":{},"from_type":"npc_corp","standing":4.0}}])", GURISTAS_PRODUCTION));
  // If Connections counted here, 4.0 would rise to 5.2 and the roster would say Yes. The expected
  // No and the advice to train Criminal Connections show that it doesn't.
  facts_[AVA] = pilot_at(true, JITA, 0, 5);  // Connections, which pirates don't heed
  std::string html = tab({});
  EXPECT_TRUE(contains(html, R"(<tr><td>Ava</td><td class="">No</td>)"
                             "<td>Guristas Production 4.0</td>"
                             "<td>Criminal Connections 5 reaches 5.0 with Guristas Production</td>")) << html;
}

TEST_F(Level4AgentsTest, OffersTheFiltersWithSecurityFirstAndAll) {
  pilots({});
  // Neither value is an offered choice, so both selects fall back to their defaults, High and
  // Security.
  std::string html = tab({{"security", "LOW"}, {"division", "Bounty Hunting"}});
  EXPECT_TRUE(contains(html, R"(<option value="high" selected>High</option><option value="low">Low</option>)"
                             R"(<option value="all">All</option>)"));
  EXPECT_TRUE(contains(html, R"(<option value="Distribution">Distribution</option><option value="Security" selected>)"
                             R"(Security</option><option value="all">All</option>)"));
  // With no pilots there is nobody to preselect, and the form carries 0.
  EXPECT_TRUE(contains(html, R"(<input type="hidden" name="char" value="0">)"));
  EXPECT_TRUE(contains(html, "<tbody></tbody></table><p>No pilot can take a level-4 agent yet. The roster above shows "
                             "how close each one is.</p>"));
  EXPECT_FALSE(contains(html, "The star map has no agents yet."));
  EXPECT_TRUE(contains(tab({{"division", "all"}}), R"(<option value="all" selected>All</option></select>)"));

  // Without the star map the tab still draws its filters, but the division list shrinks to
  // Security and All, as the other divisions come from the map.
  std::filesystem::remove(core::universe_db_path());
  html = tab({});
  EXPECT_TRUE(contains(html, R"(<div class="scroll"><p class="muted small">The star map has no agents yet. The status )"
                             "bar shows the download. Reload this page when it says SDE ready.</p>"));
  // The ~ delimiter is needed because the text itself holds a closing parenthesis followed by a
  // quote, which would end a plain raw string.
  EXPECT_TRUE(contains(html, R"~(<select name="division" onchange="this.form.submit()"><option value="Security" )~"
                             R"(selected>Security</option><option value="all">All</option></select>)"));
}

TEST_F(Level4AgentsTest, AnUnreadableCharacterFileIsTheWholeTab) {
  std::ofstream(home_.data() / "characters.json") << "{ not json";
  EXPECT_EQ(tab({}), "<p>Couldn't open the character file.</p>");
}

}  // namespace
}  // namespace brelvix::app
