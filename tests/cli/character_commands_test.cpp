// The pilot commands of the real program: chars, set and login against the fake SSO.

#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/pilots/character_store.hpp"
#include "support/fake_sso.hpp"
#include "support/program_run.hpp"
#include "support/serve_process.hpp"
#include "support/temp_home.hpp"

namespace brelvix::cli {
namespace {

testing::ProgramResult run(std::vector<std::string> args) { return testing::run_brelvix(std::move(args)); }

class CharacterCommandsTest : public ::testing::Test {
 protected:
  // home_ is built before SetUp runs, so the configuration is read again with the temporary home
  // in place.
  void SetUp() override { core::config_reload(); }

  // Saves to disk because the program under test runs as its own process and sees only what the
  // file holds.
  void store(std::vector<core::Character> pilots, int64_t main_id) {
    auto store = core::load_character_store().value();
    for (core::Character& pilot : pilots) store.upsert(std::move(pilot));
    store.set_main(main_id);
    ASSERT_TRUE(store.save());
  }
  // expires_in counts seconds from now; a negative value gives an access token that has already
  // expired.
  static core::Character pilot(int64_t id, std::string name, std::string account, double expires_in,
                               bool needs_relogin = false) {
    core::Character c;
    c.character_id = id;
    c.name = std::move(name);
    c.refresh_token = "r";
    c.owner_hash = "o";
    c.access_token = "a";
    c.expires_at = base::unix_seconds(std::chrono::system_clock::now()) + expires_in;
    c.account = std::move(account);
    c.needs_relogin = needs_relogin;
    return c;
  }

