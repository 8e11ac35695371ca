// The My ships tab and the kept list of own ships against the fake ESI: each pilot's assembled
// ships with their names, places and figures, each pilot's failure in its own row, and no count
// or kept list for what ESI being down left unread.
#include "app/fitting/my_ships_tab.hpp"

#include "app/fitting/own_ships.hpp"
#include <fmt/format.h>

#include "base/format.hpp"
#include "fitting_fixture.hpp"
#include "support/text_checks.hpp"

namespace brelvix::app::testing {
namespace {

using nlohmann::json;

// A third pilot beside the fixture's Ava (90000001) and Bo (90000002).
constexpr int64_t CY = 90000003;
// An item id, not a type id. Tests that need more ships count up from it.
constexpr int64_t SHIP = 1000000001;

// One entry of ESI's asset list. A ship's location is its station, a module's location is the item
// id of the ship it sits in, and the flag names the slot. An entry that isn't assembled is a
// packaged ship, which the tab leaves out.
json asset(int64_t item, int64_t type, int64_t location, const char* flag, bool assembled = true, int quantity = 1) {
  return {{"item_id", item},          {"type_id", type},         {"location_id", location}, {"location_flag", flag},
          {"location_type", "item"}, {"is_singleton", assembled}, {"quantity", quantity}};
}

class MyShipsTest : public FittingTest {
 protected:
  MyShipsTest() {
    // Answers only for the station and the system the tests use. Other ids in the request get no
    // entry, so a wrong id shows up as a missing place name in the page.
    fake_.on_request("POST", "/universe/names", [](const brelvix::testing::ReceivedRequest& request) {
      json names = json::array();
      for (const json& id : json::parse(request.body)) {
        if (id == fx::JITA_STATION) names.push_back({{"id", id}, {"name", "Jita IV - Moon 4"}, {"category", "station"}});
        if (id == fx::JITA) names.push_back({{"id", id}, {"name", "Jita"}, {"category", "solar_system"}});
      }
      return json_answer(names.dump());
    });
  }
  void assets_of(int64_t pilot, json list) {
    // The whole list is a single page.
    fake_.on_pages("GET", fmt::format("/characters/{}/assets", pilot), {list.dump()});
  }
  void names_of(int64_t pilot, json names) {
    // The answer is the same whatever ids are asked for, so a test sets just the names it wants to
    // see.
    fake_.on("POST", fmt::format("/characters/{}/assets/names", pilot), json_answer(names.dump()));
  }
  static bool has(const std::string& html, std::string_view part) { return html.find(part) != std::string::npos; }
};

TEST_F(MyShipsTest, EveryPilotsShipsWithTheirOwnSkillsAndEachFailureInItsRow) {
  core::Character cy = brelvix::testing::signed_in_pilot(CY, "Cy", brelvix::testing::all_sso_scopes());
  // Cy is marked as having to sign in again, and no assets are set for this pilot: the fake's 404
  // is the failure his row must show.
  cy.needs_relogin = true;
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes()),
              brelvix::testing::signed_in_pilot(BO, "Bo", brelvix::testing::all_sso_scopes()), cy});
  // Two modules sit in the assembled Rifter. The second Rifter, item 13, is packaged and must not
  // be listed or counted.
  assets_of(AVA, json::array({asset(SHIP, fx::RIFTER, fx::JITA_STATION, "Hangar"),
                              asset(11, fx::AUTOCANNON, SHIP, "HiSlot0"), asset(12, fx::DAMAGE_CONTROL, SHIP, "LoSlot0"),
                              asset(13, fx::RIFTER, fx::JITA_STATION, "Hangar", false)}));
  // The angle brackets check that a name chosen by a player is escaped, both in the cell and in
  // the hidden form field.
  names_of(AVA, json::array({{{"item_id", SHIP}, {"name", "Tackle <1>"}}}));
  // Minmatar Frigate is Ava's only skill, so the fit has one skill missing.
  skills_of(AVA, json::array({{{"skill_id", fx::MINMATAR_FRIGATE}, {"trained_skill_level", 1}}}));
  assets_of(BO, json::array({asset(SHIP + 1, fx::RIFTER, fx::JITA_STATION, "Hangar")}));
  names_of(BO, json::array());
  // Bo's assets can be read but his skills can't. Without skills there are no figures, so his row
  // holds the error in place of the ship.
  fake_.on("GET", "/characters/90000002/skills", FakeResponse{.status = 403, .body = R"({"error":"no"})"});

  std::string html = render_my_ships_tab();
  // The words about the pilots whose assets were read come in only when some weren't. When all
  // were read, the count is followed by a comma at once, as the next test has it.
  EXPECT_TRUE(has(html, R"(<span class="sub">1 assembled ships of the pilots whose assets were read, each computed with its own pilot's skills</span>)"))
      << "Cy's assets weren't read: " << html;
  EXPECT_TRUE(has(html, R"(<tr class="group"><td colspan="10"><b>Ava</b></td></tr><tr><td>Rifter<div class="muted small">Tackle &lt;1&gt;</div></td><td>Jita IV - Moon 4</td><td class="num">2</td><td>)"))
      << html;
  EXPECT_TRUE(has(html, R"(<td class="bad">1 missing</td><td class="acts"><form method="post" action="/fittings/calc" class="inline"><input type="hidden" name="eft" value="[Rifter, Tackle &lt;1&gt;])"))
      << "the autocannon's skill is missing";
  // The link hands the lab the hull type, the ship's item id and the pilot, so it can open this
  // very ship with its owner's skills.
  EXPECT_TRUE(has(html, R"(<a class="btn sm" href="/fittings?hull=587&start=ship:1000000001&pilot=90000001">Open in Lab</a>)"));
  EXPECT_TRUE(has(html, R"(<tr class="group"><td colspan="10"><b>Bo</b></td></tr><tr><td colspan="10" class="bad">Couldn&#39;t read Bo&#39;s skills: ESI 403)"))
      << html;
  EXPECT_TRUE(has(html, R"(<tr class="group"><td colspan="10"><b>Cy</b></td></tr><tr><td colspan="10" class="bad">Couldn&#39;t read assets: ESI 404)"))
      << "a pilot who must sign in again is still shown";
}

