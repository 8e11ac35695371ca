#include "desktop/run_desktop.hpp"

#include <cstdlib>
#include <system_error>
#include <thread>

#include "app/previews/previews_threads.hpp"
#include "app/server/session.hpp"
#include "core/config.hpp"
#include "core/pilots/sign_in_hooks.hpp"
#include "desktop/desktop_window.hpp"
#include "desktop/log_file.hpp"
#include "desktop/readiness.hpp"
#include "desktop/second_instance.hpp"
#include "desktop/server_thread.hpp"
#include "desktop/ticket_hotkeys.hpp"
#include "platform/single_instance.hpp"

namespace brelvix::desktop {
namespace {

void start_server_thread(OutcomeSender sender) {
  try {
    // Detached: the server serves until the process ends, and the process ends when the
    // window closes; nothing waits for it.
    std::thread(run_dashboard_server_thread, std::move(sender)).detach();
  } catch (const std::system_error&) {
    // Without the server there is nothing to show; nothing is logged, as for any thread
    // that can't be started.
    std::_Exit(EXIT_FAILURE);
  }
}

}  // namespace

std::expected<int, std::string> run_desktop() {
  install_file_logger();
  auto claim = platform::claim_single_instance(core::config_read()->home_dir);
  if (!claim) return std::unexpected("CreateMutexW: " + claim.error());
  if (*claim == platform::InstanceClaim::AlreadyRunning) {
    handle_second_instance();
    return 0;
  }
  // A sign-in that ends while the window is up shows the fleet overview in it.
  core::install_desktop_navigator(navigate_desktop_window);
  auto [sender, receiver] = make_startup_channel();
  start_server_thread(std::move(sender));
  uint16_t port = app::dashboard_port();
  if (auto ready = wait_for_dashboard(port, receiver, system_readiness_probes()); !ready) {
    return std::unexpected(ready.error());
  }
  // The keys are grabbed before the previews and the window use the display.
  start_ticket_hotkeys();
  // The previews open their own display connection once GTK has opened its own. GTK grabs the
  // X server while it sets up and, still holding it, takes Xlib's global lock, which a thread
  // in the middle of opening a display holds while it waits for that server: both stalled.
  return open_desktop_window(port, app::start_preview_threads);
}

}  // namespace brelvix::desktop
