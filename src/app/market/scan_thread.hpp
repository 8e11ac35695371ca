// How the market scans get a thread of their own. Production threads are detached: a scan
// holds nothing that needs tearing down, its slot outlives it, and ending the process is its
// only stop. Tests put another starter in place (threads they join, or a start that fails).
#pragma once

#include <expected>
#include <functional>
#include <string>

namespace brelvix::app {

using ScanThreadStarter = std::function<std::expected<void, std::string>(std::function<void()> body)>;

// Runs `body` on a new thread; the error is the thread library's message.
std::expected<void, std::string> start_scan_thread(std::function<void()> body);

// Replaces the starter; an empty one restores the detached threads. Not for use while scans
// are being started.
void install_scan_thread_starter(ScanThreadStarter starter);

}  // namespace brelvix::app
