// The Lab tab against the fixture universe (a Rifter, Republic Fleet and Federation Navy module
// versions, both factions' Synchronizers in two sizes, fitting implants and modules): the form
// with its remembered choices and starting setups, and the comparison table under it; what ESI
// being down leaves unread is said in place of another start.
#include "app/fitting/lab_tab.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/fitting/dogma_load.hpp"
#include "app/fitting/lab_comparison.hpp"
#include "base/format.hpp"
#include "core/settings.hpp"
#include "fitting_fixture.hpp"

namespace brelvix::app::testing {
namespace {

using nlohmann::json;

bool has(const std::string& html, std::string_view part) { return html.find(part) != std::string::npos; }
// Counts matches by restarting the search one character after the last hit, so overlapping matches
// would count as well.
size_t count(const std::string& html, std::string_view part) {
  size_t n = 0;
  for (size_t at = html.find(part); at != std::string::npos; at = html.find(part, at + 1)) ++n;
  return n;
}

class LabTabTest : public FittingTest {
 protected:
  // Loads the fixture's universe and hands out a reference into tables_, which keeps the tables
  // alive after the local result is gone.
  const domain::DogmaTables& tables() {
    auto loaded = dogma_tables(core::universe_db_path());
    EXPECT_TRUE(loaded);
    tables_ = *loaded;
    return *tables_;
  }
  // Takes the setups by value, so the const lists in the case tables can be passed and each render
  // works on a list of its own.
  std::expected<std::string, std::string> lab(const domain::LabForm& form, std::vector<LabSetup> setups) {
    return render_fitting_lab(tables(), form, setups);
  }
  // The values in order are the start, the pilot, the activity, the faction, the implants and the
  // hull. The defaults rate a Rifter with every skill at V, a guessed activity, all factions and
  // no implants.
  static domain::LabForm form(std::string start, std::string faction = "all") {
    return {std::move(start), "all5", "auto", std::move(faction), "none", fx::RIFTER};
  }
  // The key has to equal the form's start, since that is how the renderer finds the setup to
  // compare.
  static std::vector<LabSetup> pasted(std::string eft) { return {{"pasted", "The Fit tab's fit (Tackle)", eft}}; }
  DogmaTablesRef tables_;
};

TEST_F(LabTabTest, AFirstVisitOffersTheCatalogueAndThePopularStartsAndStoresNothing) {
  std::string html = render_lab_form({});
  // Picking another hull clears the start before the form is sent, so a start that belongs to the
  // old hull isn't asked for on the new one.
  EXPECT_TRUE(has(html, R"x(<select name="hull" onchange="this.form.start.value='';this.form.submit()"><option value="0" selected>Pick a hull</option><optgroup label="Assault Frigate"><option value="11371">Wolf</option></optgroup>)x"))
      << html;
  // Nobody is signed in, so there are no own ships to group and the catalogue comes first.
  EXPECT_FALSE(has(html, "Your ships"));
  EXPECT_TRUE(has(html, R"(<optgroup label="Frigate"><option value="587">Rifter</option>)"));
  EXPECT_TRUE(has(html,
                  R"x(<select name="start" onchange="this.form.submit()"><option value="pve:1" selected>Popular PvE fit #1 (zKillboard losses)</option><option value="pve:2">)x"));
  EXPECT_EQ(count(html, "(zKillboard losses)</option>"), 6u);
  EXPECT_TRUE(has(html, R"(<p class="muted">Pick a hull. The lab puts its setup on plain Tech II)"));
  EXPECT_TRUE(html.starts_with(
      R"(<section class="panel"><header><h2>Fitting lab</h2><span class="sub">plain Tech II vs Synchronizer sets</span></header><div class="scroll body"><form method="get" action="/fittings" class="lab-form"><label>Hull )"));
  EXPECT_TRUE(has(html, "</label>\n        <label>Start from "));
  EXPECT_TRUE(has(html, R"(<option value="Caldari Navy">Caldari Navy (all setups)</option>)"));
  // A visit without a hull in the query only reads the preference, so looking at the page leaves
  // no trace.
  EXPECT_TRUE(core::pref_get("fitting_lab").is_null());
}

TEST_F(LabTabTest, AQueryWithAHullRewritesThePreference) {
  ASSERT_TRUE(core::pref_put("fitting_lab", {{"hull", "602"}, {"pilot", "123"}, {"faction", "Domination"}}));
  struct Case {
    const char* hull;
    const char* stored;
  };
  // What the query's hull turns into: text that is no number becomes "0", an empty value keeps the
  // stored "602", "+587" loses its sign, and "-5" is stored as a number although no ship has it.
  for (Case c : {Case{"abc", "0"}, {"", "602"}, {"+587", "587"}, {"-5", "-5"}}) {
    // Stored afresh for each case, because the render rewrites the preference and the next case
    // would otherwise start from this one's result.
    ASSERT_TRUE(core::pref_put("fitting_lab", {{"hull", "602"}, {"pilot", "123"}, {"faction", "Domination"}}));
    std::string html = render_lab_form({{"hull", c.hull}, {"activity", "pvp"}});
    json stored = core::pref_get("fitting_lab");
    // The query wins where it has a field, as with the activity. Pilot and faction come from the
    // stored preference, and implants, found in neither, get their default. The old start isn't
    // carried along.
    EXPECT_EQ(stored, (json{{"hull", c.stored}, {"start", ""}, {"pilot", "123"}, {"activity", "pvp"},
                            {"faction", "Domination"}, {"implants", "none"}}))
        << c.hull;
  }
  // A hull no ship has: its popular start reads zKillboard's losses, of which it has none.
  std::string html = render_lab_form({{"hull", "-5"}});
  EXPECT_TRUE(has(html, R"(<p class="bad">zKillboard has no recent PvE losses for this hull. Pick another starting setup.</p>)"))
      << html;
}

TEST_F(LabTabTest, TheFitTabsFitIsOfferedForItsOwnHull) {
  // The hull's name is in mixed case to show that the header of the pasted fit is matched to the
  // ship without regard to case.
  ASSERT_TRUE(core::pref_put("fitting_last", {{"eft", "[rIFTER, Tackle]\nDamage Control I"}}));
  std::string html = render_lab_form({{"hull", "587"}});
  EXPECT_TRUE(has(html, R"(<option value="pasted" selected>The Fit tab&#39;s fit (Tackle)</option>)")) << html;
  EXPECT_TRUE(has(html, "<th>Plain (Tech II)</th>"));
  // The pasted fit is a Rifter, so on a Wolf it is not offered and the first popular PvE fit
  // becomes the start.
  html = render_lab_form({{"hull", "11371"}});
  EXPECT_FALSE(has(html, R"(value="pasted")"));
  EXPECT_TRUE(has(html, R"(<option value="pve:1" selected>)"));
  // A listing's popular fit #5 keeps its start.
  html = render_lab_form({{"hull", "11371"}, {"start", "pvp:5"}});
  EXPECT_TRUE(has(html, R"(<option value="pvp:5" selected>Popular PvP fit #5 (zKillboard losses)</option>)")) << html;
  // Rank 7 isn't kept the way rank 5 is; the start falls back to the first popular PvE fit.
  html = render_lab_form({{"hull", "11371"}, {"start", "pvp:7"}});
  EXPECT_TRUE(has(html, R"(<option value="pve:1" selected>)"));
}

TEST_F(LabTabTest, TheFitTabsHullIsFoundInAnyLetterCase) {
  // The Kelvin sign lower-cases to k, as the type names are keyed.
  ASSERT_TRUE(core::pref_put("fitting_last", {{"eft", "[HUL\xE2\x84\xAA, Strip]\nDamage Control I"}}));
  std::string html = render_lab_form({{"hull", std::to_string(fx::HULK)}});
  EXPECT_TRUE(has(html, R"(<option value="pasted" selected>The Fit tab&#39;s fit (Strip)</option>)")) << html;
}

TEST_F(LabTabTest, TheTableComparesPlainTechTwoWithEachFactionsSet) {
  // With the faction left at "all", every faction that has a Synchronizer for this hull gets its
  // own column beside the plain one.
  auto html = lab(form("pasted"), pasted(RIFTER_FIT));
  ASSERT_TRUE(html) << html.error();
  EXPECT_TRUE(has(*html, R"(<p class="small">Rifter from <b>The Fit tab&#39;s fit (Tackle)</b>, rated for <b>PvE (missions, ratting, sites)</b> with <b>All skills V</b>'s skills.</p>)"))
      << *html;
  EXPECT_TRUE(has(*html, R"(<table class="lab"><thead><tr><th></th><th>Plain (Tech II)</th>)"));
  EXPECT_TRUE(has(*html, R"(<th>Republic Fleet<br><span class="muted small">maxed + rig</span></th>)"));
  EXPECT_TRUE(has(*html, R"(<th>Federation Navy<br><span class="muted small">maxed + rig</span></th>)"));
  // The fit leaves a rig slot free, so the Synchronizer goes in without anything being taken out.
  EXPECT_TRUE(has(*html, R"(<tr><td class="muted">Rigs taken out</td><td class="num"></td><td class="num">none (a free rig slot)</td>)"));
  EXPECT_TRUE(has(*html, R"(<tr><td class="muted">Matching modules</td><td class="num"></td><td class="num">3</td>)"))
      << "the afterburner and both autocannons";
  EXPECT_TRUE(has(*html, "[Rifter, Lab Plain (Tech II) plain T2]\n\nDamage Control I\n\n1MN Afterburner II\n"));
  EXPECT_TRUE(has(*html, "[Rifter, Lab Republic Fleet maxed + Synchronizer]"));
  EXPECT_TRUE(has(*html, "Small Republic Fleet Synchronizer"));
  // A fit that mines nothing gets no mining row.
  EXPECT_FALSE(has(*html, "Mining</td>"));
  EXPECT_TRUE(has(*html, "Overall = the change in what matters for the activity: 35% DPS, 35% repairs"));

  // Naming one faction swaps the other factions' columns for a second one of the same faction:
  // identical modules without the rig, which shows what the rig alone adds.
  auto one = lab(form("pasted", "Federation Navy"), pasted(RIFTER_FIT));
  ASSERT_TRUE(one) << one.error();
  EXPECT_TRUE(has(*one, R"(<th>Federation Navy<br><span class="muted small">maxed + rig</span></th><th>Federation Navy<br><span class="muted small">same modules, no rig</span></th></tr>)"))
      << *one;
  EXPECT_FALSE(has(*one, "Republic Fleet"));
}

TEST_F(LabTabTest, TheAverageCostMarkNamesFuzzworkWhenItCouldntBeRead) {
  auto answered = lab(form("pasted"), pasted(RIFTER_FIT));
  ASSERT_TRUE(answered) << answered.error();
  EXPECT_TRUE(has(*answered, "(~ = CCP's average where nobody sells; +? = no price)")) << *answered;

  // Failed only after the first render, so the two pages differ in nothing but whether Fuzzwork
  // answered. The "~" mark stays the same; the legend has to give the other reason for it.
  fuzzwork_.fail_station(fx::JITA_STATION);
  auto failed = lab(form("pasted"), pasted(RIFTER_FIT));
  ASSERT_TRUE(failed) << failed.error();
  EXPECT_TRUE(has(*failed, "(~ = CCP's average, as Fuzzwork's prices couldn't be read; +? = no price)")) << *failed;
}

TEST_F(LabTabTest, AFittedSynchronizerIsTakenOutOfThePlainColumn) {
  // Adds a Synchronizer, which would spoil the baseline the sets are measured against, and a name
  // that is in no table.
  std::string eft = std::string(RIFTER_FIT) + "\n\nSmall Federation Navy Synchronizer\nNo Such Rig";
  auto html = lab(form("pasted"), pasted(eft));
  ASSERT_TRUE(html) << html.error();
  // An unknown module is no error: it is named in a warning ahead of the table, and the rest of
  // the fit is still compared.
  EXPECT_TRUE(html->starts_with(R"(<p class="warnc">)")) << *html;
  EXPECT_TRUE(has(*html, "No Such Rig"));
  size_t plain = html->find("[Rifter, Lab Plain (Tech II) plain T2]");
  ASSERT_NE(plain, std::string::npos);
  // Looks only from the plain fit's header to the end of its form, since the other columns'
  // exports do hold Synchronizers.
  EXPECT_FALSE(has(html->substr(plain, html->find("</form>", plain) - plain), "Synchronizer"));
}

TEST_F(LabTabTest, ErrorsSayWhatIsMissing) {
  struct Case {
    const char* name;
    domain::LabForm form;
    std::vector<LabSetup> setups;
    const char* want;
  };
  // Both keys are in the list on purpose. The setup is then found, and it is the rank after "pve:"
  // that is refused. With no fit text given, a popular start has to look its fit up by that rank.
  const std::vector<LabSetup> popular{{"pve:", "x", std::nullopt}, {"pve:-1", "x", std::nullopt}};
  const Case cases[] = {
      {"no such setup", form("pvp:1"), pasted(RIFTER_FIT), "Pick a starting setup."},
      {"no rank", form("pve:"), popular, "Unknown starting setup."},
      {"a negative rank", form("pve:-1"), popular, "Unknown starting setup."},
      {"a faction with no rig", form("pasted", "Domination"), pasted(RIFTER_FIT),
       "No Domination Synchronizer for this hull's rig size."},
      {"an unknown hull", form("pasted"), pasted("[Gila, x]"), "Unknown ship: Gila"},
  };
  for (const Case& c : cases) {
    auto html = lab(c.form, c.setups);
    ASSERT_FALSE(html) << c.name << ": " << *html;
    EXPECT_EQ(html.error(), c.want) << c.name;
  }

  // Works on a copy, so that the emptied module versions don't reach the tables the fixture holds.
  domain::DogmaTables copy = tables();
  copy.variants.clear();
  std::vector<LabSetup> setups = pasted(RIFTER_FIT);
  auto old = render_fitting_lab(copy, form("pasted"), setups);
  ASSERT_FALSE(old);
  EXPECT_TRUE(old.error().starts_with("The lab needs the newer static data (module versions)."));

  // Copied again, because the step above has emptied the versions, and that error would come
  // first.
  copy = tables();
  // Without the types of group 5140 the renderer finds nothing to compare. That is a page with a
  // message, not an error, so the result still has a value.
  std::erase_if(copy.type_groups, [](const auto& entry) { return entry.second.group_id == 5140; });
  // The unknown module shows that warnings about the fit are kept even when no table follows them.
  setups = pasted(std::string(RIFTER_FIT) + "\nNo Such Module");
  auto none = render_fitting_lab(copy, form("pasted"), setups);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->starts_with(R"(<p class="warnc">)"));
  EXPECT_TRUE(none->ends_with(
      R"(</p><p class="muted">This hull has no rig slots of a size a Synchronizer comes in, so there's nothing to compare.</p>)"))
      << *none;
}

TEST_F(LabTabTest, APopularStartPastTheLastFitSaysHowManyThereAre) {
  // Two Rifter fits lost to players, one to NPCs.
  auto fitted = [](int64_t type, int64_t flag) { return json{{"item_type_id", type}, {"flag", flag}}; };
  // Three different fits. The first two share the autocannon and differ by the afterburner, so
  // they count as two popular fits rather than one flown twice.
  const json fits[] = {json::array({fitted(fx::AUTOCANNON, 27)}),
                       json::array({fitted(fx::AUTOCANNON, 27), fitted(fx::AFTERBURNER, 19)}),
                       json::array({fitted(fx::DAMAGE_CONTROL, 11)})};
  json list = json::array();
  for (int64_t id = 1; id <= 3; ++id) {
    const std::string hash = fmt::format("{:040x}", id);
    // Loss 3 alone is marked as killed by NPCs, which leaves two fits for PvP and one for PvE.
    list.push_back({{"killmail_id", id}, {"zkb", {{"hash", hash}, {"npc", id == 3}, {"totalValue", 1e6}}}});
    fake_.on("GET", fmt::format("/killmails/{}/{}", id, hash),
             json_answer(json{{"killmail_id", id},
                              {"killmail_time", fmt::format("2026-12-01T0{}:00:00Z", id)},
                              {"victim", {{"ship_type_id", fx::RIFTER}, {"items", fits[id - 1]}}}}
                             .dump()));
  }
  fake_.on("GET", "/losses/shipTypeID/587/", json_answer(list.dump()));

  struct Case {
    const char* start;
    const char* want;
  };
  // Each start is the first rank past the end: rank 3 where there are two fits, rank 2 where there
  // is one. The message gives the number there is, with "fit" or "fits" to match.
  constexpr Case kCases[] = {
      {"pvp:3", "zKillboard has only 2 popular PvP fits for this hull lately. Pick another starting setup."},
      {"pve:2", "zKillboard has only 1 popular PvE fit for this hull lately. Pick another starting setup."},
  };
  for (const Case& c : kCases) {
    // The setup is keyed by the same start and has no fit text, so the renderer must go to the
    // losses for it.
    auto html = lab(form(c.start), {{c.start, "x", std::nullopt}});
    ASSERT_FALSE(html) << c.start << ": " << *html;
    EXPECT_EQ(html.error(), c.want) << c.start;
  }
}

TEST_F(LabTabTest, APlainFitThatNoLongerFitsGetsItsHeaviestSwapsBack) {
  // 128 CPU of 130 as pasted; the afterburner's Tech II version needs 3 more.
  std::string eft = "[Rifter, Heavy]\n";
  // The seven modules are there to use up CPU. At 128 of 130, the 3 more for the Tech II
  // afterburner would make 131, so that swap has to be undone.
  for (int i = 0; i < 7; ++i) eft += "Damage Control I\n";
  eft += "\n1MN Afterburner I\n\n125mm Gatling AutoCannon I\n125mm Gatling AutoCannon I";
  auto html = lab(form("pasted"), pasted(eft));
  ASSERT_TRUE(html) << html.error();
  size_t plain = html->find("[Rifter, Lab Plain (Tech II) plain T2]");
  ASSERT_NE(plain, std::string::npos);
  // The line break after "I" keeps the Tech II name from matching, and the cut of 400 characters
  // keeps the search near the plain fit's header.
  EXPECT_TRUE(html->substr(plain, 400).find("\n1MN Afterburner I\n") != std::string::npos) << html->substr(plain, 400);
  // The first value cell belongs to the plain column, which fits again once the afterburner is
  // back at Tech I.
  EXPECT_TRUE(has(*html, R"(<tr><td class="muted">Possible?</td><td class="num"><span class="good">yes</span></td>)"));
  // Implants "pilot" with every skill at V: there is no pilot to read implants of.
  domain::LabForm with_implants = form("pasted");
  with_implants.implants = "pilot";
  auto same = lab(with_implants, pasted(eft));
  ASSERT_TRUE(same);
  EXPECT_EQ(*same, *html);
  // Implants "None" leaves out a pasted implant, whose 3 % more CPU would fit the afterburner.
  auto bare = lab(form("pasted"), pasted(eft + "\n\nZainou 'Gypsy' CPU Management EE-603"));
  ASSERT_TRUE(bare);
  // Comparing whole pages also shows that the implant is left out without a warning.
  EXPECT_EQ(*bare, *html);
}

TEST_F(LabTabTest, OwnFittedShipsGiveTheFirstHullAndItsShipAtOnce) {
  constexpr int64_t SHIP = 1000000001;
  // A module counts as fitted when its location is the ship's item id and its flag names a slot;
  // the ship itself lies in a station's hangar.
  auto asset = [](int64_t item, int64_t type, int64_t location, const char* flag) {
    return json{{"item_id", item},         {"type_id", type},     {"location_id", location}, {"location_flag", flag},
                {"location_type", "item"}, {"is_singleton", true}, {"quantity", 1}};
  };
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes()),
              brelvix::testing::signed_in_pilot(BO, "Bo", brelvix::testing::all_sso_scopes())});
  // Ava has a Rifter and a Wolf, Bo a second Rifter. Each ship holds one module.
  fake_.on_pages("GET", "/characters/90000001/assets",
                 {json::array({asset(SHIP, fx::RIFTER, fx::JITA_STATION, "Hangar"),
                               asset(11, fx::DAMAGE_CONTROL, SHIP, "LoSlot0"),
                               asset(SHIP + 5, fx::WOLF, fx::JITA_STATION, "Hangar"),
                               asset(12, fx::AUTOCANNON, SHIP + 5, "HiSlot0")})
                      .dump()});
  // Only the Rifter gets a name, and its "&" has to come out escaped in the option's text.
  fake_.on("POST", "/characters/90000001/assets/names",
           json_answer(json::array({{{"item_id", SHIP}, {"name", "A&B"}}}).dump()));
  fake_.on_pages("GET", "/characters/90000002/assets",
                 {json::array({asset(SHIP + 1, fx::RIFTER, fx::JITA_STATION, "Hangar"),
                               asset(13, fx::DAMAGE_CONTROL, SHIP + 1, "LoSlot0")})
                      .dump()});
  fake_.on("POST", "/characters/90000002/assets/names", json_answer("[]"));
  // No hull is stored or asked for, so the first own ship decides: its hull is selected, the ship
  // itself becomes the start, and the table is drawn without another click.
  std::string html = render_lab_form({});
  EXPECT_TRUE(has(html, R"(<optgroup label="Your ships"><option value="587" selected>Rifter</option><option value="11371">Wolf</option></optgroup>)"))
      << html;
  // Both pilots' Rifters are offered, ahead of the popular fits; Ava's Wolf is not, being another
  // hull. Bo's ship has no name, so none is shown.
  EXPECT_TRUE(has(html, R"x(<select name="start" onchange="this.form.submit()"><option value="ship:1000000001" selected>Your Rifter &quot;A&amp;B&quot; (Ava)</option><option value="ship:1000000002">Your Rifter (Bo)</option><option value="pve:1">)x"))
      << html;
  EXPECT_TRUE(has(html, R"(<option value="90000002">Bo</option>)"));
  EXPECT_TRUE(has(html, R"(<table class="lab">)"));
  // A hull chosen by default is not a choice the user made, so it isn't stored.
  EXPECT_TRUE(core::pref_get("fitting_lab").is_null());
}

