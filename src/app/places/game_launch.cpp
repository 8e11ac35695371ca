/*
 * Groups stored pilots by account label, drives the launcher for each group and turns its answers
 * into sentences for the user. Both account launchers go through launch_via_launcher, which takes
 * the lock and calls launch_locked; there the launcher is started if needed, Play is tried, the
 * card's word is stored and judge words the result. The mutex isn't recursive, so code that
 * already holds it must call launch_locked and not the public functions.
 */
#include "app/places/game_launch.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "base/clock.hpp"
#include "core/pilots/character_store.hpp"
#include "core/settings.hpp"
#include "platform/launcher_automation.hpp"

namespace brelvix::app {
namespace {

using platform::LauncherAnswer;

constexpr std::string_view CHARACTER_FILE_UNREADABLE = "Couldn't open the character file.";
constexpr std::chrono::seconds BETWEEN_ACCOUNTS{3};

// Pilots without a label share the text that launch_account is asked for, so "Unassigned" selects
// them like a real account.
std::string account_of(const core::Character& pilot) {
  return pilot.account.empty() ? std::string(UNASSIGNED_ACCOUNT) : pilot.account;
}

bool error_is(const LauncherAnswer& answer, std::string_view code) { return answer.error && *answer.error == code; }

LauncherAnswer run(std::string_view action, std::span<const std::string> names) {
  return platform::launcher_automation().run(action, names, platform::LAUNCHER_RUN_LIMIT);
}

// Waits for a launcher just started to show its buttons; false when it never did.
bool wait_for_launcher() {
  const std::vector<std::string> probe = {"__probe__"};
  // Forty probes with a second's sleep after each failed one make 40 seconds of waiting, plus the
  // time the probes take.
  for (int attempt = 0; attempt < LAUNCHER_START_PROBES; ++attempt) {
    LauncherAnswer answer = run("list", probe);
    // Only these two codes keep the wait going; the probe's name needn't match a card, so an
    // account_not_in_launcher answer ends it too.
    if (!error_is(answer, "not_running") && !error_is(answer, "no_accessibility")) return true;
    base::clock().sleep_for(std::chrono::seconds(1));
  }
  return false;
}

std::optional<std::string> remembered_word(std::string_view account) {
  const core::Json words = core::pref_get(LAUNCHER_ACCOUNT_NAMES_KEY);
  if (!words.is_object()) return std::nullopt;
  auto word = words.find(account);
  if (word == words.end() || !word->is_string()) return std::nullopt;
  return word->get<std::string>();
}

// The card's last word, when the card shows one of the pilots' names (case counts).
std::optional<std::string> card_word(std::string_view card, std::span<const std::string> names) {
  bool shows_pilot = std::ranges::any_of(names, [card](const std::string& name) { return card.contains(name); });
  constexpr std::string_view BLANKS = " \t\r\n\f\v";
  size_t end = card.find_last_not_of(BLANKS);
  if (!shows_pilot || end == std::string_view::npos) return std::nullopt;
  // With "Ann Bo acct7 " and the pilot "Ann Bo", end is 11 and blank is 6, so five characters from
  // 7 give "acct7".
  size_t blank = card.find_last_of(BLANKS, end);
  size_t start = blank == std::string_view::npos ? 0 : blank + 1;
  return std::string(card.substr(start, end + 1 - start));
}

// Gets the pilots' names even when a remembered word found the card, so a card showing none of
// them leaves the stored word alone.
void remember_card(const LauncherAnswer& answer, std::span<const std::string> names, std::string_view account) {
  if (!answer.card || answer.card->empty() || account.empty()) return;
  std::optional<std::string> word = card_word(*answer.card, names);
  if (!word) return;
  // A failed write only means the next launch looks a little longer.
  (void)core::pref_update(LAUNCHER_ACCOUNT_NAMES_KEY, [&](const core::Json& current) -> std::expected<core::Json, std::string> {
    // Words of other accounts are carried over; a stored value that isn't an object is replaced by
    // a new one.
    core::Json words = current.is_object() ? current : core::Json::object();
    if (words.value(std::string(account), core::Json()) == *word) return std::unexpected(std::string("unchanged"));
    words[std::string(account)] = *word;
    return words;
  });
}

// An error outranks the status, which is read only without one. Unknown codes show the answer's
// detail, or the bare code when there is none.
LaunchResult judge(const LauncherAnswer& answer) {
  if (answer.error) {
    const std::string& code = *answer.error;
    if (code == "not_running") return {false, "The EVE launcher isn't running. Click Launch EVE first."};
    if (code == "no_accessibility") {
      return {false,
              "The launcher was started without accessibility, so its buttons can't be pressed. Quit the launcher (tray "
              "icon, Quit), then click Launch EVE here."};
    }
    if (code == "play_button_not_found") {
      return {false, "Couldn't find the launcher's Play button (a launcher update may have moved it)."};
    }
    if (code == "account_not_in_launcher") {
      return {false,
              "This account isn't added to the EVE launcher yet. In the launcher click ADD ACCOUNT and sign in once; "
              "after that this button works."};
    }
    if (code == platform::LAUNCHER_TIMED_OUT) return {false, "The launcher didn't respond in time. Try again in a moment."};
    return {false, fmt::format("Launcher automation failed: {}", answer.detail.value_or(code))};
  }
  if (answer.status == "running") return {true, "Already running."};
  if (answer.status == "launched") return {true, "Starting the game client\u2026"};
  return {false, fmt::format("Launcher isn't ready to play this account (it says: {}).", answer.button.value_or(""))};
}

LaunchResult launch_locked(std::span<const std::string> names, std::string_view account) {
  platform::LauncherAutomation& automation = platform::launcher_automation();
  if (!automation.launcher_running()) {
    if (!automation.start_launcher()) return {false, "Couldn't start the EVE launcher."};
    if (!wait_for_launcher()) return {false, "The launcher didn't finish starting. Try again in a moment."};
  }
  // The pilots' own names first: a remembered word may fit another account's card too.
  LauncherAnswer answer = run("play", names);
  // The remembered word is tried once, and only for this error; other failures stand as they are.
  if (error_is(answer, "account_not_in_launcher") && !account.empty()) {
    // The span points into word, which lives until the end of this if, past the call.
    if (std::optional<std::string> word = remembered_word(account)) answer = run("play", std::span(&*word, 1));
  }
  remember_card(answer, names, account);
  return judge(answer);
}

}  // namespace

std::mutex& launcher_lock() {
  static std::mutex lock;
  return lock;
}

LaunchResult open_game_launcher() {
  std::lock_guard held(launcher_lock());
  auto started = platform::launcher_automation().start_launcher();
  return started ? LaunchResult{true, *started} : LaunchResult{false, started.error()};
}

LaunchResult launch_via_launcher(std::span<const std::string> names, std::string_view account) {
  std::lock_guard held(launcher_lock());
  return launch_locked(names, account);
}

LaunchResult launch_account(std::string_view account) {
  auto store = core::load_character_store();
  if (!store) return {false, std::string(CHARACTER_FILE_UNREADABLE)};
  std::vector<std::string> names;
  for (const core::Character& pilot : store->list()) {
    if (account_of(pilot) == account) names.push_back(pilot.name);
  }
  if (names.empty()) return {false, "No characters on that account."};
  return launch_via_launcher(names, account);
}

LaunchResult launch_all_accounts() {
  auto store = core::load_character_store();
  if (!store) return {false, std::string(CHARACTER_FILE_UNREADABLE)};
  std::vector<std::pair<std::string, std::vector<std::string>>> accounts;
  for (const core::Character& pilot : store->list()) {
    std::string account = account_of(pilot);
    // A search through a vector keeps the accounts in first-seen order: pilots on A, B, A give A
    // with two names, then B with one.
    auto group = std::ranges::find(accounts, account, &std::pair<std::string, std::vector<std::string>>::first);
    if (group == accounts.end()) group = accounts.insert(accounts.end(), {account, {}});
    group->second.push_back(pilot.name);
  }
  LaunchResult all{true, ""};
  std::vector<std::string> lines;
  for (size_t i = 0; i < accounts.size(); ++i) {
    // There is no pause before the first account, so three accounts wait 6 seconds in all. The
    // lock is free meanwhile, as each launch takes it anew.
    if (i > 0) base::clock().sleep_for(BETWEEN_ACCOUNTS);
    LaunchResult one = launch_via_launcher(accounts[i].second, accounts[i].first);
    // A failed account clears ok but the rest still get their turn; with no pilots stored the
    // result is ok with an empty message.
    all.ok = all.ok && one.ok;
    lines.push_back(fmt::format("{}: {}", accounts[i].first, one.message));
  }
  all.message = fmt::format("{}", fmt::join(lines, " \u00b7 "));
  return all;
}

}  // namespace brelvix::app
