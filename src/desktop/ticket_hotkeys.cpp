#include "desktop/ticket_hotkeys.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

#include "core/log.hpp"
#include "desktop/hotkey_poster.hpp"
#include "domain/ticket/ticket_hotkeys.hpp"

namespace brelvix::desktop {

bool start_hotkey_command_thread(std::string command) {
  try {
    // Detached: it ends with its post (at most the poster's read limit) and nothing waits for it.
    std::thread(run_hotkey_command_thread, std::move(command)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

std::unique_ptr<platform::GlobalHotkeys> grab_ticket_hotkeys() {
  auto keys = platform::GlobalHotkeys::open();
  if (!keys) return nullptr;
  std::vector<platform::Hotkey> wanted;
  for (const domain::TicketHotkey& row : domain::TICKET_HOTKEYS) {
    wanted.push_back({row.id, domain::TICKET_HOTKEY_MODIFIERS, row.virtual_key});
  }
  keys->register_keys(wanted);
  return keys;
}

void run_ticket_hotkeys(platform::GlobalHotkeys& keys, const PressStarter& start_press) {
  while (std::optional<int32_t> id = keys.wait_for_press()) {
    auto row = std::ranges::find(domain::TICKET_HOTKEYS, *id, &domain::TicketHotkey::id);
    if (row == domain::TICKET_HOTKEYS.end()) continue;
    if (!start_press(std::string(row->command))) return;
  }
}

void start_ticket_hotkeys() {
  std::unique_ptr<platform::GlobalHotkeys> keys = grab_ticket_hotkeys();
  if (!keys) {
    core::log("brelvix::desktop")->info("No display: the trade ticket's hotkeys are off.");
    return;
  }
  try {
    // Detached: it holds the keys for the life of the process and ends with it.
    std::thread([keys = std::move(keys)] { run_ticket_hotkeys(*keys, start_hotkey_command_thread); }).detach();
  } catch (const std::system_error&) {
    // As for the server thread: a thread start-up can't make is fatal, and nothing is logged.
    std::_Exit(EXIT_FAILURE);
  }
}

}  // namespace brelvix::desktop