// ESI's assets leave out the ship a pilot flies in space but list its fitting under the ship's
// item id; a docked ship is among the assets.
TEST_F(MyShipsTest, TheShipFlownInSpaceIsListedWithItsFitInTheSystemOfTheLocation) {
  constexpr int64_t IN_SPACE = 1000000009;
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes()),
              brelvix::testing::signed_in_pilot(BO, "Bo", brelvix::testing::all_sso_scopes())});
  // Both modules point to a ship that has no entry of its own in the list. The ship's type must
  // come from the ship endpoint and its place from the location endpoint.
  assets_of(AVA, json::array({asset(11, fx::AUTOCANNON, IN_SPACE, "HiSlot0"), asset(12, fx::DAMAGE_CONTROL, IN_SPACE, "LoSlot0")}));
  fake_.on("GET", "/characters/90000001/ship",
           json_answer(json{{"ship_item_id", IN_SPACE}, {"ship_type_id", fx::RIFTER}, {"ship_name", "Away"}}.dump()));
  fake_.on("GET", "/characters/90000001/location", json_answer(json{{"solar_system_id", fx::JITA}}.dump()));
  names_of(AVA, json::array({{{"item_id", IN_SPACE}, {"name", "Away"}}}));
  skills_of(AVA, json::array());
  assets_of(BO, json::array({asset(SHIP + 1, fx::RIFTER, fx::JITA_STATION, "Hangar")}));
  // Bo's current ship is the one already among his assets. It must not be added a second time, and
  // his location needn't be asked for.
  fake_.on("GET", "/characters/90000002/ship",
           json_answer(json{{"ship_item_id", SHIP + 1}, {"ship_type_id", fx::RIFTER}, {"ship_name", "Home"}}.dump()));
  names_of(BO, json::array());
  skills_of(BO, json::array());

  std::string html = render_my_ships_tab();
  EXPECT_TRUE(has(html, R"(<span class="sub">2 assembled ships,)")) << html;
  // In space the place is the solar system, Jita; Bo's docked ship below shows its station.
  EXPECT_TRUE(has(html, R"(<tr class="group"><td colspan="10"><b>Ava</b></td></tr><tr><td>Rifter<div class="muted small">Away</div></td><td>Jita</td><td class="num">2</td><td>)"))
      << html;
  EXPECT_TRUE(has(html, R"(<tr class="group"><td colspan="10"><b>Bo</b></td></tr><tr><td>Rifter<div class="muted small"></div></td><td>Jita IV - Moon 4</td><td class="num">none</td>)"))
      << html;
  EXPECT_EQ(brelvix::testing::occurrences(html, "<td>Rifter<div"), 2u) << "the docked ship is listed once";
  EXPECT_EQ(fake_.count("GET", "/characters/90000002/location"), 0u);
  // The tab shows every assembled ship, but this list keeps only those with a module fitted, so
  // Bo's bare Rifter is not in it.
  std::vector<OwnShip> lab = list_own_ships().ships;
  ASSERT_EQ(lab.size(), 1u) << "the lab's starting setups hold the fitted one";
  EXPECT_EQ(lab[0].item_id, IN_SPACE);
}

