/*
 * Requests pages through a PageFixture and compares pieces of the returned HTML, so routing, query
 * parsing, screen rendering and escaping are exercised together. What a page depends on, such as
 * the pilots, the screen renderer or the support name, is set on the fixture before the request
 * that should show it. Two small helpers cut a region out of the page and count matches, which
 * lets a test state that something appears an exact number of times in one place. The last two
 * tests need no page and call the template compiler and the title lookup directly.
 */
#include "app/server/shell_page.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "page_fixture.hpp"

namespace brelvix::app {
namespace {

// The search resumes one character after the start of the previous match, so overlapping matches
// count separately: "aa" is found twice in "aaa".
size_t count(std::string_view text, std::string_view needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// Gives the text after the first `from` up to the next `to`, or an empty string when `from` is
// absent. When `to` is absent the length becomes huge and substr clamps it, so the rest of the
// text comes back. The result is an owned copy because callers pass the body of a temporary
// response, which is gone once the statement ends.
std::string between(std::string_view text, std::string_view from, std::string_view to) {
  size_t start = text.find(from);
  if (start == std::string_view::npos) return {};
  start += from.size();
  return std::string(text.substr(start, text.find(to, start) - start));
}

// My orders and Flip finder share the path /flips and differ only in the query, so a match on the
// path alone would light both. Hrefs are compared with their first slash written as &#x2f;, the
// way the page escapes it.
TEST(ShellPage, MyOrdersLightsItsOwnRailItemOnly) {
  PageFixture page;
  auto answer = page.get("/flips?tab=orders");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.header("content-type"), "text/html; charset=utf-8");
  EXPECT_EQ(answer.header("cache-control"), "no-cache");
  EXPECT_NE(answer.body.find("<title>My orders — Brelvix</title>"), std::string::npos);
  EXPECT_NE(answer.body.find(R"(<a href="&#x2f;flips?tab=orders" class="on" data-tip="My orders")"), std::string::npos);
  EXPECT_NE(answer.body.find(R"(<a href="&#x2f;flips" data-tip="Flip finder")"), std::string::npos);
  // Only a lit rail item has the class directly before data-tip, so this counts lit items across
  // the whole page.
  EXPECT_EQ(count(answer.body, R"(" class="on" data-tip=)"), 1u);
  EXPECT_EQ(count(answer.body, "<hr>"), 3u) << "a divider between the four rail groups";
}

// The slice runs from the strip's opening tag to "<main". If that tag changed, the slice would be
// empty and the first check would pass by itself; the three checks after it would then fail.
TEST(ShellPage, WithoutPilotsTheFleetStripHoldsOnlyItsEndControls) {
  PageFixture page;
  std::string fleet = between(page.get("/").body, R"(<div class="fleet" aria-label="Your pilots">)", "<main");
  EXPECT_EQ(fleet.find("fleet-acct"), std::string::npos);
  EXPECT_NE(fleet.find(R"(data-fleet-invite title="Invite to fleet">⚑</button>)"), std::string::npos);
  EXPECT_NE(fleet.find(R"(data-play-all title="Press Play in the EVE launcher for every account">▶ Play all)"),
            std::string::npos);
  EXPECT_NE(fleet.find(R"(<a class="btn sm" href="/access" title="Grant EVE permissions and add a character">+ Account</a>)"),
            std::string::npos);
}

// The names contain & and < on purpose, because they end up in element text, in title attributes
// and in query strings, and each place needs its own form: "Main & Co" is &amp; in HTML but %26 in
// the account link.
TEST(ShellPage, GroupsPilotsByAccountWithEscapingAndTheUnassignedGroup) {
  PageFixture page;
  page.pilots = fixture_pilots();
  page.pilots[3].needs_relogin = true;  // Dee is no longer signed in
  std::string body = page.get("/character/90000001").body;
  std::string fleet = between(body, R"(<div class="fleet" aria-label="Your pilots">)", "<main");
  // Listed in page order: each account's name, its pilots, then its controls, with the Unassigned
  // group after the named accounts and the end controls last.
  const char* in_order[] = {
      R"(<span class="fleet-acct-name" title="Account Main &amp; Co">Main &amp; Co</span>)",
      R"(<a class="pilot on" href="/character/90000001" title="Ava Kestrel">)",
      R"(<b>Ava Kestrel <span class="star">★</span></b><span>trader</span>)",
      R"(<b>Bo &lt;Tank&gt;</b><span>signed in</span>)",
      R"(data-play="Main &amp; Co" title="Press Play for Main &amp; Co in the EVE launcher">▶</button>)",
      R"(href="/access?account=Main%20%26%20Co" title="EVE access for Main &amp; Co">+</a>)",
      R"(>alt acct</span>)",
      R"(<a class="pilot" href="/character/90000003")",
      R"(href="/access?account=alt%20acct")",
      R"(<span class="fleet-acct-name" title="Account Unassigned">Unassigned</span>)",
      R"(<b>Dee Free</b><span>needs login</span>)",
      R"(href="/access?account=" title="EVE access for Unassigned">+</a>)",
      R"(<div class="fleet-end">)",
  };
  // Each search starts where the previous piece was found, so a piece that exists but stands too
  // early counts as missing.
  size_t at = 0;
  for (const char* piece : in_order) {
    size_t found = fleet.find(piece, at);
    // Has to stop the test, since npos as the next starting point would make every later piece
    // fail as well.
    ASSERT_NE(found, std::string::npos) << piece;
    at = found;
  }
  // The quote in the needle keeps the strip's data-play-all button out of the count.
  EXPECT_EQ(count(fleet, "data-play=\""), 2u) << "no Play button for Unassigned";
  EXPECT_NE(fleet.find("https:&#x2f;&#x2f;images.evetech.net&#x2f;characters&#x2f;90000001&#x2f;portrait?size=64"),
            std::string::npos);
}

// The path segment after the id picks the tab, and a ?tab= in the query does not change it. An id
// has to fit a signed 64-bit integer: 9223372036854775808 is one above the maximum and gives 400,
// while "+5" is accepted and comes back as 5 in the links. An unknown segment such as "bogus"
// still gives a page with all eight tabs, none of them on.
TEST(ShellPage, PilotPagesShowTheTabsAndLightNoRailItem) {
  PageFixture page;
  struct Case {
    const char* target;
    int status;
    const char* tab_on;  // nullptr: no tab on
  };
  const Case cases[] = {
      {"/character/abc", 400, nullptr},
      {"/character/9223372036854775808", 400, nullptr},
      {"/character/+5", 200, R"(<a href="&#x2f;character&#x2f;5" class="on">Overview</a>)"},
      {"/character/5", 200, R"(<a href="&#x2f;character&#x2f;5" class="on">Overview</a>)"},
      {"/character/5?tab=assets", 200, R"(<a href="&#x2f;character&#x2f;5" class="on">Overview</a>)"},
      {"/character/5/assets", 200, R"(<a href="&#x2f;character&#x2f;5&#x2f;assets" class="on">Assets</a>)"},
      {"/character/-5/wallet", 200, R"(<a href="&#x2f;character&#x2f;-5&#x2f;wallet" class="on">Wallet</a>)"},
      {"/character/5/bogus", 200, nullptr},
  };
  for (const auto& c : cases) {
    auto answer = page.get(c.target);
    EXPECT_EQ(answer.status, c.status) << c.target;
    // The error cases end here, as the checks below describe a rendered pilot page.
    if (c.status != 200) continue;
    std::string tabs = between(answer.body, R"(<nav class="subnav">)", "</nav>");
    EXPECT_EQ(count(tabs, "<a "), 8u) << c.target;
    EXPECT_EQ(count(tabs, R"( class="on")"), c.tab_on ? 1u : 0u) << c.target;
    if (c.tab_on) {
      EXPECT_NE(tabs.find(c.tab_on), std::string::npos) << c.target;
    }
    EXPECT_EQ(count(answer.body, R"(" class="on" data-tip=)"), 0u) << c.target;
    EXPECT_NE(answer.body.find("<title>Character — Brelvix</title>"), std::string::npos) << c.target;
  }
  EXPECT_EQ(page.get("/").body.find("subnav"), std::string::npos);
}

// The note is decoded, trimmed and then escaped: "%20Saved%20" shows as "Saved", and "%3Cb%3E"
// shows as literal text instead of a tag. The bad=1 parameter only adds a class to the banner.
TEST(ShellPage, NoteBannerComesFromTheQueryAndIsEscaped) {
  PageFixture page;
  EXPECT_NE(page.get("/lp?note=%20Saved%20&bad=1").body.find(R"(<p class="alert bad" role="status">Saved</p>)"),
            std::string::npos);
  EXPECT_NE(page.get("/lp?note=%3Cb%3E").body.find(R"(<p class="alert" role="status">&lt;b&gt;</p>)"),
            std::string::npos);
  // A percent sign without two hex digits rejects the whole request, even though the note is only
  // decoration.
  EXPECT_EQ(page.get("/lp?note=%ZZ").status, 400);
}

// The renderer is replaced by one that records its request, so the test sees exactly what the
// shell passes on. `seen` keeps its value between requests, which is why neighbouring cases expect
// different screens.
TEST(ShellPage, HandsTheScreenIdTabAndQueryToTheRenderer) {
  PageFixture page;
  ScreenRequest seen;
  page.screens = [&](const ScreenRequest& request) {
    seen = request;
    return std::string("<p id=body>raw <b>body</b></p>");
  };
  struct Case {
    const char* target;
    const char* screen;
    std::optional<std::string> tab;
  };
  // The tab can change the screen id: /flips becomes "orders" with tab=orders but stays "flips"
  // with tab=deals. A plus sign in the query decodes to a space, and a missing tab is nullopt, not
  // an empty string.
  const Case cases[] = {
      {"/flips?tab=orders&type_id=5", "orders", "orders"},
      {"/flips?tab=deals", "flips", "deals"},
      {"/?tab=x+y", "dashboard", "x y"},
      {"/lp", "lp", std::nullopt},
  };
  for (const auto& c : cases) {
    auto answer = page.get(c.target);
    EXPECT_EQ(seen.screen_id, c.screen) << c.target;
    EXPECT_EQ(seen.tab, c.tab) << c.target;
    EXPECT_FALSE(seen.character_id) << c.target;
    // The renderer's HTML goes into the page as it is, so escaping inside a screen is the
    // renderer's own duty.
    EXPECT_NE(answer.body.find("<main class=\"content\">\n<p id=body>raw <b>body</b></p>"), std::string::npos);
  }
  page.get("/flips?tab=orders&type_id=5");
  EXPECT_EQ(seen.query, (QueryMap{{"tab", "orders"}, {"type_id", "5"}}));
  // With both present, the path's "assets" wins as the tab, while the query map still holds
  // "skills" as it was sent.
  page.get("/character/7/assets?tab=skills");
  EXPECT_EQ(seen.screen_id, "character");
  EXPECT_EQ(seen.character_id, 7);
  EXPECT_EQ(seen.tab, "assets");
  EXPECT_EQ(seen.query, (QueryMap{{"tab", "skills"}}));
}

// The exception is contained: the answer stays 200 and keeps the shell and the right title, and
// only the content area tells of the failure.
TEST(ShellPage, ARendererThatThrowsGivesTheLoaderFailureInsideTheShell) {
  PageFixture page;
  page.screens = [](const ScreenRequest&) -> std::string { throw std::runtime_error("boom"); };
  auto answer = page.get("/market");
  EXPECT_EQ(answer.status, 200);
  EXPECT_NE(answer.body.find("<p>The page loader failed.</p>"), std::string::npos);
  EXPECT_NE(answer.body.find("<title>Market hubs — Brelvix</title>"), std::string::npos);
}

TEST(ShellPage, ShellDataIsJsonThatCannotCloseItsScript) {
  PageFixture page;
  std::string data = between(page.get("/flips?tab=orders").body, R"(<script id="shell-data" type="application/json">)",
                             "</script>");
  EXPECT_EQ(data.find_first_of("<>&'"), std::string::npos);
  EXPECT_NE(data.find("\\u003crect"), std::string::npos);
  auto json = nlohmann::json::parse(data);
  // Stops before the indexing below, because operator[] past the end of a non-const json array
  // would silently add nulls.
  ASSERT_EQ(json["screens"].size(), 20u);
  EXPECT_EQ(json["screens"][4]["href"], "/flips?tab=orders");
  EXPECT_EQ(json["screens"][4]["on"], true);
  EXPECT_EQ(json["screens"][4]["pip"], "outbid");
  EXPECT_TRUE(json["screens"][3]["pip"].is_null());
  ASSERT_EQ(json["actions"].size(), 8u);
  EXPECT_EQ(json["actions"][7], (nlohmann::json{{"id", "refresh"}, {"label", "Reload from ESI"}, {"method", "GET"},
                                               {"path", "?refresh=1"}}));
}

TEST(ShellPage, DonationCardAndStatusNoteFollowTheirSources) {
  PageFixture page;
  std::string plain = page.get("/").body;
  EXPECT_EQ(plain.find("donate"), std::string::npos);
  EXPECT_NE(plain.find(R"(<a class="status-update" href="/update" hidden></a>)"), std::string::npos);
  EXPECT_NE(plain.find(R"(<a class="muted" href="/update">Brelvix 0.7.5</a><span>ESI 2026-08-18</span>)"),
            std::string::npos);
  // The apostrophe shows that the name is escaped both as element text and inside the data-copy
  // attribute.
  page.support_name = "Isk O'Brien";
  std::string with = page.get("/").body;
  EXPECT_NE(with.find(R"(<button type="button" class="rail-donate" data-donate-toggle)"), std::string::npos);
  EXPECT_NE(with.find(R"(<div class="donate-name">Isk O&#x27;Brien</div>)"), std::string::npos);
  EXPECT_NE(with.find(R"(data-copy="Isk O&#x27;Brien">Copy name</button>)"), std::string::npos);
}

TEST(ShellTemplate, ABrokenTemplateIsRefused) {
  EXPECT_TRUE(ShellTemplate::compile("<html>{{title}}</html>", ShellSources{}));
  // The rail section is opened and never closed. The refusal speaks of the page's end although the
  // template text does contain </html>.
  auto broken = ShellTemplate::compile("<html>{{#rail}}</html>", ShellSources{});
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error(), "the page stops before </html>");
}

TEST(ShellTitle, ComesFromThePageId) {
  EXPECT_EQ(shell_title("pi"), "Planets (PI)");
  EXPECT_EQ(shell_title("login"), "Add a character");
  EXPECT_EQ(shell_title("character"), "Character");
  // An unknown id falls back to the same title as a pilot page.
  EXPECT_EQ(shell_title("nope"), "Character");
}

}  // namespace
}  // namespace brelvix::app
