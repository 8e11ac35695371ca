// The chain map page: its counts, the chains kept and their tools, trees, chips and way out.
#include "app/chain/chain_map_page.hpp"

#include <fmt/format.h>

#include "app/live/tracker.hpp"
#include "map_page_fixture.hpp"
#include "support/pilot_fixtures.hpp"

namespace brelvix::app::testing {
namespace {

// Renders the chain map page from links and pilots a test has placed and looks for exact pieces of
// its HTML. The cases cover how links group into chains, how ages and marks choose colours, what a
// chip shows for its system and which way out is offered. Some run without a star map or with ESI
// answering an error, where the page has to explain itself and leave out what it can't know. Since
// whole tags are compared, a change to the page's markup has to be made here too.
constexpr int64_t POCHVEN_SYSTEM = 30000021;  // Kuharah
constexpr int64_t JUST_ABOVE_ZERO = 30003001;  // a low-sec system at Naga's 0.0337

class ChainMapPageTest : public MapPageTest {};

TEST_F(ChainMapPageTest, NoLinksAndNoPilots) {
  std::string html = page();
  EXPECT_NE(html.find("<span class=\"sub\">0 systems in 0 chains</span><a class=\"btn sm\" href=\"/map\">Refresh</a>"),
            std::string::npos);
  EXPECT_NE(html.find("<p class=\"muted\">No wormhole chain yet. With the app open, jump a hole and it is added "
                      "here.</p>"),
            std::string::npos);
  EXPECT_NE(html.find("<h2>Signatures</h2></header><div class=\"scroll\"><p class=\"muted\">Select a system in the "
                      "list.</p>"),
            std::string::npos);
  EXPECT_NE(html.find("<form method=\"post\" action=\"/map/import\" class=\"chain-import\">"), std::string::npos);
  EXPECT_NE(html.find("<h2>Thera &amp; Turnur</h2>"), std::string::npos);
  // The map is loaded here, so an empty page must not blame a missing one.
  EXPECT_EQ(html.find("The local starmap isn't loaded"), std::string::npos);
}

TEST_F(ChainMapPageTest, CountsSystemsAndChainsAndWhichOneSystemChainsAreKept) {
  save(link(JITA, C3));
  save(link(C3, C5));
  // The opening bracket at the end keeps "1 chain" from also matching "1 chains".
  EXPECT_NE(page().find("3 systems in 1 chain<"), std::string::npos);

  clear_links();
  // Without links each pilot stands in a system of its own. The one in J160650 makes a chain of
  // one system, the one in Jita doesn't.
  place(1, "Ava", C3);
  place(2, "Bo", JITA);
  std::string wormhole = page();
  EXPECT_NE(wormhole.find("1 system in 1 chain<"), std::string::npos) << "high-sec alone is no chain";
  EXPECT_NE(wormhole.find("<a class=\"node wh on\" href=\"/map?sys=31000880\""), std::string::npos);
  EXPECT_NE(wormhole.find("href=\"/map?sys=31000880\">Refresh"), std::string::npos) << "the pilot's system is the focus";

  // Asking for Jita keeps its one-system chain as well, so both pilots' systems are counted now.
  std::string asked = page(JITA);
  EXPECT_NE(asked.find("2 systems in 2 chains<"), std::string::npos);
  size_t jita = asked.find("<div class=\"branch\"><a class=\"node hs on\" href=\"/map?sys=30000142\"");
  ASSERT_NE(jita, std::string::npos);
  EXPECT_LT(jita, asked.find("href=\"/map?sys=31000880\"")) << "the asked system's chain comes first";
  // The search starts at Jita's chip, so the text found can't belong to the other chain before it.
  // Jita's 0.95 is shown as 1.0.
  EXPECT_NE(asked.find("<span>1.0</span><i>Bo</i></a> <span class=\"muted\">hole gone</span></div>", jita),
            std::string::npos);
}

TEST_F(ChainMapPageTest, ToolsLineTimesAndTheirColour) {
  struct Case {
    const char* name;
    double age;
    double left;
    std::optional<double> eol_in;  // from now
    const char* span;
  };
  // Times are rounded and not cut: 90 s reads 2m and 86310 s left reads 24h. Hours have one
  // decimal at 5.0h and 3.0h but none at 10h. The colour follows the time left: 50 minutes is bad,
  // 3 hours a warning and 10 hours plain, unless the link is marked as at its end of life.
  const Case cases[] = {
      {"30 s old", 30, 86370, {}, "<span class=\"muted\">just now, 24h left</span>"},
      {"90 s old", 90, 86310, {}, "<span class=\"muted\">2m old, 24h left</span>"},
      {"5 h old", 5 * 3600, 19 * 3600, {}, "<span class=\"muted\">5.0h old, 19h left</span>"},
      {"12 h old", 12 * 3600, 12 * 3600, {}, "<span class=\"muted\">12h old, 12h left</span>"},
      {"50 min left", 3600, 50 * 60, {}, "<span class=\"muted bad\">1.0h old, 50m left</span>"},
      {"3 h left", 3600, 3 * 3600, {}, "<span class=\"muted warnc\">1.0h old, 3.0h left</span>"},
      {"10 h left, end of life", 3600, 20 * 3600, 6 * 3600, "<span class=\"muted warnc\">1.0h old, 10h left</span>"},
      {"10 h left", 3600, 10 * 3600, {}, "<span class=\"muted\">1.0h old, 10h left</span>"},
  };
  for (const Case& c : cases) {
    clear_links();
    domain::WhLink made = link(JITA, C3);
    made.first_seen = now() - c.age;
    // Life is counted from the first sighting, so age and time left add up to it: 1 h old with 3 h
    // left is a life of 4 h.
    made.life = c.age + c.left;
    // A mark overrides the longer life. Set 6 h from now, it leaves 10 h where the life alone
    // would leave 20, so the link ends four hours after its mark. The last case also has 10 h left
    // but no mark, and stays plain.
    if (c.eol_in) made.eol_at = now() + *c.eol_in;
    save(made);
    // The paragraph's opening tag is part of the search, so the times have to be the first thing
    // in the tools line.
    EXPECT_NE(page().find("<p class=\"chain-tools\">" + std::string(c.span)), std::string::npos) << c.name;
  }
}

TEST_F(ChainMapPageTest, ToolsCopyAndTheChainForms) {
  save(link(JITA, C3));
  // With J160650 asked for, the form carries two different ids: the root is Jita, at the top of
  // the chain, and the system is the one in focus.
  std::string html = page(C3);
  std::string tools = between(html, "<p class=\"chain-tools\">", "</p>");
  EXPECT_NE(tools.find("data-copy=\"Brelvix chain v1"), std::string::npos);
  EXPECT_NE(tools.find("title=\"Copy this chain as text: paste it into Import on another Brelvix\">Copy</button>"),
            std::string::npos);
  EXPECT_NE(tools.find("<input type=\"hidden\" name=\"root\" value=\"30000142\"><input type=\"hidden\" "
                       "name=\"system\" value=\"31000880\"><button class=\"mini ghost\" name=\"action\" "
                       "value=\"wh-gone\""),
            std::string::npos);
  // Removing deletes links for good, so the button has to carry its question.
  EXPECT_NE(tools.find("value=\"delete\" data-confirm=\"Remove this chain?\">Remove</button></form>"), std::string::npos);
}

TEST_F(ChainMapPageTest, ABranchIsColouredByTheHoleThatReachesIt) {
  struct Case {
    const char* name;
    // A plain function pointer, so the cases below can only use lambdas without captures.
    void (*mark)(domain::WhLink&);
    const char* branch;
  };
  // Critical and probably collapsed holes give bad, reduced ones and those at their end of life
  // give warn. The collapsed state is known only from the link's note.
  const Case cases[] = {
      {"fresh", [](domain::WhLink&) {}, "<div class=\"branch\"><a class=\"node wh\" href=\"/map?sys=31001881\""},
      {"critical", [](domain::WhLink& l) { l.critical = true; }, "<div class=\"branch bad\"><a class=\"node wh\" href=\"/map?sys=31001881\""},
      {"collapsed", [](domain::WhLink& l) { l.note = std::string(domain::NOTE_PROBABLY_COLLAPSED); },
       "<div class=\"branch bad\"><a class=\"node wh\" href=\"/map?sys=31001881\""},
      {"reduced", [](domain::WhLink& l) { l.reduced = true; }, "<div class=\"branch warn\"><a class=\"node wh\" href=\"/map?sys=31001881\""},
      {"end of life", [](domain::WhLink& l) { l.eol_at = l.first_seen; }, "<div class=\"branch warn\"><a class=\"node wh\" href=\"/map?sys=31001881\""},
  };
  for (const Case& c : cases) {
    clear_links();
    save(link(JITA, C3));
    // Only the second hole, from J160650 to J135100, is marked. The mark therefore has to show on
    // the branch of J135100 and nowhere above it.
    domain::WhLink deeper = link(C3, C5);
    c.mark(deeper);
    save(deeper);
    std::string html = page();
    EXPECT_NE(html.find(c.branch), std::string::npos) << c.name;
    // No hole leads to the entrance, so its class is the same in every case.
    EXPECT_NE(html.find("<div class=\"roots\"><div class=\"branch\"><a class=\"node hs\" href=\"/map?sys=30000142\""),
              std::string::npos)
        << c.name << ": the entrance sits at the top, unmarked";
  }
}

TEST_F(ChainMapPageTest, AGoneWormholeKeepsItsKspaceSideInABlockOfItsOwn) {
  domain::WhLink gone = link(JITA, C3);
  // The note cuts the link in two for display: J160650 and J135100 stay a chain, and Jita is shown
  // apart from them.
  gone.note = std::string(domain::NOTE_WH_GONE);
  save(gone);
  save(link(C3, C5));
  std::string html = page();
  EXPECT_EQ(occurrences(html, "<div class=\"one-chain\">"), 2u);
  // Only the block that still has a wormhole chain gets tools. The check below shows it is the
  // first one.
  EXPECT_EQ(occurrences(html, "<p class=\"chain-tools\">"), 1u);
  // Searching from one character past the first match finds the second block.
  size_t second = html.find("<div class=\"one-chain\">", html.find("<div class=\"one-chain\">") + 1);
  EXPECT_LT(html.find("<p class=\"chain-tools\">"), second);
  EXPECT_NE(html.find("href=\"/map?sys=30000142\" title=\"High-sec\"><b>Jita</b><span>1.0</span></a> <span "
                      "class=\"muted\">hole gone</span>",
                      second),
            std::string::npos);
  EXPECT_EQ(html.find("value=\"wh-gone\""), std::string::npos) << "no kept link touches k-space any more";
  EXPECT_EQ(between(html, "data-copy=\"", "\"").find("Jita"), std::string::npos) << "Copy leaves the gone hole out";
}

TEST_F(ChainMapPageTest, ChipsShowClassOrSecurityAndTheirBand) {
  // The map is shared as const, so the test extends a copy and puts that in its place before the
  // page asks for it.
  auto map = std::make_shared<domain::StarMap>(*map_);
  domain::testing::add_system(*map, POCHVEN_SYSTEM, -1, 25, "Kuharah");
  domain::testing::add_system(*map, JUST_ABOVE_ZERO, 0.0337, std::nullopt, "Naga");
  map_ = map;
  // All four links start in Thera, so one page shows every chip. Thera itself shows its name where
  // others show a class.
  save(link(THERA, PERIMETER));
  save(link(THERA, POCHVEN_SYSTEM));
  save(link(THERA, 99));
  save(link(THERA, JUST_ABOVE_ZERO));
  std::string html = page();
  EXPECT_NE(html.find("<a class=\"node wh\" href=\"/map?sys=31000005\" title=\"Thera\"><b>Thera</b><span>Thera</span></a>"),
            std::string::npos);
  // Its id looks like a k-space one, but class 25 makes it Pochven, with the wormhole band instead
  // of a security colour.
  EXPECT_NE(html.find("<a class=\"node wh\" href=\"/map?sys=30000021\" title=\"Pochven\"><b>Kuharah</b>"
                      "<span>Pochven</span></a>"),
            std::string::npos);
  EXPECT_NE(html.find("<a class=\"node hs\" href=\"/map?sys=30000144\" title=\"High-sec\"><b>Perimeter</b>"
                      "<span>0.9</span></a>"),
            std::string::npos);
  // System 99 isn't in the map: its id stands in for the name, the value is a dash and the title
  // is empty.
  EXPECT_NE(html.find("<a class=\"node wh\" href=\"/map?sys=99\" title=\"\"><b>99</b><span>—</span></a>"),
            std::string::npos);
  // Normal rounding would turn 0.0337 into 0.0. A system just above zero is low-sec and has to
  // read 0.1.
  EXPECT_NE(html.find("<a class=\"node ls\" href=\"/map?sys=30003001\" title=\"Low-sec\"><b>Naga</b>"
                      "<span>0.1</span></a>"),
            std::string::npos);
}

TEST_F(ChainMapPageTest, WithoutAStarMapSystemsShowByIdAndNothingIsSplit) {
  // The same two links as in the test of the gone wormhole. Without a map the page can't tell
  // which end is k-space, so it keeps one block and offers neither the way out nor the wormhole
  // drop.
  map_loaded_ = false;
  domain::WhLink gone = link(JITA, C3);
  gone.note = std::string(domain::NOTE_WH_GONE);
  save(gone);
  save(link(C3, C5));
  std::string html = page();
  EXPECT_NE(html.find("<p class=\"muted small\">The local starmap isn't loaded, so systems are shown by id.</p>"),
            std::string::npos);
  EXPECT_EQ(occurrences(html, "<div class=\"one-chain\">"), 1u);
  EXPECT_NE(html.find("<b>30000142</b><span>—</span>"), std::string::npos);
  EXPECT_EQ(html.find("Way out"), std::string::npos);
  EXPECT_EQ(html.find("value=\"wh-gone\""), std::string::npos);
  EXPECT_NE(html.find("The star map isn't loaded yet."), std::string::npos);
}

TEST_F(ChainMapPageTest, TheWayOutNamesEachHopOrSaysNoExitIsMapped) {
  domain::WhLink out = link(JITA, C3);
  out.sig_b = "ABC-123";
  save(out);
  save(link(C3, C5));
  // The way out is worked out from where a pilot is, here two holes away from Jita.
  place(1, "Ava", C5);
  std::string html = page();
  // Only the inside of the paragraph is kept, so starts_with checks the very first hop.
  std::string way = between(html, "<p class=\"way\"><span class=\"muted\">Way out</span> ", "</p>");
  ASSERT_FALSE(way.empty());
  EXPECT_TRUE(way.starts_with("<button type=\"button\" class=\"mini\" data-copy=\"*2 HS\" title=\"Copy this bookmark "
                              "name\">*2 HS</button>"))
      << way;
  // An arrow followed by another button shows that the second hop is listed too.
  EXPECT_NE(way.find(" <span class=\"muted\">→</span> <button type=\"button\" class=\"mini\" data-copy=\""),
            std::string::npos);
  EXPECT_NE(way.find("title=\"Copy the whole path\">Copy path</button>"), std::string::npos);

  clear_links();
  // Only the hole between the two wormhole systems is left, so no mapped link reaches k-space.
  save(link(C3, C5));
  EXPECT_NE(page().find("<p class=\"way muted\">No exit mapped yet. Jump out to k-space and the way back is listed "
                        "here.</p>"),
            std::string::npos);
}

// After a restart while ESI is down the tracker locates nobody: where the pilots would be, the
// chain and the Thera box say why in ESI's sentence, and the stored chain stays as it was. A
// pilot located before ESI went down is shown where last seen, without the note.
TEST_F(ChainMapPageTest, WhileEsiIsDownThePilotsItCouldntLocateAreSaidToBeUnknown) {
  save(link(JITA, C3));
  const std::vector<std::string> tracked = {"esi-location.read_location.v1", "esi-location.read_online.v1"};
  brelvix::testing::write_pilots(home_, {brelvix::testing::signed_in_pilot(1, "Ava", tracked)});
  // The 503 and its error text have to come through to the sentence on the page, so both are
  // repeated in the note expected below.
  fake_.on("GET", "/characters/1/online",
           brelvix::testing::json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503));
  // Forgets where pilots were seen, as a restart would. The tick that follows then fails to locate
  // Ava, since her online request is refused.
  clear_live_pilots();
  run_tracker_tick(sources_);

