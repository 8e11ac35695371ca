// The pilot's ship in space for the readers of the pilot's assets (the net worth, the assets
// tab, the fittings screen's ships), which ESI leaves it out of: /ship names the ship, /location
// its solar system. A read that fails adds nothing: the assets stay as ESI gave them.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/esi/esi_client.hpp"
#include "domain/active_ship.hpp"
#include "domain/pilot/esi_assets.hpp"

namespace brelvix::app {

// The ship /ship names; `pilot_path` is "/characters/{id}".
std::optional<domain::ActiveShip> read_active_ship(const core::EsiClient& client, std::string_view pilot_path);

// Adds the pilot's ship to `assets` when none of them is that item, in the solar system of
// /location (asked only then).
void add_ship_in_space(const core::EsiClient& client, std::string_view pilot_path, std::vector<domain::EsiAsset>& assets);

}  // namespace brelvix::app
