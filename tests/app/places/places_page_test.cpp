/*
 * Checks the places page as rendered HTML: the trade hubs, the pilots' homes and jump clones from
 * ESI, the saved places, and the route notes beside them. Tests first set up pilots, ESI answers,
 * saved places, recorded ganks and the tracker's presence, then render, since the page is built
 * from what is there at that moment. The headings and group_rows helpers cut the page into groups,
 * so order and membership are compared without matching the whole markup.
 */
#include "app/places/places_page.hpp"

#include <nlohmann/json.hpp>

#include "app/places/fly_as.hpp"
#include "core/app_db.hpp"
#include "core/sde/universe_db.hpp"
#include "core/settings.hpp"
#include "places_fixture.hpp"
#include "support/fixture_universe.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;
using namespace testing::fixture;

// ESI gives the first structure a name and refuses the second with 403, so one clone can be listed
// by name and the other can't.
constexpr int64_t STRUCTURE = 1035466617946;
constexpr int64_t LOCKED_STRUCTURE = 1035466617947;

class PlacesPage : public PlacesTest {
 protected:
  void SetUp() override {
    auto installed = testing::install_fixture_universe(core::universe_db_path());
    ASSERT_TRUE(installed) << installed.error();
    // The reply is the same whatever ids are asked for. The second name holds angle brackets and
    // an ampersand to show that station names are escaped on the page.
    esi_.on("POST", "/universe/names", testing::json_answer(R"([
      {"category":"station","id":60003760,"name":"Jita IV - Moon 4 - Caldari Navy Assembly Plant"},
      {"category":"station","id":60001804,"name":"Kisogo I - <Guild> & Co"}])"));
  }

  static std::vector<std::string> headings(const std::string& html) {
    std::vector<std::string> found;
    for (size_t at = html.find("<h3>"); at != std::string::npos; at = html.find("<h3>", at + 1)) {
      // The 4 is the length of the opening tag: with that tag at 0 and the closing one at 8, the
      // heading is the 8 - 0 - 4 = 4 characters in between, as for Home.
      found.push_back(html.substr(at + 4, html.find("</h3>", at) - at - 4));
    }
    return found;
  }

  // The rows of one group, as their first cells.
  static std::vector<std::string> group_rows(const std::string& html, const std::string& group) {
    std::vector<std::string> rows;
    size_t at = html.find("<h3>" + group + "</h3>");
    if (at == std::string::npos) return rows;
    // The first table end after the heading is the limit, which keeps the next group's rows out.
    // When no further row is found the position is npos, the largest value, so it is not below the
    // limit and the loop stops as well.
    size_t end = html.find("</table>", at);
    for (size_t row = html.find("<tr><td>", at); row < end; row = html.find("<tr><td>", row + 1)) {
      rows.push_back(html.substr(row + 8, html.find("</td>", row) - row - 8));
    }
    return rows;
  }

  // Writes the kill straight into the app's database, dated two hours before the fixture's clock,
  // which stands at 12:00 UTC on the same day. The insert names no columns, so its values must
  // keep to the table's column order. A failed open ends only this helper, not the test that
  // called it.
  void gank_in(int64_t system, int64_t killmail) {
    auto db = core::open_app_db(core::app_db_path());
    ASSERT_TRUE(db) << db.error();
    SQLite::Statement insert(*db, "INSERT INTO gank_kills VALUES (?1, '2026-08-18T10:00:00Z', ?2, 1, '[]')");
    insert.bind(1, killmail);
    insert.bind(2, system);
    insert.exec();
  }
};

TEST_F(PlacesPage, NoPilotsShowTheHubsTheFormsAndOneChoice) {
  std::string html = render_places_page();
  EXPECT_TRUE(html.starts_with(R"(<section class="panel"><header><h2>Places</h2></header><div class="scroll"><form method="post" action="/routes/fly-as" class="inline"><label>Fly as <select name="who"><option value="0" selected>The pilot you're flying (online, else main)</option></select></label>)"))
      << html;
  // Home, jump clones and saved groups get no heading when they have nothing to list.
  EXPECT_EQ(headings(html), (std::vector<std::string>{"Trade hubs"}));
  EXPECT_EQ(group_rows(html, "Trade hubs"),
            (std::vector<std::string>{"Jita IV - Moon 4 - Caldari Navy Assembly Plant", "Amarr VIII (Oris) - Emperor Family Academy",
                                      "Dodixie IX - Moon 20 - Federation Navy Assembly Plant",
                                      "Rens VI - Moon 8 - Brutor Tribe Treasury", "Hek VIII - Moon 12 - Boundless Creation Factory"}));
  EXPECT_TRUE(contains(html, "Route heat appears once a pilot is online in the tracker.</p>"));
  // The empty middle cell is where a route note would stand, and the forms carry 0, the automatic
  // choice, as the pilot.
  EXPECT_TRUE(contains(html, R"(<tr><td>Jita IV - Moon 4 - Caldari Navy Assembly Plant</td><td class="muted small"></td><td class="acts"><form method="post" action="/bookmarks/go" class="inline"><input type="hidden" name="location_id" value="60003760"><input type="hidden" name="mode" value="destination"><input type="hidden" name="who" value="0"><button class="btn sm">Set destination</button></form> <form method="post" action="/bookmarks/go" class="inline"><input type="hidden" name="location_id" value="60003760"><input type="hidden" name="mode" value="waypoint"><input type="hidden" name="who" value="0"><button class="btn sm">Add waypoint</button></form></td></tr>)"));
  EXPECT_TRUE(contains(html, R"(<input name="system_id" placeholder="System id" required>)"));
}

