/*
 * Runs launch_account and launch_all_accounts against a scripted launcher that records each call.
 * A launch starts the launcher if it isn't running, probes it with "list" until it answers without
 * an error, then sends "play" with the account's pilot names. The last word of the matched card is
 * stored in the preferences under the account and serves as a second try when no pilot's card is
 * found. Waits are measured on base::clock(), and runs from several threads must not overlap.
 */
#include "app/places/game_launch.hpp"

#include <atomic>
#include <deque>
#include <functional>
#include <thread>

#include "core/settings.hpp"
#include "places_fixture.hpp"
#include "platform/launcher_automation.hpp"

namespace brelvix::app {
namespace {

using platform::LauncherAnswer;

LauncherAnswer error_answer(std::string code) {
  LauncherAnswer answer;
  answer.error = std::move(code);
  return answer;
}

// The card is the text shown for the account, and its last word is what a launch may remember.
LauncherAnswer played(std::string status, std::string card, std::string button = "PLAY") {
  LauncherAnswer answer;
  answer.status = std::move(status);
  answer.card = std::move(card);
  answer.button = std::move(button);
  return answer;
}

// A launcher that answers each run from a script and records what it was asked.
class ScriptedLauncher final : public platform::LauncherAutomation {
 public:
  bool running = true;
  bool can_start = true;
  int starts = 0;
  // Has to be set before run() is called, because calling an empty std::function throws. The
  // fixture's constructor sets a first one.
  std::function<LauncherAnswer(std::string_view action, std::span<const std::string> names)> answer;
  std::vector<std::pair<std::string, std::vector<std::string>>> runs;

  bool launcher_running() override { return running; }
  // A failed start is still counted but leaves running false, so the next launch has to start the
  // launcher again.
  std::expected<std::string, std::string> start_launcher() override {
    ++starts;
    if (!can_start) return std::unexpected(std::string("EVE launcher not found"));
    running = true;
    return "Launcher starting\u2026";
  }
  LauncherAnswer run(std::string_view action, std::span<const std::string> names, std::chrono::seconds) override {
    // The names are copied because a span doesn't own them, and the tests read them after the call
    // has ended.
    runs.emplace_back(std::string(action), std::vector<std::string>(names.begin(), names.end()));
    return answer(action, names);
  }
};

class GameLaunch : public PlacesTest {
 protected:
  GameLaunch() { launcher_.answer = [](std::string_view, std::span<const std::string>) { return played("launched", "Ava Kestrel Omega"); }; }

  // Declared before installed_, since members are built in that order and destroyed in reverse:
  // the launcher exists before it's installed and outlives the installation.
  ScriptedLauncher launcher_;
  platform::ScopedLauncherAutomation installed_{launcher_};
};

TEST_F(GameLaunch, APlayRemembersTheCardsLastWordForTheAccount) {
  sign_in({pilot(AVA, "Ava Kestrel", true), pilot(BO, "Bo")});
  LaunchResult result = launch_account("Unassigned");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.message, "Starting the game client\u2026");
  ASSERT_EQ(launcher_.runs.size(), 1u);
  EXPECT_EQ(launcher_.runs[0].first, "play");
  // Both pilots' names go out in a single run, so a card naming either one can match.
  EXPECT_EQ(launcher_.runs[0].second, (std::vector<std::string>{"Ava Kestrel", "Bo"}));
  // The card read "Ava Kestrel Omega", so "Omega" is kept for "Unassigned", the account of pilots
  // signed in without one.
  EXPECT_EQ(core::pref_get(LAUNCHER_ACCOUNT_NAMES_KEY), core::Json::parse(R"({"Unassigned":"Omega"})"));

  // A card without a pilot's name (case counts) leaves the word alone.
  launcher_.answer = [](std::string_view, std::span<const std::string>) { return played("launched", "AVA KESTREL Alpha"); };
  EXPECT_TRUE(launch_account("Unassigned").ok);
  EXPECT_EQ(core::pref_get(LAUNCHER_ACCOUNT_NAMES_KEY), core::Json::parse(R"({"Unassigned":"Omega"})"));

