#include "platform/launcher_automation.hpp"

#include <atomic>

#include "platform/game_launcher.hpp"

namespace brelvix::platform {
namespace {

// The launcher runs under a compatibility layer here, without the accessibility interface
// its buttons are pressed through: runs start nothing and say so.
class LinuxLauncherAutomation final : public LauncherAutomation {
 public:
  bool launcher_running() override { return game_launcher_running(); }
  std::expected<std::string, std::string> start_launcher() override { return start_game_launcher(); }
  LauncherAnswer run(std::string_view, std::span<const std::string>, std::chrono::seconds) override {
    LauncherAnswer answer;
    answer.error = std::string(LAUNCHER_SCRIPT_FAILED);
    answer.detail = "pressing Play isn't available on this platform";
    return answer;
  }
};

std::atomic<LauncherAutomation*> installed{nullptr};

}  // namespace

LauncherAutomation& launcher_automation() {
  static LinuxLauncherAutomation own;
  LauncherAutomation* replacement = installed.load();
  return replacement ? *replacement : own;
}

ScopedLauncherAutomation::ScopedLauncherAutomation(LauncherAutomation& replacement) { installed.store(&replacement); }

ScopedLauncherAutomation::~ScopedLauncherAutomation() { installed.store(nullptr); }

}  // namespace brelvix::platform