constexpr const char* ESI_DOWN_BODY = R"({"error":"The datasource tranquility is temporarily unavailable"})";
// The message as plain text. Checks on a whole page must escape it first, while the renderer's
// error is compared with it as it is.
constexpr std::string_view ESI_DOWN =
    "ESI can't be reached right now and will be asked again in 30 s (HTTP 503: The datasource tranquility is "
    "temporarily unavailable).";

TEST_F(LabTabTest, AnOwnShipNotReadWhileEsiIsDownIsWaitedForRatherThanSwappedForAnotherStart) {
  constexpr int64_t SHIP = 1000000001;
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes())});
  fake_.on("GET", "/characters/90000001/assets", json_answer(ESI_DOWN_BODY, 503));
  // The start names a ship that can't be looked up yet, as the asset list failed. The lab must
  // tell this apart from a ship that is gone.
  std::string html = render_lab_form({{"hull", "587"}, {"start", fmt::format("ship:{}", SHIP)}});
  // Matching up to the closing tags shows that the error stands where the table would be, with
  // nothing after it.
  EXPECT_TRUE(html.ends_with(fmt::format(R"(</form><p class="bad">Couldn&#39;t read Ava&#39;s ships: {}</p></div></section>)",
                                         base::escape_html(ESI_DOWN))))
      << html;
  EXPECT_FALSE(has(html, "zKillboard has no")) << "no other start is compared instead";
  // Falling back to a popular fit would have asked for this list.
  EXPECT_EQ(fake_.count("GET", "/losses/shipTypeID/587/"), 0u);
  // The wanted ship stays stored, which is what lets the later visit without a query come back to
  // it.
  EXPECT_EQ(core::pref_get("fitting_lab").value("start", ""), fmt::format("ship:{}", SHIP));

  // ESI answers again within the ten minutes a good list is kept.
  auto asset = [](int64_t item, int64_t type, int64_t location, const char* flag) {
    return json{{"item_id", item},         {"type_id", type},     {"location_id", location}, {"location_flag", flag},
                {"location_type", "item"}, {"is_singleton", true}, {"quantity", 1}};
  };
  fake_.on_pages("GET", "/characters/90000001/assets",
                 {json::array({asset(SHIP, fx::RIFTER, fx::JITA_STATION, "Hangar"), asset(11, fx::DAMAGE_CONTROL, SHIP, "LoSlot0")})
                      .dump()});
  fake_.on("POST", "/characters/90000001/assets/names", json_answer("[]"));
  // Past the 30 s wait but well within the ten minutes, so this fails if the failed read were kept
  // as long as a good one.
  clock_.advance(std::chrono::seconds(31));
  // The empty query takes both the hull and the ship from the preference stored by the first
  // render.
  html = render_lab_form({});
  EXPECT_TRUE(has(html, R"(<option value="ship:1000000001" selected>Your Rifter (Ava)</option>)")) << html;
  EXPECT_TRUE(has(html, R"(<table class="lab">)"));
  EXPECT_FALSE(has(html, R"(<p class="bad">)")) << html;
}

