// Pressing Play in the game launcher for one account, or for every account in turn, through
// the launcher automation (platform/launcher_automation.hpp): start the launcher when needed,
// wait for it to come up, press the card of the account's pilots and then Play, remember which
// card word played for the account (`launcher_account_names`), and say what happened. One
// process-wide lock drives one launcher at a time.
#pragma once

#include <mutex>
#include <span>
#include <string>
#include <string_view>

namespace brelvix::app {

inline constexpr std::string_view LAUNCHER_ACCOUNT_NAMES_KEY = "launcher_account_names";
inline constexpr std::string_view UNASSIGNED_ACCOUNT = "Unassigned";
inline constexpr int LAUNCHER_START_PROBES = 40;

struct LaunchResult {
  bool ok = false;
  std::string message;
};

// Held by every sequence that drives the launcher, and by opening it.
std::mutex& launcher_lock();

// Opens the launcher, or brings it to the front.
LaunchResult open_game_launcher();

// The pilots of that account label ("Unassigned" for those without one).
LaunchResult launch_account(std::string_view account);

// Account after account in the order of their first pilot, 3 seconds apart; one line each.
LaunchResult launch_all_accounts();

// The sequence for these pilot names of one account.
LaunchResult launch_via_launcher(std::span<const std::string> names, std::string_view account);

}  // namespace brelvix::app
