/*
 * Picks the game's windows out of all top-level ones and lists the monitors. A window is tested
 * for visibility, then title, then process, and the process answer comes from a cache guarded by a
 * mutex. The overloads without a desktop open one for the call and use the process-wide cache, so
 * its answers outlast the single listing.
 */
#include "app/previews/client_windows.hpp"

#include "platform/process.hpp"

namespace brelvix::app {
namespace {

constexpr size_t MAX_CACHED_ANSWERS = 500;

}  // namespace

ProcessLookup system_process_lookup() { return {platform::process_start_time, platform::process_image_name}; }

bool ClientExeCache::is_client(uint32_t pid, const ProcessLookup& lookup) {
  // Held during the system lookups too, so the `lookup` functions must not call back into this
  // cache: the mutex isn't recursive.
  std::lock_guard lock(mutex_);
  std::optional<uint64_t> started = lookup.start_time(pid);
  // Two unknown start times compare equal, so a process whose start time can't be read keeps its
  // first answer while its id stays stored.
  if (auto found = answers_.find(pid); found != answers_.end() && found->second.start_time == started) {
    return found->second.client;
  }
  auto image = lookup.image_name(pid);
  // An unreadable image name counts as no client, and that answer is remembered as well.
  bool client = image && domain::is_client_image_name(*image);
  // Only a new id can grow the map. With 500 stored the next id makes 501; the one after that
  // finds 501, clears the map and is stored alone.
  if (!answers_.contains(pid) && answers_.size() > MAX_CACHED_ANSWERS) answers_.clear();
  answers_[pid] = {started, client};
  return client;
}

size_t ClientExeCache::size() {
  std::lock_guard lock(mutex_);
  return answers_.size();
}

ClientExeCache& client_exe_cache() {
  static ClientExeCache cache;
  return cache;
}

std::optional<domain::ClientWindow> is_client_window(platform::DesktopWindows& desktop, platform::WindowId window,
                                                     const ProcessLookup& lookup, ClientExeCache& cache) {
  if (!desktop.is_visible(window)) return std::nullopt;
  auto name = domain::client_name_from_title(domain::limited_client_title(desktop.title(window)));
  if (!name) return std::nullopt;
  uint32_t pid = desktop.process_id(window);
  // Reached only by visible windows with a client's title, so other processes are never looked up.
  // An id of 0 stands for no process.
  if (pid == 0 || !cache.is_client(pid, lookup)) return std::nullopt;
  return domain::ClientWindow{std::move(*name), window, pid, desktop.is_minimised(window)};
}

std::vector<domain::ClientWindow> list_client_windows(platform::DesktopWindows& desktop, const ProcessLookup& lookup,
                                                      ClientExeCache& cache) {
  std::vector<domain::ClientWindow> clients;
  for (platform::WindowId window : desktop.top_level_windows()) {
    if (auto client = is_client_window(desktop, window, lookup, cache)) clients.push_back(std::move(*client));
  }
  return clients;
}

std::vector<domain::ClientWindow> list_client_windows() {
  auto desktop = platform::open_desktop_windows();
  if (!desktop) return {};
  return list_client_windows(*desktop, system_process_lookup(), client_exe_cache());
}

std::vector<domain::DisplayMonitor> list_monitors(platform::DesktopWindows& desktop) {
  return domain::number_monitors(desktop.monitors());
}

std::vector<domain::DisplayMonitor> list_monitors() {
  auto desktop = platform::open_desktop_windows();
  if (!desktop) return {};
  return list_monitors(*desktop);
}

}  // namespace brelvix::app
