// Opening an item's market window in a pilot's game client through the fake ESI, and the
// focus hook the client previews install.
#include "app/market/ticket_effects.hpp"

#include <fstream>

#include "ticket_fixture.hpp"

namespace brelvix::app {
namespace {

// Checks that open_in_game_market picks a pilot, posts the window request to ESI and reports the
// outcome as a MarketOpenResult. The constructor installs a focus hook that records names in
// focused_, so a test can tell whether a client was brought forward. Success must both send a
// request and call the hook, while a refusal must leave the hook uncalled.
class TicketEffectsTest : public TicketTest {
 protected:
  TicketEffectsTest() {
    install_focus_after_open([this](std::string_view name) { focused_.emplace_back(name); });
  }
  // The hook holds a pointer to this fixture and outlives it unless removed, so a later open would
  // write into a destroyed focused_.
  ~TicketEffectsTest() override { install_focus_after_open(nullptr); }

  std::vector<std::string> focused_;
};

TEST_F(TicketEffectsTest, OpensInTheChosenPilotsClientAndBringsItForward) {
  sign_in_ana_and_bo();
  domain::MarketOpenResult opened = open_in_game_market("Ana", 34);
  EXPECT_EQ(opened, (domain::MarketOpenResult{"Opened in Ana's client.", true, false, "Ana"}));
  auto asked = window_requests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].body, "{}");
  EXPECT_EQ(asked[0].param("type_id"), "34");
  EXPECT_EQ(asked[0].header("Authorization"), fmt::format("Bearer access-{}", AVA));
  EXPECT_EQ(focused_, std::vector<std::string>{"Ana"});

  // No name: the trader, else the first main.
  EXPECT_EQ(open_in_game_market("", 35).pilot, "Bo");
  // Nobody is a trader now, so the empty name falls through to the main, Ana.
  sign_in({pilot(AVA, "Ana", true), pilot(BO, "Bo")});
  EXPECT_EQ(open_in_game_market("", 35).pilot, "Ana");
  EXPECT_EQ(focused_, (std::vector<std::string>{"Ana", "Bo", "Ana"}));
}

TEST_F(TicketEffectsTest, APilotWhoCantOpenWindowsIsToldWhyAndNothingIsAsked) {
  core::Character old_scopes = testing::signed_in_pilot(AVA, "Ana", {"esi-markets.read_character_orders.v1"});
  old_scopes.main = true;
  core::Character relogin = pilot(BO, "Bo", false, true);
  sign_in({old_scopes, relogin});
  struct Case {
    const char* pilot;
    domain::MarketOpenResult result;
  };
  // Names match by exact case: "ana" is unknown although Ana is signed in. Only pilots who are
  // found but can't open windows set needs_grant, the third field.
  const Case cases[] = {
      {"Ana", {"Ana can open a market window after you grant it on EVE access.", false, true, ""}},
      {"Bo", {"Bo can open a market window after you grant it on EVE access.", false, true, ""}},
      {"Nobody", {"Unknown character.", false, false, ""}},
      {"ana", {"Unknown character.", false, false, ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(open_in_game_market(c.pilot, 34), c.result) << c.pilot;
  sign_in({pilot(CY, "Cy")});
  EXPECT_EQ(open_in_game_market("", 34).message, "Unknown character.") << "neither trader nor main";
  // Breaks the store for good, so it has to follow the cases that need a readable one.
  std::ofstream(home_.data() / "characters.json") << "{not json";
  EXPECT_EQ(open_in_game_market("Ana", 34).message, "Couldn't open the character file.");
  EXPECT_TRUE(window_requests().empty());
  EXPECT_TRUE(focused_.empty());
}

TEST_F(TicketEffectsTest, RefusalsOfTheLoginOrOfEsiSayWhat) {
  sign_in_ana_and_bo();
  // Replaces the 204 answer set by the fixture. A 403 from ESI does not set needs_grant, and its
  // body is quoted in the message.
  fake_.on("POST", OPEN_WINDOW_PATH, testing::json_answer(R"json({"error":"token is not valid for scope(s)"})json", 403));
  domain::MarketOpenResult refused = open_in_game_market("Ana", 34);
  EXPECT_FALSE(refused.opened);
  EXPECT_FALSE(refused.needs_grant);
  EXPECT_EQ(refused.message,
            R"json(Couldn't open it: ESI 403 on /ui/openwindow/marketdetails: {"error":"token is not valid for scope(s)"})json");
  {
    // The contact is what every ESI client sends; without it no client is made.
    testing::ScopedEnv no_contact("EVE_CONTACT", nullptr);
    core::config_reload();
    EXPECT_EQ(open_in_game_market("Ana", 34), (domain::MarketOpenResult{"Couldn't use Ana's login.", false, false, ""}));
  }
  // Runs after the block ends, once EVE_CONTACT is back, so later tests don't inherit a
  // configuration without it.
  core::config_reload();
  EXPECT_TRUE(focused_.empty());
}

}  // namespace
}  // namespace brelvix::app
