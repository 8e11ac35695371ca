// The body of the short thread that one trade-ticket hotkey press starts: post the key's
// command to the dashboard's /hotkey action over loopback and show the answer as a toast.
#pragma once

#include <string>
#include <string_view>

namespace brelvix::desktop {

inline constexpr std::string_view HOTKEY_TOAST_TITLE = "Trade ticket";

// Every failure (no dashboard, a time-out, an answer without a string "message") ends
// silently; the answer's `ok` is not looked at, so failures show their message too.
void post_hotkey_command(std::string_view command);

void run_hotkey_command_thread(std::string command);

}  // namespace brelvix::desktop
