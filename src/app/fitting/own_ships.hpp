// The pilots' own fitted ships as EFT text, for the lab's starting setups and My ships: each
// pilot's assets from ESI, the ships' own names, and a list kept ten minutes for the process.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/esi/esi_client.hpp"
#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/own_ships.hpp"
#include "domain/pilot/esi_assets.hpp"

namespace brelvix::app {

struct OwnShip {
  std::string pilot_name;
  std::string ship_name;  // empty when it has none
  std::string eft;
  int64_t item_id = 0;
  int64_t type_id = 0;
  friend bool operator==(const OwnShip&, const OwnShip&) = default;
};

struct OwnShips {
  std::vector<OwnShip> ships;
  // "Couldn't read {pilot}'s ships: {why}" for each pilot whose ships weren't read, in store order.
  std::vector<std::string> unread;
  friend bool operator==(const OwnShips&, const OwnShips&) = default;
};

// Every signed-in pilot's ships with a module fitted, pilots in store order; rebuilt when the
// kept list is 600 seconds old. A list finished while ESI is down isn't kept, so that it fills
// in as soon as ESI answers again.
OwnShips list_own_ships();

// Every page of the pilot's assets, with the ship the pilot flies in space, which ESI leaves out.
std::expected<std::vector<domain::EsiAsset>, core::EsiError> read_pilot_ship_assets(const core::EsiClient& client,
                                                                                   int64_t character_id);

// The ships' names from ESI's asset names, 1000 ids a request; "None" and empty names are no
// names, and a failed request names none of its ships.
std::map<int64_t, std::string> fetch_ship_names(const core::EsiClient& client, int64_t character_id,
                                                std::span<const domain::AssembledShip> ships);

// The ship as an ESI fitting object, for its EFT text.
nlohmann::json assembled_ship_fitting(const domain::AssembledShip& ship, const std::string& name);

}  // namespace brelvix::app
