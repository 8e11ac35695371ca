/*
 * Checks the HTML of the jump clone page, built from pilots written to the character file and ESI
 * answers from a fake service. The page draws on pilot snapshots that a process-wide cache holds
 * for 120 seconds, so a test must set its sign-ins and routes before the first render.
 */
#include "app/pilot/jump_clones_page.hpp"

#include "pilot_fixture.hpp"

namespace brelvix::app {
namespace {

using JumpClonesPage = PilotTest;

std::string panel(const char* title, const std::string& body) {
  return std::string(R"(<section class="panel"><header><h2>)") + title + R"(</h2></header><div class="scroll">)" + body +
         "</div></section>";
}

// The file stores Bo, Ava, Cy, yet the page runs Ava, Bo, Cy, so storage order does not decide the
// headings. Of the implants 9899, 1.5 and "x" in the Amarr clone, just the whole number reaches
// the table.
TEST_F(JumpClonesPage, ListsEveryPilotsHomeClonesAndImplants) {
  auto ava = pilot(AVA, "Ava & <Co>");
  ava.main = true;
  auto bo = pilot(BO, "Bo");
  auto cy = pilot(CY, "Cy");
  cy.needs_relogin = true;
  sign_in({bo, ava, cy});
  answer_full_pilot(AVA);
  answer_full_pilot(BO);
  // These two replace routes set by answer_full_pilot, so they have to come after it.
  fake_.on("GET", pilot_path(BO, "/clones"), testing::json_answer(R"({"home_location":{"location_id":60008494}})"));
  fake_.on("GET", pilot_path(BO, "/implants"), testing::json_answer("[]"));

  std::string html = render_jump_clones_page();
  EXPECT_EQ(html, panel("Jump clones",
                        "<h3>Ava &amp; &lt;Co&gt;</h3><p>Home: Jita IV - Moon 4 - Caldari Navy Assembly Plant</p>"
                        "<table><thead><tr><th>Clone</th><th>Implants</th></tr></thead><tbody>"
                        "<tr><td>Amarr VIII (Oris) - Emperor Family Academy</td><td>Ocular Filter - Basic</td></tr>"
                        "<tr><td>Keepstar</td><td></td></tr></tbody></table>"
                        R"(<p class="muted small">Active implants: Ocular Filter - Basic, Memory Augmentation - Basic</p>)"
                        "<h3>Bo</h3><p>Home: Amarr VIII (Oris) - Emperor Family Academy</p>"
                        R"(<p class="muted small">No jump clones.</p>)"
                        "<h3>Cy</h3>"
                        R"(<p class="bad">Cy&#39;s login has expired or was revoked. Run `brelvix login`.</p>)"));

  // A second open within 120 seconds reads nothing.
  fake_.clear_requests();
  // The manual clock has not moved, so the snapshots are still fresh.
  EXPECT_EQ(render_jump_clones_page(), html);
  EXPECT_TRUE(fake_.requests().empty());
}

// Here the snapshot itself fails, so the pilot gets a paragraph starting with the escaped name and
// no heading, while the others still render.
TEST_F(JumpClonesPage, APilotWhoseSnapshotFailsIsOneLine) {
  auto bo = pilot(BO, "Bo <B>");
  bo.expires_at = 0;  // no SSO answers the refresh
  sign_in({pilot(AVA, "Ava"), bo});
  answer_full_pilot(AVA);
  std::string html = render_jump_clones_page();
  EXPECT_TRUE(contains(html, "<h3>Ava</h3>"));
  EXPECT_TRUE(contains(html, "<p>Bo &lt;B&gt;: ")) << html;
  EXPECT_FALSE(contains(html, "<h3>Bo"));
}

TEST_F(JumpClonesPage, NoPilotsOrNoCharacterFile) {
  sign_in({});
  EXPECT_EQ(render_jump_clones_page(), panel("Jump clones", "<p>No characters yet.</p>"));
  // The file has to go first, since a folder cannot take the name of an existing file.
  std::filesystem::remove(home_.data() / "characters.json");
  std::filesystem::create_directories(home_.data() / "characters.json");  // a folder can't be read as the file
  EXPECT_EQ(render_jump_clones_page(), panel("Clones", "<p>Couldn't open the character file.</p>"));
}

}  // namespace
}  // namespace brelvix::app
