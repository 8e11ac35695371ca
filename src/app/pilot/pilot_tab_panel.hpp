// The frame of the character page's four ESI list tabs (Alerts, Assets, Loyalty, Contracts):
// reads the tab's path as the pilot, hands the answer to the tab's renderer and frames the
// result, or the failure, in a panel. Never fails; nothing is stored.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/esi/esi_client.hpp"

namespace brelvix::app {

// Reads the tab's list at the full path with the pilot's client and draws the panel body, or
// gives ESI's failure.
using PilotTabBody = std::function<std::expected<std::string, core::EsiError>(const core::EsiClient& client,
                                                                               const std::string& path)>;

// `path` follows "/characters/{id}".
std::string render_pilot_tab_panel(int64_t character_id, std::string_view title, std::string_view path,
                                   const PilotTabBody& body);

// The pilot's client (for further reads such as names) and the tab's answer to the panel body.
using PilotTabRenderer = std::function<std::string(const core::EsiClient& client, const nlohmann::json& answer)>;

enum class TabPages { One, EveryJoined };

// A tab drawn from its JSON answer: one request, or every page joined into one list.
PilotTabBody json_tab(PilotTabRenderer render, TabPages pages = TabPages::One);

}  // namespace brelvix::app
