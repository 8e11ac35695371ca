// The "Client previews" page: every running game client with its pilot, account, system, ship
// and state, the single previews switched on and off, the pilots' order and hotkeys, every
// preview setting, lining up on a screen and forgetting positions. The rows are built from
// what is handed in, so the page reads the same in both programs and under test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/previews/previews_shared.hpp"
#include "core/pilots/character.hpp"
#include "domain/previews/client_discovery.hpp"
#include "domain/previews/preview_settings.hpp"

namespace brelvix::app {

struct PreviewsPageInputs {
  std::string current_pilot;  // the `char` query value
  domain::PreviewSettings settings;
  std::vector<core::Character> pilots;  // the store's order; none when it can't be read
  std::vector<std::string> pilot_order;  // preview_pilot_order of the stored order
  std::vector<domain::ClientWindow> clients;
  PreviewLabels labels;  // by pilot name
  std::vector<PreviewStatus> status_list;
  std::vector<std::string> failed_hotkeys;
  std::vector<domain::DisplayMonitor> monitors;
  bool previews_running = false;
};

std::string previews_page_html(const PreviewsPageInputs& inputs);

// The inputs for these clients and monitors as things stand: the settings, the pilots and
// their order, each named client's label and the previews' lists.
PreviewsPageInputs gather_previews_page(std::string_view current_pilot, std::vector<domain::ClientWindow> clients,
                                        std::vector<domain::DisplayMonitor> monitors);

// The page of the clients and monitors of this desktop.
std::string render_previews_page(std::string_view current_pilot);

}  // namespace brelvix::app
