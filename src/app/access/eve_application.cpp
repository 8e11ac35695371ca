#include "app/access/eve_application.hpp"

#include <array>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "base/text.hpp"
#include "core/config.hpp"
#include "core/log.hpp"
#include "core/pilots/sign_in_hooks.hpp"
#include "core/sde/universe_db.hpp"

namespace brelvix::app {
namespace {

using Outcome = std::expected<std::string, std::string>;

std::optional<std::string> refused_field(std::string_view client_id, std::string_view contact,
                                         std::string_view callback, std::string_view shared_client_id) {
  const std::array<std::pair<std::string_view, std::string_view>, 3> labelled = {
      {{"Client ID", client_id}, {"Contact", contact}, {"Callback URL", callback}}};
  for (const auto& [label, text] : labelled) {
    if (base::has_line_break(text)) return fmt::format("{} must not contain a line break.", label);
    // `.env` holds one plain line per setting, and the access page shows them.
    if (base::has_control_character(text)) return fmt::format("{} must not contain a control character.", label);
  }
  // The sign-in listens on this machine's loopback only, on the callback's port.
  if (!callback.empty() && !core::is_loopback_http_url(callback)) {
    return "Callback URL must be an http:// address on 127.0.0.1 or localhost with a port.";
  }
  // "unset" counts as no identifier even when the build has no shared one to put in its place.
  std::string normalized = core::normalize_setting(client_id, shared_client_id);
  if (normalized.empty() || base::equals_ignore_ascii_case(normalized, "unset")) return "Client ID is required.";
  if (core::contact_missing_message(core::normalize_setting(contact, std::nullopt))) {
    return "A contact email or URL is required. \"unset\" is not a contact.";
  }
  return std::nullopt;
}

}  // namespace

Outcome save_eve_application(std::string_view client_id, std::string_view contact, std::string_view callback,
                             const AccessServices& services) {
  client_id = base::trim(client_id);
  contact = base::trim(contact);
  callback = base::trim(callback);
  if (auto refused = refused_field(client_id, contact, callback, services.shared_client_id)) {
    return std::unexpected(std::move(*refused));
  }
  if (callback.empty()) callback = core::DEFAULT_CALLBACK_URL;

  std::filesystem::path env_path = core::env_file_path();
  // The client id is written as typed, so an empty one keeps meaning "the shared application".
  auto written = core::write_env_file(env_path, {{"EVE_CLIENT_ID", std::string(client_id)},
                                                 {"EVE_CONTACT", std::string(contact)},
                                                 {"EVE_CALLBACK_URL", std::string(callback)}});
  if (!written) return std::unexpected(fmt::format("Couldn't write .env: {}", written.error()));
  // The shared default is applied here too, so that a test's shared id reaches the running
  // configuration as the build's own would.
  core::config_apply_access_settings(core::normalize_setting(client_id, services.shared_client_id), contact,
                                     callback);

  if (core::read_sde_build(core::universe_db_path())) {
    return "Saved. Add a character when the EVE application lists the same scopes.";
  }
  if (auto started = start_star_map_thread(StarMapStart::FirstDownload, services); !started) {
    core::log("brelvix::access")->warn("star map download: {}", started.error());
    return "Saved. The star map download didn't start; press Download star map.";
  }
  return "Saved. The star map is downloading (about 100 MB, once). Add a character next.";
}

void install_access_hooks(AccessServices services) {
  core::install_eve_application_saver(
      [services = std::move(services)](std::string_view client_id, std::string_view contact,
                                       std::string_view callback) -> core::EveApplicationOutcome {
        auto saved = save_eve_application(client_id, contact, callback, services);
        if (!saved) return {true, std::move(saved.error())};
        return {false, std::move(*saved)};
      });
}

std::expected<void, std::string> start_star_map_thread(StarMapStart kind, const AccessServices& services) {
  try {
    // Detached: the refresh ends by itself when the update returns, and the star-map update
    // lets one run at a time, so nothing needs to wait for it.
    std::thread([kind, source = services.star_map, scans = services.scans] {
      if (kind == StarMapStart::FirstDownload) sde_missing_notice(source, scans);
      else recheck_star_map_thread(source, scans);
    }).detach();
  } catch (const std::system_error& error) {
    return std::unexpected(std::string(error.what()));
  }
  return {};
}

}  // namespace brelvix::app
