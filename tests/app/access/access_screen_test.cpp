#include "app/access/access_screen.hpp"

#include <ranges>

#include <fmt/format.h>

#include "access_fixture.hpp"

namespace brelvix::app {
namespace {

using AccessScreenTest = AccessTest;

// The table row of the pilot with that name, or the empty text.
std::string row_of(const std::string& page, std::string_view name) {
  size_t at = page.find(std::string(">") + std::string(name) + "</a></td>");
  if (at == std::string::npos) return "";
  size_t start = page.rfind("<tr>", at);
  return page.substr(start, page.find("</tr>", at) - start);
}

TEST_F(AccessScreenTest, AFreshHomeShowsTheSetupAndAnEmptyTable) {
  std::string page = render_access_page("");
  EXPECT_TRUE(page.starts_with("<section class=\"panel\"><header><h2>EVE access</h2></header><div class=\"scroll body\">"
                               "<ol class=\"steps\"><li class=\"todo\"><b>Register an EVE application</b>"));
  EXPECT_EQ(std::ranges::distance(std::string_view(page) | std::views::split(std::string_view("<li class=\"todo\">"))), 5)
      << "four open steps";
  EXPECT_TRUE(contains(page, "<h3>Set up EVE access</h3>"));
  EXPECT_TRUE(contains(page, "<input name=\"client_id\" value=\"\" required>"));
  EXPECT_TRUE(contains(page, "<input name=\"contact\" value=\"\" required>"));
  EXPECT_TRUE(contains(page, "<p class=\"muted small\">The star map is not loaded yet.</p>"));
  EXPECT_TRUE(contains(page, "<form method=\"post\" action=\"/access/sde\""));
  EXPECT_TRUE(contains(page, "<input name=\"account\" value=\"\" placeholder=\"Account label\"> "
                             "<button class=\"btn sm primary\">Add a character</button>"));
  EXPECT_TRUE(contains(page, "<tbody><tr><td colspan=\"7\">No characters yet.</td></tr></tbody>"));
  EXPECT_TRUE(contains(page, "data-copy=\"esi-alliances.read_contacts.v1 esi-assets.read_assets.v1 "));
  EXPECT_TRUE(contains(page, "<li><b>Assets and orders</b> \xE2\x80\x94 Hangars, fittings,"));
  EXPECT_TRUE(contains(page, "<tr><td><b>Mail</b></td><td>Only the unread count on the fleet strip."));
  EXPECT_TRUE(contains(page, "<p>Brelvix 0.7.5. Brelvix is free, by players for players. <a href=\"/update\">"));
  EXPECT_TRUE(contains(page, "<a href=\"/report\">Problem report</a>"));
  EXPECT_FALSE(contains(page, "<h3>Community</h3>")) << "no site configuration";
  EXPECT_FALSE(contains(page, "Shared EVE application"));
}

TEST_F(AccessScreenTest, EachPilotShowsItsStatusAndWhatItLacks) {
  core::Character relogin = test_pilot(11, "Rae <Relog>", "Main & Co", "trader", true);
  relogin.needs_relogin = true;
  core::Character partial = test_pilot(12, "Pia", "Main & Co");
  std::erase(partial.scopes, "esi-contracts.read_character_contracts.v1");
  store_pilots({relogin, partial, test_pilot(13, "Quinn", "alt", "missions"), test_pilot(14, "Odd", "alt", "boss")});
  std::string page = render_access_page("");

  std::string rae = row_of(page, "Rae &lt;Relog&gt;");
  EXPECT_TRUE(rae.starts_with("<tr><td><a href=\"/character/11\">Rae &lt;Relog&gt;</a></td><td>Main &amp; Co</td>"
                              "<td><b class=\"good\">Main</b></td>"))
      << rae;
  EXPECT_TRUE(contains(rae, "<td class=\"bad\">Needs login</td><td>Wallet, Assets and orders, Skills and clones, "
                            "Location, Mining ledger, Open a market window, Set a destination, Fleet invite, Mark "
                            "gankers in local</td>"));
  EXPECT_TRUE(contains(rae, "<option value=\"trader\" selected>Trader</option>"));
  EXPECT_TRUE(contains(rae, "<input type=\"hidden\" name=\"account\" value=\"Main &amp; Co\">"));
  EXPECT_TRUE(contains(rae, "<button class=\"btn sm danger\">Remove Rae &lt;Relog&gt; from Brelvix</button>"));
  EXPECT_FALSE(contains(rae, "Make main"));

  std::string pia = row_of(page, "Pia");
  EXPECT_TRUE(contains(pia, "<td class=\"warnc\">Missing a permission</td><td>Assets and orders</td>")) << pia;
  EXPECT_TRUE(contains(pia, "<input type=\"hidden\" name=\"id\" value=\"12\"><input type=\"hidden\" name=\"action\" "
                            "value=\"main\"><button class=\"btn sm\">Make main</button>"));
  EXPECT_TRUE(contains(pia, "<option value=\"\" selected>None</option>"));

  std::string quinn = row_of(page, "Quinn");
  EXPECT_TRUE(contains(quinn, "<td class=\"good\">Ready</td><td>\xE2\x80\x94</td>")) << quinn;
  EXPECT_TRUE(contains(quinn, "<option value=\"missions\" selected>Missions</option>"));
  EXPECT_FALSE(contains(row_of(page, "Odd"), "selected")) << "a role that is no row selects nothing";
}

TEST_F(AccessScreenTest, TheSharedVariantTellsWhichApplicationIsInUse) {
  write_env(fmt::format("EVE_CLIENT_ID= {} \nEVE_CONTACT=me@example.com\n", TEST_SHARED_ID));
  std::string page = render_access_page("", fmt::format("{}  ", TEST_SHARED_ID));
  EXPECT_TRUE(contains(page, "<h3>EVE application</h3><p><b class=\"good\">Shared EVE application</b> (built in)."));
  EXPECT_TRUE(contains(page, "<input name=\"contact\" value=\"me@example.com\" required>"));
  EXPECT_TRUE(contains(page, "<input name=\"client_id\" value=\"\" placeholder=\"shared (built in)\">"));
  EXPECT_FALSE(contains(page, "/access/shared"));
  EXPECT_FALSE(contains(page, "Register an EVE application")) << "no such step with a shared application";

  write_env("EVE_CLIENT_ID=own-id\nEVE_CONTACT=me@example.com\n");
  page = render_access_page("", TEST_SHARED_ID);
  EXPECT_TRUE(contains(page, "<b class=\"warnc\">Your own EVE application</b> (client id <code>own-id</code>)"));
  EXPECT_TRUE(contains(page, "<form method=\"post\" action=\"/access/shared\" class=\"inline\"><input type=\"hidden\" "
                             "name=\"contact\" value=\"me@example.com\">"));
  EXPECT_TRUE(contains(page, "<input name=\"client_id\" value=\"own-id\" placeholder=\"shared (built in)\">"));
}

TEST_F(AccessScreenTest, OutsideTextIsEscaped) {
  write_env("EVE_CALLBACK_URL=http://localhost:1/<b>\"x\"\nEVE_CLIENT_ID=a<b\nEVE_CONTACT=me<x>&y\n");
  ScreenRequest request;
  request.screen_id = "access";
  request.query = {{"account", "Al \"Q\" <z>"}};
  std::string page = render_access_screen(request, {});
  const std::string callback = "http://localhost:1/&lt;b&gt;&quot;x&quot;";
  EXPECT_TRUE(contains(page, "Callback <code>" + callback + "</code>. Paste every scope"));
  EXPECT_TRUE(contains(page, "<input name=\"callback\" value=\"" + callback + "\" readonly>"));
  EXPECT_TRUE(contains(page, "<input name=\"client_id\" value=\"a&lt;b\" required>"));
  EXPECT_TRUE(contains(page, "<input name=\"contact\" value=\"me&lt;x&gt;&amp;y\" required>"));
  EXPECT_TRUE(contains(page, "<input name=\"account\" value=\"Al &quot;Q&quot; &lt;z&gt;\""));
  EXPECT_FALSE(contains(page, "<b>\"x\""));
}

TEST_F(AccessScreenTest, ACompleteSetupHasNoStepsList) {
  write_env("EVE_CLIENT_ID=abc\nEVE_CONTACT=me@example.com\n");
  install_star_map(3001);
  store_pilots({test_pilot(1, "Ana", "Main", "", true)});
  std::string page = render_access_page("");
  EXPECT_FALSE(contains(page, "class=\"steps\""));
  EXPECT_TRUE(contains(page, "<h3>EVE application</h3>"));
  EXPECT_TRUE(contains(page, "<p class=\"muted small\">Star map build 3001 is loaded.</p>"));
}

TEST_F(AccessScreenTest, AnUnreadableCharacterFileIsTheOnlyPanel) {
  std::ofstream(home_.data() / "characters.json") << "[";
  EXPECT_EQ(render_access_page(""),
            "<section class=\"panel\"><header><h2>EVE access</h2></header><div class=\"scroll\"><p class=\"bad\">"
            "Couldn't open the character file.</p></div></section>");
}

}  // namespace
}  // namespace brelvix::app