  EXPECT_EQ(launch_account("Nobody").message, "No characters on that account.");
}

TEST_F(GameLaunch, TheRememberedWordIsTriedOnlyWhenNoPilotsCardIsFound) {
  sign_in({pilot(AVA, "Ava", true, "Main")});
  ASSERT_TRUE(core::pref_put(LAUNCHER_ACCOUNT_NAMES_KEY, core::Json::parse(R"({"Main":"Omega"})")));
  // The word also fits another account's card; the pilot's own card comes first.
  launcher_.answer = [](std::string_view, std::span<const std::string> names) {
    return names[0] == "Ava" ? played("launched", "Ava Omega") : played("launched", "Zed Omega");
  };
  EXPECT_TRUE(launch_account("Main").ok);
  // A single run shows that the remembered "Omega" wasn't tried once Ava's own card was found.
  ASSERT_EQ(launcher_.runs.size(), 1u);
  EXPECT_EQ(launcher_.runs[0].second, (std::vector<std::string>{"Ava"}));

  launcher_.runs.clear();
  launcher_.answer = [](std::string_view, std::span<const std::string> names) {
    // account_not_in_launcher is the answer that leads to the second run, this time with only the
    // remembered word.
    return names[0] == "Ava" ? error_answer("account_not_in_launcher") : played("running", "Alpha Omega", "RUNNING");
  };
  LaunchResult again = launch_account("Main");
  EXPECT_EQ(again.message, "Already running.");
  ASSERT_EQ(launcher_.runs.size(), 2u);
  EXPECT_EQ(launcher_.runs[1].second, (std::vector<std::string>{"Omega"}));
}

TEST_F(GameLaunch, EachAnswerReadsAsTheLauncherMeantIt) {
  sign_in({pilot(AVA, "Ava", true)});
  struct Case {
    LauncherAnswer answer;
    bool ok;
    std::string message;
  };
  LauncherAnswer failed = error_answer("script_failed");
  // When an answer has a detail, the message shows it in place of the code; bad_action has none,
  // so there the code itself appears.
  failed.detail = "pressing Play isn't available on this platform";
  // A client already running counts as success. Any other status here that isn't a launch reads as
  // not ready, and the message quotes the button, which is blank for a default answer.
  const Case cases[] = {
      {error_answer("bad_action"), false, "Launcher automation failed: bad_action"},
      {failed, false, "Launcher automation failed: pressing Play isn't available on this platform"},
      {error_answer("not_running"), false, "The EVE launcher isn't running. Click Launch EVE first."},
      {error_answer("play_button_not_found"), false,
       "Couldn't find the launcher's Play button (a launcher update may have moved it)."},
      {error_answer("timed_out"), false, "The launcher didn't respond in time. Try again in a moment."},
      {played("running", "Ava", "RUNNING"), true, "Already running."},
      {played("not_ready", "Ava", "Update"), false, "Launcher isn't ready to play this account (it says: Update)."},
      {LauncherAnswer{}, false, "Launcher isn't ready to play this account (it says: )."},
  };
  for (const Case& c : cases) {
    launcher_.answer = [&c](std::string_view, std::span<const std::string>) { return c.answer; };
    LaunchResult result = launch_account("Unassigned");
    EXPECT_EQ(result.ok, c.ok) << c.message;
    EXPECT_EQ(result.message, c.message);
  }
}

TEST_F(GameLaunch, ALauncherJustStartedIsWaitedForFortyProbes) {
  sign_in({pilot(AVA, "Ava", true)});
  launcher_.running = false;
  launcher_.can_start = false;
  EXPECT_EQ(launch_account("Unassigned").message, "Couldn't start the EVE launcher.");
  // If the launcher can't be started, it must be neither probed nor asked to play.
  EXPECT_TRUE(launcher_.runs.empty());

  launcher_.can_start = true;
  launcher_.answer = [](std::string_view action, std::span<const std::string>) {
    // An error on "list" means not up yet. The scripted start has already set running to true, so
    // the wait depends on these probes and not on launcher_running().
    return action == "list" ? error_answer("no_accessibility") : played("launched", "Ava");
  };
  auto before = base::clock().monotonic_now();
  EXPECT_EQ(launch_account("Unassigned").message, "The launcher didn't finish starting. Try again in a moment.");
  // Forty probes a second apart make 40 seconds. The 40 runs below are all probes; a play sent
  // after giving up would make 41.
  EXPECT_EQ(base::clock().monotonic_now() - before, std::chrono::seconds(40));
  EXPECT_EQ(launcher_.runs.size(), 40u);
  EXPECT_EQ(launcher_.runs[0].second, (std::vector<std::string>{"__probe__"}));

  // Up on the third probe.
  launcher_.running = false;
  launcher_.runs.clear();
  int probes = 0;
  launcher_.answer = [&probes](std::string_view action, std::span<const std::string>) {
    // Probes 1 and 2 fail and the third returns an answer without an error, which ends the wait.
    // With the play that follows, that makes the 4 runs expected below.
    if (action == "list") return ++probes < 3 ? error_answer("not_running") : LauncherAnswer{};
    return played("launched", "Ava");
  };
  EXPECT_TRUE(launch_account("Unassigned").ok);
  EXPECT_EQ(launcher_.runs.size(), 4u);
}

TEST_F(GameLaunch, EveryAccountInTurnThreeSecondsApart) {
  // With no accounts there is nothing to fail, so the result is ok with an empty message.
  EXPECT_TRUE(launch_all_accounts().ok);
  EXPECT_EQ(launch_all_accounts().message, "");

  sign_in({pilot(AVA, "Ava", true, "Main"), pilot(BO, "Bo", false, "Alt")});
  launcher_.answer = [](std::string_view, std::span<const std::string> names) {
    return names[0] == "Bo" ? played("not_ready", "Bo", "Update") : played("launched", "Ava");
  };
  auto before = base::clock().monotonic_now();
  LaunchResult all = launch_all_accounts();
  // The pause falls between accounts and not after the last: two accounts make one gap of 3
  // seconds.
  EXPECT_EQ(base::clock().monotonic_now() - before, std::chrono::seconds(3));
  // Main started, but Alt's failure makes the whole result not ok, and the message still reports
  // both.
  EXPECT_FALSE(all.ok);
  EXPECT_EQ(all.message,
            "Main: Starting the game client\u2026 \u00b7 Alt: Launcher isn't ready to play this account (it says: Update).");
}

TEST_F(GameLaunch, TwoPlaysAtOnceNeverDriveTheLauncherTogether) {
  sign_in({pilot(AVA, "Ava", true, "Main"), pilot(BO, "Bo", false, "Alt")});
  std::atomic<int> inside{0};
  std::atomic<int> most{0};
  launcher_.answer = [&](std::string_view, std::span<const std::string>) {
    most = std::max(most.load(), ++inside);
    // Holds each run open long enough for the other thread to enter if nothing kept it out; inside
    // would then reach 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    --inside;
    return played("launched", "Ava");
  };
  // The threads play different accounts, so a lock held per account wouldn't be enough to pass.
  std::thread first([] { launch_account("Main"); });
  std::thread second([] { launch_account("Alt"); });
  // Both must end before most is read and before the counters, which the answer captures by
  // reference, go out of scope.
  first.join();
  second.join();
  EXPECT_EQ(most.load(), 1);
}

}  // namespace
}  // namespace brelvix::app