  // Apostrophes are escaped in the page, so the expected text holds them as entities.
  const std::string note =
      "<p class=\"bad\">Couldn&#39;t read where your pilots are: ESI can&#39;t be reached right now and will be asked "
      "again in 30 s (HTTP 503: The datasource tranquility is temporarily unavailable).</p>";
  std::string html = page();
  EXPECT_EQ(occurrences(html, note), 2u) << "in the chain list and in the Thera box\n" << html;
  EXPECT_NE(html.find("2 systems in 1 chain<"), std::string::npos);
  // Ava is signed in and only ESI is failing, so asking for a login would mislead.
  EXPECT_EQ(html.find("log a pilot in"), std::string::npos);

  // Gives Ava a known system without another tick. ESI still answers 503, but the note goes away
  // because no pilot's place is missing.
  place(1, "Ava", C3);
  html = page();
  EXPECT_EQ(html.find("Couldn&#39;t read where your pilots are"), std::string::npos) << html;
  EXPECT_NE(html.find("<i>Ava</i>"), std::string::npos);
}

TEST_F(ChainMapPageTest, TheScreenReadsTheSystemOfTheQuery) {
  save(link(JITA, C3));
  ScreenRequest request;
  // The other tests call page() with a number. Here the system arrives as query text and has to be
  // parsed before it can become the focus.
  request.query = {{"sys", "31000880"}};
  EXPECT_NE(render_map_screen(request, {}).find("href=\"/map?sys=31000880\">Refresh"), std::string::npos);
}

}  // namespace
}  // namespace brelvix::app::testing
