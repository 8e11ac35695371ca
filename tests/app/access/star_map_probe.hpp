// A star-map source and scan starters that record what the access actions started, so a test
// can wait for the refresh thread instead of downloading anything.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/access/eve_application.hpp"
#include "base/status_line.hpp"

namespace brelvix::app {

struct StarMapProbe {
  std::mutex mutex;
  std::condition_variable changed;
  std::string status_when_started;
  std::vector<bool> updates;  // the force flag of each update
  bool scans_started = false;

  // Waits (bounded) until the refresh thread has run its update and started the scans.
  bool wait_for_scans() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), [&] { return scans_started; });
  }
};

// Services whose update "downloads" build 3001 at once, which starts the scans.
inline AccessServices probe_services(const std::shared_ptr<StarMapProbe>& probe, std::string shared_client_id = "") {
  AccessServices services;
  services.shared_client_id = std::move(shared_client_id);
  services.star_map.installed_build = [probe]() -> std::optional<int64_t> {
    std::lock_guard lock(probe->mutex);
    probe->status_when_started = base::ui_status_get();
    return std::nullopt;
  };
  services.star_map.update = [probe](bool force) -> std::expected<std::optional<int64_t>, std::string> {
    std::lock_guard lock(probe->mutex);
    probe->updates.push_back(force);
    return 3001;
  };
  auto nothing = [] {};
  services.scans = {nothing, nothing, [probe] {
                      std::lock_guard lock(probe->mutex);
                      probe->scans_started = true;
                      probe->changed.notify_all();
                    },
                    nothing, nothing};
  return services;
}

}  // namespace brelvix::app
