// Saving the sign-in application settings of the EVE access page: checks the three fields,
// writes them to `.env`, applies them to the running configuration, and starts the first
// star-map download when none is installed. Core's switch to the shared application reaches
// it through the saver hook that `install_access_hooks` installs.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "app/jobs/job_work.hpp"
#include "app/jobs/star_map_refresh.hpp"
#include "core/build_settings.hpp"

namespace brelvix::app {

// What the access actions work with; the defaults are the build's and the real ones. The
// scans are the features' own (the server hands them in), started when a map has arrived.
struct AccessServices {
  std::string shared_client_id = std::string(core::SHARED_SSO_CLIENT_ID);
  StarMapSource star_map = default_star_map_source();
  ScanStarters scans;
};

// The success note, or the failure note; nothing is written when a field is refused.
std::expected<std::string, std::string> save_eve_application(std::string_view client_id, std::string_view contact,
                                                             std::string_view callback,
                                                             const AccessServices& services = {});

// Installs `save_eve_application` with these services as core's EVE application saver. The
// server start calls it once.
void install_access_hooks(AccessServices services);

// Starts a star-map refresh on a thread of its own, not joined: the first download after the
// settings were saved, or the forced recheck the player asked for. The error is the thread
// library's message when no thread could be started.
enum class StarMapStart { FirstDownload, Recheck };
std::expected<void, std::string> start_star_map_thread(StarMapStart kind, const AccessServices& services);

}  // namespace brelvix::app
