/*
 * Hands other features callables for reaching the game clients. Names are listed afresh on each
 * call, without clients that have none yet, and focusing goes by pilot name, so callers never hold
 * a window id.
 */
#include "app/previews/previews_hooks.hpp"

#include "app/market/ticket_effects.hpp"
#include "app/previews/client_windows.hpp"
#include "app/previews/focus_switch.hpp"
#include "app/support/donation.hpp"

namespace brelvix::app {

void install_previews_hooks(const JobWork&) {
  install_donation_hooks({
      .running_client_names =
          [] {
            std::vector<std::string> names;
            for (const domain::ClientWindow& client : list_client_windows()) {
              if (!client.name.empty()) names.push_back(client.name);
            }
            return names;
          },
      .focus_pilot_client = [](std::string_view name) { focus_pilot_client(name); },
  });
  install_focus_after_open(focus_client_after_open);
}

}  // namespace brelvix::app
