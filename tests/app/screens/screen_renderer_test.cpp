/*
 * Checks how a screen request becomes HTML. A request carries a screen name, an optional pilot id,
 * an optional tab and the query; render_screen picks the renderer from the rows it is given and
 * puts the note banner in front unless the screen places the note itself. Pilot pages first need
 * an id that the pilot source lists, and only then is their tab looked up. What nothing draws ends
 * in the same fixed panel.
 */
#include "app/screens/screen_renderer.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace brelvix::app {
namespace {

const std::string NO_SUCH_PAGE =
    R"(<section class="panel"><header><h2>No such page</h2></header><div class="scroll"><p>Nothing here draws this )"
    R"(page.</p></div></section>)";

// The body goes in unescaped, so callers pass ready HTML.
std::string character_panel(std::string_view body) {
  return R"(<section class="panel"><header><h2>Character</h2></header><div class="scroll">)" + std::string(body) +
         "</div></section>";
}

TEST(NoteBanner, ShowsTheTrimmedEscapedNote) {
  struct Case {
    QueryMap query;
    std::string banner;
  };
  // Only the value 1 makes a note bad; true leaves the plain style. A note of blanks gives no
  // banner at all, even with bad set.
  const Case cases[] = {
      {{{"note", " Saved "}, {"bad", "1"}}, R"(<p class="alert bad" role="status">Saved</p>)"},
      {{{"note", "Saved"}, {"bad", "true"}}, R"(<p class="alert" role="status">Saved</p>)"},
      {{{"note", "<b>'"}}, R"(<p class="alert" role="status">&lt;b&gt;&#39;</p>)"},
      {{{"note", "  "}, {"bad", "1"}}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(render_note_banner(c.query), c.banner) << c.banner;
}

TEST(RenderScreen, ScreensNoFeatureDrawsSayNoSuchPageAfterTheBanner) {
  EXPECT_EQ(render_screen({"lp", std::nullopt, std::nullopt, {{"note", "Hi"}}}),
            R"(<p class="alert" role="status">Hi</p>)" + NO_SUCH_PAGE);
  EXPECT_EQ(render_screen({"no-such-screen", std::nullopt, std::nullopt, {}}), NO_SUCH_PAGE);
}

TEST(RenderScreen, PilotPagesNeedAStoredPilot) {
  PilotSource two = [] { return PilotList(std::vector<PilotSummary>{{5, "Ava", "", "", true}}); };
  PilotSource broken = [] { return PilotList(std::unexpected(std::string("bad file"))); };
  struct Case {
    std::optional<int64_t> id;
    PilotSource pilots;
    std::string body;
  };
  // The first three cases stop with their own message. Pilot 5 is stored and gets past the checks,
  // but no tab rows are passed, so the general panel answers.
  const Case cases[] = {
      {std::nullopt, two, character_panel("<p>Missing character.</p>")},
      {5, broken, character_panel("<p>Couldn't open the character file.</p>")},
      {6, two, character_panel("<p>That pilot is not logged in on this machine.</p>")},
      {5, two, NO_SUCH_PAGE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(render_screen({"character", c.id, "overview", {}}, c.pilots), c.body) << c.body;
  }
  // A refused pilot page still shows its note.
  EXPECT_EQ(render_screen({"character", 6, "wallet", {{"note", "x"}}}, two),
            R"(<p class="alert" role="status">x</p>)" + character_panel("<p>That pilot is not logged in on this machine.</p>"));
}

// Makes a renderer that prints its own name, the pilot id or 0, and the tab or a dash, so the
// expected text shows both which row was chosen and what request reached it. The name is captured
// by value because the renderer outlives this call.
ScreenRenderer drawing(std::string name) {
  return [name](const ScreenRequest& request, const PilotSource&) {
    return fmt::format("<div>{} {} {}</div>", name, request.character_id.value_or(0), request.tab.value_or("-"));
  };
}

TEST(RenderScreen, AScreenThatPlacesItsNoteShowsItOnce) {
  auto placing_note = [](const ScreenRequest& request, const PilotSource&) {
    return "<div>" + std::string(query_note(request.query)) + "</div>";
  };
  // The industry row draws the note itself, so a banner as well would show it twice. The lp row
  // names no placement and gets the banner from render_screen.
  const std::vector<FeatureScreen> screens = {
      {"industry", placing_note, NotePlacement::ByScreen},
      {"lp", drawing("lp")},
  };
  // An empty pilot list does no harm here, since these screens aren't pilot pages.
  PilotSource none = [] { return PilotList(std::vector<PilotSummary>{}); };
  EXPECT_EQ(render_screen({"industry", std::nullopt, std::nullopt, {{"note", " Saved "}}}, none, screens),
            "<div>Saved</div>");
  EXPECT_EQ(render_screen({"lp", std::nullopt, std::nullopt, {{"note", " Saved "}, {"bad", "1"}}}, none, screens),
            R"(<p class="alert bad" role="status">Saved</p><div>lp 0 -</div>)");
}

TEST(RenderScreen, PilotTabsGoToTheirFeaturesOnlyForAStoredPilot) {
  PilotSource one = [] { return PilotList(std::vector<PilotSummary>{{5, "Ava", "", "", true}}); };
  PilotSource broken = [] { return PilotList(std::unexpected(std::string("bad file"))); };
  const std::vector<FeaturePilotTab> tabs = {{"wallet", drawing("wallet")}, {ANY_PILOT_TAB, drawing("page")}};
  struct Case {
    std::optional<int64_t> id;
    std::optional<std::string> tab;
    PilotSource pilots;
    std::string body;
  };
  // Tab names match by exact case, so Wallet misses the wallet row and falls to the ANY_PILOT_TAB
  // row with its spelling kept. A request without a tab reaches the renderer as overview, not as
  // the dash that an absent tab would print. The last three cases show that the pilot is checked
  // before any tab is drawn.
  const Case cases[] = {
      {5, "wallet", one, "<div>wallet 5 wallet</div>"},
      {5, "Wallet", one, "<div>page 5 Wallet</div>"},
      {5, "skills", one, "<div>page 5 skills</div>"},
      {5, std::nullopt, one, "<div>page 5 overview</div>"},
      {std::nullopt, "wallet", one, character_panel("<p>Missing character.</p>")},
      {5, "wallet", broken, character_panel("<p>Couldn't open the character file.</p>")},
      {6, "wallet", one, character_panel("<p>That pilot is not logged in on this machine.</p>")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(render_screen({"character", c.id, c.tab, {}}, c.pilots, {}, tabs), c.body) << c.body;
  }
  EXPECT_EQ(render_screen({"character", 5, "wallet", {{"note", "x"}}}, one, {}, tabs),
            R"(<p class="alert" role="status">x</p><div>wallet 5 wallet</div>)");
  // Without an ANY_PILOT_TAB row, a tab that has no row of its own is drawn by nobody.
  const std::vector<FeaturePilotTab> wallet_only = {{"wallet", drawing("wallet")}};
  EXPECT_EQ(render_screen({"character", 5, "skills", {}}, one, {}, wallet_only), NO_SUCH_PAGE);
  const std::vector<FeaturePilotTab> page_only = {{ANY_PILOT_TAB, drawing("page")}};
  EXPECT_EQ(render_screen({"character", 5, "wallet", {}}, one, {}, page_only), NO_SUCH_PAGE)
      << "the wallet is never the character page's";
  const std::vector<FeatureScreen> road_taken = {{"character", drawing("screen")}};
  EXPECT_EQ(render_screen({"character", 5, "skills", {}}, one, road_taken, tabs), "<div>page 5 skills</div>")
      << "a screen row can't replace the pilot page road";
}

// An absent key and an empty value both read as an empty string, so callers can't tell them apart
// this way.
TEST(QueryValue, IsEmptyWhenAbsent) {
  QueryMap query{{"q", "map"}};
  EXPECT_EQ(query_value(query, "q"), "map");
  EXPECT_EQ(query_value(query, "x"), "");
}

}  // namespace
}  // namespace brelvix::app