TEST_F(MyShipsTest, WithoutPilotsOrShipsTheTabSaysSo) {
  EXPECT_TRUE(has(render_my_ships_tab(), R"(<span class="sub">0 assembled ships,)"));
  EXPECT_TRUE(has(render_my_ships_tab(), R"(<td colspan="10" class="muted">Add a character on EVE access first.</td>)"));
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes())});
  // The pilot's one ship is packaged, so she counts as having no assembled ships.
  assets_of(AVA, json::array({asset(13, fx::RIFTER, fx::JITA_STATION, "Hangar", false)}));
  EXPECT_TRUE(has(render_my_ships_tab(), R"(<td colspan="10" class="muted">No assembled ships.</td>)"));
  // Skills are asked for only when there is a ship to compute.
  EXPECT_TRUE(fake_.requests("GET", "/characters/90000001/skills").empty());
}

TEST_F(MyShipsTest, WhileEsiIsDownNoCountStandsForShipsNotReadAndNothingIsKept) {
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes()),
              brelvix::testing::signed_in_pilot(BO, "Bo", brelvix::testing::all_sso_scopes())});
  // Only Ava's assets meet the 503. That marks ESI as down for everyone, so Bo's row gets the same
  // sentence without a request of his own.
  fake_.on("GET", "/characters/90000001/assets",
           json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503));
  const std::string down =
      "ESI can't be reached right now and will be asked again in 30 s (HTTP 503: The datasource tranquility is "
      "temporarily unavailable).";
  std::string html = render_my_ships_tab();
  // No number at all: a 0 would claim that the pilots have no ships.
  EXPECT_TRUE(has(html, R"(<span class="sub">assembled ships, each computed with its own pilot's skills</span>)")) << html;
  EXPECT_EQ(brelvix::testing::occurrences(html, R"(<td colspan="10" class="bad">Couldn&#39;t read assets: )" +
                                                    base::escape_html(down) + "</td>"),
            2u)
      << html;
  EXPECT_EQ(fake_.count("GET", "/characters/90000002/assets"), 0u) << "nothing is sent while ESI is down";
  OwnShips lab = list_own_ships();
  EXPECT_TRUE(lab.ships.empty());
  // Here the sentences are plain text, with the apostrophes unescaped, unlike in the page above.
  EXPECT_EQ(lab.unread, (std::vector<std::string>{"Couldn't read Ava's ships: " + down, "Couldn't read Bo's ships: " + down}));

  for (int64_t pilot : {AVA, BO}) {
    // Adding the pilot's id gives each pilot a different ship, 1090000002 for Ava and 1090000003
    // for Bo. The module is needed because list_own_ships() leaves out a ship without one.
    assets_of(pilot, json::array({asset(SHIP + pilot, fx::RIFTER, fx::JITA_STATION, "Hangar"),
                                  asset(pilot, fx::DAMAGE_CONTROL, SHIP + pilot, "LoSlot0")}));
    names_of(pilot, json::array());
    skills_of(pilot, json::array());
  }
  clock_.advance(std::chrono::seconds(31));
  EXPECT_TRUE(has(render_my_ships_tab(), R"(<span class="sub">2 assembled ships, each computed with its own pilot's skills</span>)"));
  // Only 31 s have passed. Had the empty list been kept, its ten minutes would still be running
  // and it would be served again here.
  lab = list_own_ships();
  EXPECT_EQ(lab.ships.size(), 2u) << "the list that met ESI down wasn't kept";
  EXPECT_TRUE(lab.unread.empty());
}

