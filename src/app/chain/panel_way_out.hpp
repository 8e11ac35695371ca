// The way-out line of the system panel: the bookmark of the first hole towards k-space, its
// hours left, marks, the mass that went through it and whether the pilot's ship fits, with the
// link's own buttons; or, at the root of a chain in k-space, where to put bookmarks.
#pragma once

#include <optional>
#include <string>

#include "app/chain/system_panel.hpp"

namespace brelvix::app {

std::string render_panel_way_out(const SystemPanelInput& input, const PanelExit& exit,
                                 const std::optional<PanelShip>& ship);

}  // namespace brelvix::app
