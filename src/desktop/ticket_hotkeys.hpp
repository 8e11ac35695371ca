// The trade ticket's hotkey thread: Ctrl+Alt+F9 to F12 pressed anywhere, the game included,
// each starting a brief thread that posts the key's command to the dashboard and shows the
// answer as a toast. The thread only waits for presses, so a slow command never holds up the
// next key; the dashboard applies the commands one at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/global_hotkeys.hpp"

namespace brelvix::desktop {

// Starts the brief thread of one press; false when it can't be started.
using PressStarter = std::function<bool(std::string command)>;
bool start_hotkey_command_thread(std::string command);

// The ticket's keys held on a connection of their own; none without a display. A key another
// program holds is left out. Start-up calls it while nothing else uses the display.
std::unique_ptr<platform::GlobalHotkeys> grab_ticket_hotkeys();

// The hotkey thread's body: returns when the wait for keys ends, or when a press's thread can't
// be started (the keys then stay quiet until the next start of the program).
void run_ticket_hotkeys(platform::GlobalHotkeys& keys, const PressStarter& start_press);

// Start-up's step: grabs the keys and starts the hotkey thread for the life of the process.
// Without a display one line says so and no thread starts; the ticket panel still works.
void start_ticket_hotkeys();

}  // namespace brelvix::desktop