TEST_F(LabTabTest, APopularStartEsiCouldntReadSaysSoRatherThanThatZkillboardHasNone) {
  // Two Rifters lost to players, none to NPCs, and ESI down for the killmails.
  json list = json::array();
  for (int64_t id = 1; id <= 2; ++id) {
    const std::string hash = fmt::format("{:040x}", id);
    // Neither loss is marked as killed by NPCs, so the list alone is enough to say there are no
    // PvE losses.
    list.push_back({{"killmail_id", id}, {"zkb", {{"hash", hash}, {"npc", false}, {"totalValue", 1e6}}}});
    fake_.on("GET", fmt::format("/killmails/{}/{}", id, hash), json_answer(ESI_DOWN_BODY, 503));
  }
  fake_.on("GET", "/losses/shipTypeID/587/", json_answer(list.dump()));
  struct Case {
    const char* start;
    std::string want;
  };
  // The same outage gives two answers. The PvP losses exist but can't be read, so ESI is named;
  // for PvE there is nothing to read, so ESI being down doesn't matter.
  const Case cases[] = {
      {"pvp:1", "Couldn't read this hull's recent PvP losses: " + std::string(ESI_DOWN)},
      {"pve:1", "zKillboard has no recent PvE losses for this hull. Pick another starting setup."},
  };
  for (const Case& c : cases) {
    auto html = lab(form(c.start), {{c.start, "x", std::nullopt}});
    ASSERT_FALSE(html) << c.start << ": " << *html;
    EXPECT_EQ(html.error(), c.want) << c.start;
  }
}