  testing::TempHome home_;
};

TEST_F(CharacterCommandsTest, CharsPrintsTheTableOrSaysThereAreNone) {
  EXPECT_EQ(run({"chars"}).out, "No characters yet. Run `brelvix login`.\n");
  // Minutes left are rounded down: 59 seconds print as 0m. Ana's 30 spare seconds keep her at 30m
  // while the program starts; with exactly 1800 seconds she would drop to 29m. Needing a new login
  // wins over a token that is good for another hour, and an expired token alone still counts as
  // ok. The long name overruns its column, so its ID follows without a gap and nothing is cut.
  store({pilot(2112, "Ana Ace", "Main", 30 * 60 + 30), pilot(7, "Bo", "", 59),
         pilot(9, "A Name Of Exactly Twenty-Eight", "alts", 3600, true), pilot(11, "Cy", "alts", -10)},
        2112);
  auto listed = run({"chars"});
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(listed.out,
            "  Character                   ID          Account       Token\n"
            "* Ana Ace                     2112        Main          ok (30m left)\n"
            "  Bo                          7           -             ok (0m left)\n"
            "  A Name Of Exactly Twenty-Eight9           alts          RELOGIN NEEDED\n"
            "  Cy                          11          alts          ok (refreshes on use)\n");
}

// A pilot is found by name in any letter case, by part of a name or by ID. The part \xC3\xA9mi
// finds \xC3\x89mile, so case is ignored beyond ASCII too.
TEST_F(CharacterCommandsTest, SetUpdatesThePilotItFinds) {
  store({pilot(1, "Ana Ace", "", 0), pilot(2, "Anna Bell", "", 0), pilot(3, "\xC3\x89mile", "", 0)}, 1);
  auto role = run({"set", "ana ace", "--role", "trader", "--account", "Haulers"});
  EXPECT_EQ(role.code, 0) << role.err;
  EXPECT_EQ(role.out, "Updated Ana Ace.\n");
  auto main = run({"set", "\xC3\xA9mi", "--main"});
  EXPECT_EQ(main.out, "Updated \xC3\x89mile.\n");
  EXPECT_EQ(run({"set", "2"}).out, "Updated Anna Bell.\n");

  // Read back after the runs, since they changed the file and not this process's memory. Making
  // pilot 3 the main one must also have taken the flag from pilot 1.
  auto stored = core::load_character_store().value();
  EXPECT_EQ(stored.get(1)->role, "trader");
  EXPECT_EQ(stored.get(1)->account, "Haulers");
  EXPECT_FALSE(stored.get(1)->main);
  EXPECT_TRUE(stored.get(3)->main);

  struct Refusal {
    const char* who;
    const char* err;
  };
  for (const Refusal& c : {Refusal{"zed", "No character matching 'zed'. Run `brelvix chars`.\n"},
                           Refusal{"An", "'An' is ambiguous: Ana Ace, Anna Bell\n"}}) {
    auto refused = run({"set", c.who, "--role", "missions"});
    EXPECT_EQ(refused.code, 1) << c.who;
    EXPECT_EQ(refused.err, c.err) << c.who;
  }
}

TEST_F(CharacterCommandsTest, SetRefusesAnUnknownRoleAndChangesNothing) {
  store({pilot(1, "Ana Ace", "", 0)}, 1);
  auto file = core::config_read()->characters_path;
  // Opens the file anew on each call, so a later call sees what the program wrote in between.
  auto bytes = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes();
  // Roles match exactly, so a capital letter or a leading space is enough for a refusal. The valid
  // --main and --account beside the bad role must not be applied either, which the byte comparison
  // would reveal. The exit code is 2 for a usage error, against 1 for a pilot that isn't found.
  for (const char* role : {"admin", "Trader", " missions"}) {
    auto refused = run({"set", "Ana Ace", "--role", role, "--main", "--account", "Alts"});
    EXPECT_EQ(refused.code, 2) << role;
    EXPECT_EQ(refused.err, "Unknown role '" + std::string(role) +
                               "'. The role is one of: \"\", \"missions\", \"trader\" (empty for none).\n")
        << role;
    EXPECT_EQ(bytes(), before) << role;
  }
  EXPECT_EQ(run({"set", "Ana Ace", "--role", ""}).code, 0) << "empty is no role";
}

// The test plays the browser: it starts the program, takes the state from the printed address,
// calls the callback with it and then waits for the program to end.
TEST_F(CharacterCommandsTest, LoginSignsAPilotInThroughTheBrowsersRedirect) {
  // The port goes into the callback address, so it has to be chosen and exported before the
  // program starts.
  uint16_t port = testing::free_loopback_port();
  testing::ScopedEnv client("EVE_CLIENT_ID", "client-abc");
  std::string callback = "http://127.0.0.1:" + std::to_string(port) + "/callback";
  testing::ScopedEnv callback_env("EVE_CALLBACK_URL", callback.c_str());
  // No browser to open: the printed address is the way in.
  testing::ScopedEnv path("PATH", home_.root().c_str());
  testing::FakeSso sso;
  // exp is in Unix seconds; 4e9 falls in the year 2096, so the token isn't expired.
  sso.answer_tokens(testing::SsoClaims{.character_id = 2112, .name = "Ana Ace", .exp = 4e9});

  testing::ProgramProcess login("brelvix", {"login", "--account", "Main"});
  std::string printed = login.read_lines(2);
  ASSERT_TRUE(printed.starts_with("Opening EVE login. If the browser stays closed, visit:\n" + sso.base_url() +
                                  "/v2/oauth/authorize?response_type=code&"))
      << printed;
  // The 7 skips "&state=". The rest of the line is taken as the value, so state has to be the last
  // parameter; pop_back drops the newline.
  std::string state = printed.substr(printed.find("&state=") + 7);
  state.pop_back();
  httplib::Client browser("127.0.0.1", port);
  auto answer = browser.Get("/callback?code=c0de&state=" + state);
  // The listener may not be up yet when the address is read. A failed connection is tried again up
  // to 100 times, 50 ms apart, so for about five seconds; another kind of error ends the loop at
  // once.
  for (int attempt = 0; !answer && answer.error() == httplib::Error::Connection && attempt < 100; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    answer = browser.Get("/callback?code=c0de&state=" + state);
  }
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  auto done = login.finish();
  EXPECT_EQ(done.code, 0) << done.err;
  EXPECT_TRUE(done.out.ends_with("\n\nLogged in Ana Ace\n")) << done.out;

  // The comparison stops at "ok (" because the minutes left vary. The star shows that the first
  // pilot to log in becomes the main one without `set --main`.
  auto listed = run({"chars"});
  EXPECT_NE(listed.out.find("* Ana Ace                     2112        Main          ok ("), std::string::npos)
      << listed.out;
}

TEST_F(CharacterCommandsTest, LoginWithoutAClientIdSaysWhatToDo) {
  // An empty value counts as not set.
  testing::ScopedEnv client("EVE_CLIENT_ID", "");
  auto refused = run({"login"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "EVE_CLIENT_ID is not set. Put it in the app .env (developers.eveonline.com).\n");
}

}  // namespace
}  // namespace brelvix::cli
