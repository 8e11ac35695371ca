// Driving the game launcher from outside: whether it runs, starting it, and one action on its
// buttons (list the account cards, or press a card and then Play) for a list of wanted pilot
// names, answered as a `LauncherAnswer`. The action and the names pass as values, never as a
// command line, and a run has a time limit. Pressing the buttons needs the desktop's
// accessibility interface of the launcher's own platform; where that is missing the run
// answers "script_failed" with the reason, and the launcher still opens for the player.
#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::platform {

// Every key is optional, as the automation leaves them out.
struct LauncherAnswer {
  // "not_running", "no_accessibility", "account_not_in_launcher", "play_button_not_found",
  // "bad_action", "script_failed" or "timed_out".
  std::optional<std::string> error;
  std::optional<std::string> detail;  // with "script_failed": what went wrong
  std::optional<std::string> status;  // of a play: "running", "not_ready", "launched"
  std::optional<std::string> card;    // the account card chosen
  std::optional<std::string> button;  // the button taken for Play
  std::vector<std::string> cards;     // the answer of "list"
};

inline constexpr std::string_view LAUNCHER_TIMED_OUT = "timed_out";
inline constexpr std::string_view LAUNCHER_SCRIPT_FAILED = "script_failed";
inline constexpr std::chrono::seconds LAUNCHER_RUN_LIMIT{60};

class LauncherAutomation {
 public:
  virtual ~LauncherAutomation() = default;
  virtual bool launcher_running() = 0;
  // The player's sentence either way.
  virtual std::expected<std::string, std::string> start_launcher() = 0;
  // Blocks at most `limit`; past it the answer is the error "timed_out".
  virtual LauncherAnswer run(std::string_view action, std::span<const std::string> names,
                             std::chrono::seconds limit) = 0;
};

// The installed automation; this platform's own unless a test installed another.
LauncherAutomation& launcher_automation();

// Installs `replacement` (nullptr restores the platform's own) for the life of the object.
class ScopedLauncherAutomation {
 public:
  explicit ScopedLauncherAutomation(LauncherAutomation& replacement);
  ~ScopedLauncherAutomation();
  ScopedLauncherAutomation(const ScopedLauncherAutomation&) = delete;
  ScopedLauncherAutomation& operator=(const ScopedLauncherAutomation&) = delete;
};

}  // namespace brelvix::platform