TEST_F(LabTabTest, ThePilotsImplantsAreSaidToBeLeftOutOnlyWhenEsiWasDown) {
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes())});
  // An empty but readable skill list, so that the implants are the one thing about the pilot that
  // fails.
  skills_of(AVA, json::array());
  domain::LabForm with_implants = form("pasted");
  with_implants.pilot = std::to_string(AVA);
  with_implants.implants = "pilot";
  struct Case {
    FakeResponse answer;
    std::string leads;
  };
  // ESI's own refusal first: being down would refuse the other.
  const Case cases[] = {
      {FakeResponse{.status = 403, .body = R"({"error":"token not valid for scope"})"}, R"(<p class="small">Rifter from)"},
      {json_answer(ESI_DOWN_BODY, 503),
       R"(<p class="warnc">Couldn&#39;t read Ava&#39;s implants, so the fit is rated without them: )" +
           base::escape_html(ESI_DOWN) + "</p>"},
  };
  for (const Case& c : cases) {
    // Replaces the answer of the case before for the same address.
    fake_.on("GET", "/characters/90000001/implants", c.answer);
    auto html = lab(with_implants, pasted(RIFTER_FIT));
    ASSERT_TRUE(html) << c.answer.status << ": " << html.error();
    EXPECT_TRUE(html->starts_with(c.leads)) << c.answer.status << ": " << *html;
    // Implants that can't be read never stop the comparison; the fit is rated without them.
    EXPECT_TRUE(has(*html, R"(<table class="lab">)"));
  }
}

}  // namespace
}  // namespace brelvix::app::testing