TEST_F(PlacesPage, HomesClonesAndSavedPlacesInTheirGroups) {
  core::Character expired = pilot(BO, "Bo");
  expired.needs_relogin = true;
  sign_in({pilot(AVA, "Ava", true), expired});
  // Of the six clones only two give rows: the first is at the home station, the two at Kisogo make
  // one row, the refused structure has no name, and the last entry has no location.
  esi_.on("GET", pilot_path(AVA, "/clones"), testing::json_answer(json{
      {"home_location", {{"location_id", JITA_STATION}, {"location_type", "station"}}},
      {"jump_clones", {{{"location_id", JITA_STATION}}, {{"location_id", KISOGO_STATION}}, {{"location_id", KISOGO_STATION}},
                       {{"location_id", STRUCTURE}}, {{"location_id", LOCKED_STRUCTURE}}, {{"name", "no place"}}}}}.dump()));
  esi_.on("GET", "/universe/structures/" + std::to_string(STRUCTURE) + "/",
          testing::json_answer(R"({"name":"Perimeter - Tranquility Trading Tower","solar_system_id":30000144})"));
  esi_.on("GET", "/universe/structures/" + std::to_string(LOCKED_STRUCTURE) + "/", testing::json_answer(R"({"error":"Forbidden"})", 403));
  // Alpha's location id is stored as text and is still read, and the place called mine, which has
  // no group, goes under My bookmarks.
  ASSERT_TRUE(core::pref_put("bookmarks", json::parse(R"([
      {"name":"Zeta spot","location_id":60003760,"system_id":30000142,"group":"zeta"},
      {"name":"Alpha spot","location_id":"60008494","system_id":30002187,"group":"Alpha"},
      {"name":"beta spot","location_id":60011866,"system_id":30002659,"group":"beta"},
      {"name":"mine","location_id":60004588,"system_id":30002510},
      {"location_id":1,"system_id":2},
      {"name":"letters","location_id":"6000x","system_id":2}])")));
  // Stored before the render, so that the select and the hidden fields of the forms carry Bo.
  ASSERT_TRUE(handle_routes_fly_as(BO));

  std::string html = render_places_page();
  // Saved groups follow the fixed ones and are sorted without regard to case: by bytes, My
  // bookmarks would come before beta.
  EXPECT_EQ(headings(html), (std::vector<std::string>{"Trade hubs", "Home", "Jump clones", "Alpha", "beta", "My bookmarks", "zeta"}));
  EXPECT_EQ(group_rows(html, "Home"),
            (std::vector<std::string>{R"(Jita IV - Moon 4 - Caldari Navy Assembly Plant <span class="muted small">Ava</span>)"}));
  EXPECT_EQ(group_rows(html, "Jump clones"),
            (std::vector<std::string>{R"(Kisogo I - &lt;Guild&gt; &amp; Co <span class="muted small">Ava</span>)",
                                      R"(Perimeter - Tranquility Trading Tower <span class="muted small">Ava</span>)"}));
  // A saved hub station is in both groups; only the saved one can be removed.
  EXPECT_EQ(group_rows(html, "zeta"), (std::vector<std::string>{"Zeta spot"}));
  size_t zeta = html.find("<h3>zeta</h3>");
  EXPECT_TRUE(contains(html.substr(zeta), R"(<form method="post" action="/bookmarks/delete" class="inline"><input type="hidden" name="location_id" value="60003760"><button class="btn sm">Remove</button></form></td></tr>)"));
  EXPECT_FALSE(contains(html.substr(0, html.find("<h3>Home</h3>")), "/bookmarks/delete"));
  // Bo needs a new login: his places say so without asking ESI, and he can be picked, and is.
  EXPECT_TRUE(contains(
      html, R"(<p class="bad">Couldn&#39;t read Bo&#39;s clones: Bo&#39;s login has expired or was revoked. Run `brelvix login`.</p>)"))
      << html;
  EXPECT_TRUE(contains(html, R"(<option value="90000002" selected>Bo</option>)"));
  EXPECT_TRUE(contains(html, R"(<input type="hidden" name="who" value="90000002">)"));
  EXPECT_EQ(esi_.count("GET", pilot_path(BO, "/clones")), 0u);
}

TEST_F(PlacesPage, TheRouteNoteCountsJumpsAndGanksFromTheFlownPilot) {
  sign_in({pilot(AVA, "Ava", true)});
  // The clones fail in this test, yet the notes must appear, since they come from the tracker's
  // system and the recorded ganks.
  esi_.on("GET", pilot_path(AVA, "/clones"), testing::json_answer(R"({"error":"down"})", 503));
  ASSERT_TRUE(core::pref_put("bookmarks", json::parse(R"([
      {"name":"Niarja","location_id":30003504,"system_id":30003504},
      {"name":"Next door","location_id":30000144,"system_id":30000144},
      {"name":"A hole","location_id":31000007,"system_id":31000007}])")));
  // The two Jita kills count for the routes that start there, even the one of 0 jumps. The Uedama
  // kill is in none of the expected counts, as it isn't on these routes.
  gank_in(JITA, 1);
  gank_in(JITA, 2);
  gank_in(UEDAMA, 3);
  set_presence(AVA, true, JITA);
  std::string html = render_places_page();
  EXPECT_TRUE(contains(html, R"(<tr><td>Jita IV - Moon 4 - Caldari Navy Assembly Plant</td><td class="muted small">good · 0 jumps · 2 ganks</td>)"))
      << html;
  EXPECT_TRUE(contains(html, R"(<tr><td>Niarja</td><td class="muted small">good · 2 jumps · 2 ganks</td>)")) << html;
  EXPECT_TRUE(contains(html, R"(<tr><td>Next door</td><td class="muted small">good · 1 jump · 2 ganks</td>)")) << html;
  EXPECT_TRUE(contains(html, R"(<tr><td>A hole</td><td class="muted small">no gate route</td>)"));
  EXPECT_TRUE(contains(html, "Heat is from the online pilot's system, using ganks this app has recorded.</p>"));
}

// While ESI is down the page says so where each pilot's home and clones would be, and, with no
// pilot's system known to the tracker, where the jumps and safety would be.
TEST_F(PlacesPage, WhileEsiIsDownThePilotsPlacesAndTheRouteNotesSaySo) {
  sign_in({pilot(AVA, "Ava", true), pilot(BO, "Bo")});
  // Only Ava's clones have an answer registered. After its 503 the wait holds for Bo too, so his
  // line carries the same text without a request.
  esi_.on("GET", pilot_path(AVA, "/clones"),
          testing::json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503));
  std::string html = render_places_page();
  const std::string down =
      "ESI can&#39;t be reached right now and will be asked again in 30 s (HTTP 503: The datasource tranquility is "
      "temporarily unavailable).";
  EXPECT_TRUE(contains(html, "<p class=\"bad\">Jumps and safety need your pilot&#39;s system: " + down + "</p><h3>Trade hubs</h3>"))
      << html;
  EXPECT_TRUE(contains(html, "</table><p class=\"bad\">Couldn&#39;t read Ava&#39;s clones: " + down +
                                 "</p><p class=\"bad\">Couldn&#39;t read Bo&#39;s clones: " + down + "</p>"));
  // Home and Jump clones get no heading over missing data; the error lines take their place.
  EXPECT_EQ(headings(html), (std::vector<std::string>{"Trade hubs"}));
  EXPECT_EQ(esi_.count("GET", pilot_path(BO, "/clones")), 0u) << "nothing is sent while ESI is down";

  // Once the tracker knows a system the notes are back; the clones still say why they're missing.
  set_presence(AVA, true, JITA);
  html = render_places_page();
  EXPECT_FALSE(contains(html, "Jumps and safety need"));
  EXPECT_TRUE(contains(html, "Couldn&#39;t read Ava&#39;s clones"));
}

TEST_F(PlacesPage, TheFlyAsChoiceReadsOnlyWholeNumbers) {
  sign_in({pilot(AVA, "Ava", true)});
  // Text isn't turned into a number here, though a saved place's location id may be text. These
  // three values fall back to 0, the automatic choice.
  for (const char* stored : {R"("123")", "12.5", "null"}) {
    ASSERT_TRUE(core::pref_put(ROUTES_FLY_AS_KEY, json::parse(stored)));
    EXPECT_EQ(routes_fly_as(), 0) << stored;
  }
  std::string html = render_places_page();
  EXPECT_TRUE(contains(html, R"(<option value="0" selected>)"));
  EXPECT_TRUE(contains(html, R"(<option value="90000001">Ava</option>)"));
  EXPECT_EQ(*handle_routes_fly_as(0), "Routes use the pilot you are flying (online, main first), else your main.");
  EXPECT_EQ(*handle_routes_fly_as(AVA), "Routes use the pilot you picked.");
  EXPECT_EQ(routes_fly_as(), AVA);
}

}  // namespace
}  // namespace brelvix::app
