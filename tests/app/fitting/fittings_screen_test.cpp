// The Fittings page: its tab bar, the Fit tab's form from the stored fit and the Popular fits tab.
#include "app/fitting/fittings_screen.hpp"

#include <fmt/format.h>

#include "core/settings.hpp"
#include "fitting_fixture.hpp"

namespace brelvix::app::testing {
namespace {

class FittingsScreenTest : public FittingTest {
 protected:
  static std::string fit_tab() { return render_fittings_screen("fit", "", {}); }
  static bool has(const std::string& html, std::string_view part) { return html.find(part) != std::string::npos; }
};

// Tab names are matched with their letter case, so "Fit" opens the lab just as an empty or made-up
// name does. The Lab link itself carries no tab parameter, and the current tab's link is the one
// with the "on" class and aria-current.
TEST_F(FittingsScreenTest, EveryUnknownTabIsTheLab) {
  for (std::string_view tab : {"", "lab", "Fit", "xyz"}) {
    std::string html = render_fittings_screen(tab, "", {});
    EXPECT_TRUE(html.starts_with(
        R"(<nav class="tabs" aria-label="Fittings"><a class="tab on" href="/fittings" aria-current="page">Lab</a><a class="tab" href="/fittings?tab=fit">Fit</a><a class="tab" href="/fittings?tab=ships">My ships</a><a class="tab" href="/fittings?tab=popular">Popular fits</a><a class="tab" href="/fittings?tab=mining">Mining</a></nav>)"))
        << tab << ": " << html;
  }
  EXPECT_TRUE(has(fit_tab(), R"(<a class="tab on" href="/fittings?tab=fit" aria-current="page">Fit</a>)"));
}

// With nothing stored, the form falls back to All skills V, a guessed activity, 100M for each
// module and 1B in all. A signed-in pilot is added after All skills V, with the character id as
// the option's value.
TEST_F(FittingsScreenTest, AFreshFitTabOffersThePasteFormWithTheDefaults) {
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes())});
  std::string html = fit_tab();
  // The line breaks of the example have to be written as &#10; inside the attribute.
  EXPECT_TRUE(has(html, R"(placeholder="[Rifter, My Rifter]&#10;Damage Control II&#10;..."></textarea>)")) << html;
  EXPECT_TRUE(has(html, R"(<option value="all5" selected>All skills V</option><option value="90000001">Ava</option>)"));
  EXPECT_TRUE(has(html, R"(<option value="auto" selected>Guess from the fit</option>)"));
  EXPECT_TRUE(has(html, R"(<option value="100000000" selected>100M</option>)"));
  EXPECT_TRUE(has(html, R"(<option value="1000000000" selected>1B</option><option value="5000000000">5B</option>)"));
  EXPECT_TRUE(has(html, R"(<option value="0">No limit</option>)"));
  EXPECT_TRUE(has(html, R"(<p class="muted">Paste a fit: in game, open the fitting window)"));
}

TEST_F(FittingsScreenTest, TheStoredFitIsShownAsStored) {
  // Each field here tests a different mismatch: a fit of blanks only, a pilot who isn't signed in,
  // a limit that has no row, and an activity that does have one.
  ASSERT_TRUE(core::pref_put("fitting_last", {{"eft", " \n\n "}, {"pilot", "123"}, {"max_each", 500000000},
                                              {"activity", "mining"}}));
  std::string html = fit_tab();
  // The blanks come back unchanged in the text area, although the page treats them as no fit and
  // shows the hint.
  EXPECT_TRUE(has(html, "...\"> \n\n </textarea>")) << html;
  EXPECT_TRUE(has(html, R"(<p class="muted">Paste a fit:)")) << "blank is no fit";
  // Pilot 123 matches no option, so the list ends after All skills V and nobody is added for the
  // stored id.
  EXPECT_TRUE(has(html, R"(<option value="all5">All skills V</option></select>)")) << "a pilot no longer stored";
  EXPECT_TRUE(has(html, R"(<option value="mining" selected>Mining</option>)"));
  // The cut of 300 characters starts at this list's own name, so a selected option in an earlier
  // list can't fail the check.
  EXPECT_FALSE(has(html.substr(html.find(R"(name="max_each")"), 300), "selected")) << "500M is no row";

  ASSERT_TRUE(core::pref_put("fitting_last", {{"eft", RIFTER_FIT}}));
  html = fit_tab();
  EXPECT_TRUE(has(html, R"(<div class="scroll body"><h3>Rifter <span class="muted small">Tackle</span></h3>)")) << html;
  // The fixture's universe has no Gila, so the result panel holds the error in place of a rating.
  ASSERT_TRUE(core::pref_put("fitting_last", {{"eft", "[Gila, x]"}}));
  EXPECT_TRUE(has(fit_tab(), R"(<div class="scroll body"><p class="bad">Unknown ship: Gila</p>)")) << fit_tab();
}


TEST_F(FittingsScreenTest, PopularFitsFindTheHullAsTypedAmongTheShips) {
  // A 404 from zKillboard counts as an empty list of losses: the page below says 0 recent losses
  // and shows no warning.
  fake_.on("GET", "/losses/shipTypeID/638/", FakeResponse{.status = 404});
  std::string empty = render_fittings_screen("popular", "", {});
  EXPECT_TRUE(has(empty, R"(<option value="Raven"><option value="Raven Navy Issue">)")) << empty;
  // The suggestions are ships only, although the module is a known type too.
  EXPECT_FALSE(has(empty, R"(<option value="Damage Control I">)"));
  EXPECT_TRUE(has(empty, R"(<p class="muted">Pick a hull to see the fits people actually fly it with)"));

  // The name is trimmed and matched without regard to letter case, but the input field shows it
  // again exactly as typed, blanks included.
  std::string raven = render_fittings_screen("popular", " raven ", {});
  EXPECT_TRUE(has(raven, R"(<input name="ship" value=" raven " placeholder="Ship, e.g. Gila")")) << raven;
  EXPECT_TRUE(has(raven, R"(<h3>Raven <span class="muted small">0 recent losses on zKillboard</span></h3><h3>PvP)")) << raven;
  EXPECT_TRUE(has(raven, "No recent PvP losses with modules."));
  EXPECT_TRUE(has(raven, "No recent PvE losses with modules."));
  EXPECT_FALSE(has(raven, "warnc"));

  fake_.on("GET", "/losses/shipTypeID/22544/", FakeResponse{.status = 404});
  std::string hulk = render_fittings_screen("popular", "HUL\xE2\x84\xAA", {});  // the Kelvin sign lower-cases to k
  EXPECT_TRUE(has(hulk, R"(<h3>Hulk <span class="muted small">0 recent losses on zKillboard</span></h3>)")) << hulk;

  // A module's name must not pass for a hull, and the quotes around the name are escaped in the
  // message.
  EXPECT_TRUE(has(render_fittings_screen("popular", "Damage Control I", {}),
                  R"(<p class="bad">No ship called &quot;Damage Control I&quot;. Pick one from the list as you type.</p>)"));
}

TEST_F(FittingsScreenTest, PopularFitsNameTheLossesEsiCouldntGiveAndFillInWhenItAnswers) {
  // A Rifter lost to players, whose killmail ESI gives, and one lost to NPCs while ESI is down.
  auto hash = [](int64_t id) { return fmt::format("{:040x}", id); };
  nlohmann::json list = nlohmann::json::array();
  for (int64_t id : {2, 1}) {
    // Loss 1 is the one marked as killed by NPCs, which puts it under PvE; loss 2 goes under PvP.
    list.push_back({{"killmail_id", id}, {"zkb", {{"hash", hash(id)}, {"npc", id == 1}, {"totalValue", 1e6}}}});
  }
  fake_.on("GET", "/losses/shipTypeID/587/", json_answer(list.dump()));
  // Sets ESI's good answer for one loss. Calling it again for loss 1 further down replaces the 503
  // it is given first.
  auto killmail = [&](int64_t id) {
    fake_.on("GET", fmt::format("/killmails/{}/{}", id, hash(id)),
             json_answer(nlohmann::json{{"killmail_id", id},
                                        {"killmail_time", "2026-12-01T10:00:00Z"},
                                        {"victim", {{"ship_type_id", fx::RIFTER},
                                                    {"items", nlohmann::json::array({{{"item_type_id", fx::AUTOCANNON}, {"flag", 27}}})}}}}
                             .dump()));
  };
  killmail(2);
  fake_.on("GET", fmt::format("/killmails/1/{}", hash(1)),
           json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503));

  std::string html = render_fittings_screen("popular", "Rifter", {});
  // The count is of this section's losses alone: one of the two failed, and it was the PvE one.
  // The heading leaves out "loss read" because none was.
  EXPECT_TRUE(has(html, R"(<h3>PvE <span class="muted small">killed by NPCs only: missions, ratting, sites</span></h3><p class="bad">Couldn&#39;t read 1 of these losses: ESI can&#39;t be reached right now and will be asked again in 30 s (HTTP 503: The datasource tranquility is temporarily unavailable).</p>)"))
      << html;
  EXPECT_FALSE(has(html, "No recent PvE losses")) << "none were read, which says nothing of what there is";
  EXPECT_FALSE(has(html, "still being read")) << "a reload brings nothing while ESI is down";
  EXPECT_TRUE(has(html, "<h3>PvP <span class=\"muted small\">killed by players &middot; 1 loss read</span></h3>\n        <table>"));
  // The first and the last match being the same place means the message appears once in the whole
  // page.
  EXPECT_EQ(html.find("class=\"bad\""), html.rfind("class=\"bad\"")) << "only the PvE losses are short";

  killmail(1);
  // One second past the 30 s ESI is left alone for, so the next render asks for the killmail
  // again.
  clock_.advance(std::chrono::seconds(31));
  html = render_fittings_screen("popular", "Rifter", {});
  EXPECT_TRUE(has(html, R"(<h3>PvE <span class="muted small">killed by NPCs only: missions, ratting, sites &middot; 1 loss read</span></h3>)"))
      << html;
  EXPECT_FALSE(has(html, "class=\"bad\""));
  // The second render works from the list it already has; only the missing killmail had to be
  // fetched anew.
  EXPECT_EQ(fake_.count("GET", "/losses/shipTypeID/587/"), 1u);
}

}  // namespace
}  // namespace brelvix::app::testing