// A failed names request loses only the names: the ship is still listed and no pilot counts as
// unread. Keeping such a list would hide the names for ten minutes, so the next call has to ask
// again.
TEST_F(MyShipsTest, AListWhoseNamesMetEsiDownIsntKept) {
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes())});
  assets_of(AVA, json::array({asset(SHIP, fx::RIFTER, fx::JITA_STATION, "Hangar"), asset(11, fx::AUTOCANNON, SHIP, "HiSlot0")}));
  fake_.on("POST", "/characters/90000001/assets/names",
           json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503));
  OwnShips first = list_own_ships();
  ASSERT_EQ(first.ships.size(), 1u);
  EXPECT_EQ(first.ships[0].ship_name, "");
  EXPECT_TRUE(first.unread.empty()) << "the ships were read";

  names_of(AVA, json::array({{{"item_id", SHIP}, {"name", "Tackle"}}}));
  // Past the 30 s during which ESI isn't asked, but far short of the ten minutes a good list is
  // kept.
  clock_.advance(std::chrono::seconds(31));
  OwnShips again = list_own_ships();
  ASSERT_EQ(again.ships.size(), 1u);
  EXPECT_EQ(again.ships[0].ship_name, "Tackle");
}

TEST_F(MyShipsTest, OwnShipsAreKeptTenMinutesAndNamedThousandAtATime) {
  core::Character cy = brelvix::testing::signed_in_pilot(CY, "Cy", brelvix::testing::all_sso_scopes());
  cy.needs_relogin = true;
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes()), cy});
  json assets = json::array();
  // Of 1500 assembled Rifters just one has a fitted module. The others are there to make the names
  // request go over its limit of 1000 ids.
  for (int64_t n = 0; n < 1500; ++n) assets.push_back(asset(SHIP + n, fx::RIFTER, fx::JITA_STATION, "Hangar"));
  assets.push_back(asset(5, fx::AUTOCANNON, SHIP, "HiSlot0"));
  assets.push_back(asset(6, fx::AUTOCANNON, SHIP + 1, "DroneBay"));  // no module
  assets_of(AVA, assets);
  // ESI gives "None" for a ship its pilot never named, and this must become an empty name.
  names_of(AVA, json::array({{{"item_id", SHIP}, {"name", "None"}}}));
  auto ships = list_own_ships().ships;
  // The second ship holds an autocannon, but in the drone bay, so it counts as bare like the
  // remaining ones.
  ASSERT_EQ(ships.size(), 1u);
  EXPECT_EQ(ships[0].pilot_name, "Ava");
  EXPECT_EQ(ships[0].ship_name, "");
  EXPECT_TRUE(ships[0].eft.starts_with("[Rifter, ]")) << ships[0].eft;
  EXPECT_TRUE(fake_.requests("GET", "/characters/90000003/assets").empty()) << "no call for a pilot to sign in again";
  // Names are asked for all 1500 assembled ships, bare ones included: 1000 ids in the first
  // request and 500 in the second.
  auto names = fake_.requests("POST", "/characters/90000001/assets/names");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(json::parse(names[0].body).size(), 1000u);
  EXPECT_EQ(json::parse(names[1].body).size(), 500u);

  fake_.clear_requests();
  // One second short of ten minutes, the kept list is given back without any request.
  clock_.advance(std::chrono::seconds(599));
  EXPECT_EQ(list_own_ships().ships, ships);
  EXPECT_TRUE(fake_.requests().empty());
  // At exactly 600 s the list is too old and the assets are read again.
  clock_.advance(std::chrono::seconds(1));
  list_own_ships();
  EXPECT_EQ(fake_.count("GET", "/characters/90000001/assets"), 1u);
}

}  // namespace
}  // namespace brelvix::app::testing
