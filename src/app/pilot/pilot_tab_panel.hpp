// The frame of the character page's four ESI list tabs (Alerts, Assets, Loyalty, Contracts):
// reads the tab's path as the pilot, hands the answer to the tab's renderer and frames the
// result, or the failure, in a panel. Never fails; nothing is stored.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/esi/esi_client.hpp"

namespace brelvix::app {

// The pilot's client (for further reads such as names) and the tab's answer to the panel body.
using PilotTabRenderer = std::function<std::string(const core::EsiClient& client, const nlohmann::json& answer)>;

// `path` follows "/characters/{id}": "/assets" and "/contracts" are read in every page.
std::string render_pilot_tab_panel(int64_t character_id, std::string_view title, std::string_view path,
                                   const PilotTabRenderer& render);

}  // namespace brelvix::app
