/*
 * Completes an asset list with the ship the pilot is flying, using up to two ESI reads in order:
 * the ship first, then its place, and the second only when the ship has to be added.
 */
#include "app/readmodel/ship_in_space.hpp"

#include <string>

#include "domain/json_fields.hpp"

namespace brelvix::app {

std::optional<domain::ActiveShip> read_active_ship(const core::EsiClient& client, std::string_view pilot_path) {
  auto answer = client.get_json(std::string(pilot_path) + "/ship");
  if (!answer) return std::nullopt;
  return domain::read_active_ship(*answer);
}

void add_ship_in_space(const core::EsiClient& client, std::string_view pilot_path, std::vector<domain::EsiAsset>& assets) {
  std::optional<domain::ActiveShip> ship = read_active_ship(client, pilot_path);
  if (!ship || !domain::ship_in_space(*ship, assets)) return;
  auto location = client.get_json(std::string(pilot_path) + "/location");
  if (!location) return;
  int64_t system_id = domain::json_i64(*location, "solar_system_id");
  // An id of 0 or less is no solar system, so the ship is left out.
  if (system_id > 0) assets.push_back(domain::ship_in_space_asset(*ship, system_id));
}

}  // namespace brelvix::app
