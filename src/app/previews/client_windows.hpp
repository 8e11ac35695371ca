// The running game clients and the monitors, as every part of the previews sees them: the
// previews' thread, focus switching, the previews page and the donation. Which process is a
// client is asked of the system once per process and remembered.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "domain/previews/client_discovery.hpp"
#include "platform/client_windows.hpp"

namespace brelvix::app {

// How a process is asked whether it runs the game client.
struct ProcessLookup {
  std::function<std::optional<uint64_t>(uint32_t pid)> start_time;
  std::function<std::optional<std::string>(uint32_t pid)> image_name;
};
ProcessLookup system_process_lookup();

// The answers, keyed by process id and start time so that a reused id is asked again. A new
// answer that finds more than 500 stored empties it first.
class ClientExeCache {
 public:
  bool is_client(uint32_t pid, const ProcessLookup& lookup);
  size_t size();

 private:
  struct Answer {
    std::optional<uint64_t> start_time;
    bool client = false;
  };
  std::mutex mutex_;
  std::map<uint32_t, Answer> answers_;
};
ClientExeCache& client_exe_cache();

// A client window: shown (or minimised), titled as a client, of a client's process.
std::optional<domain::ClientWindow> is_client_window(platform::DesktopWindows& desktop, platform::WindowId window,
                                                     const ProcessLookup& lookup, ClientExeCache& cache);

// Topmost first; nothing without a display.
std::vector<domain::ClientWindow> list_client_windows(platform::DesktopWindows& desktop, const ProcessLookup& lookup,
                                                      ClientExeCache& cache);
std::vector<domain::ClientWindow> list_client_windows();

// Sorted and numbered from 1; none without a display.
std::vector<domain::DisplayMonitor> list_monitors(platform::DesktopWindows& desktop);
std::vector<domain::DisplayMonitor> list_monitors();

}  // namespace brelvix::app
