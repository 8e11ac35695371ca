/*
 * Reads both ids first, then rejects the pair if either is zero or negative, so no caller gets a
 * half-filled ship.
 */
#include "domain/active_ship.hpp"

#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"

namespace brelvix::domain {

std::optional<ActiveShip> read_active_ship(const nlohmann::json& answer) {
  ActiveShip ship{json_i64(answer, "ship_item_id"), json_i64(answer, "ship_type_id")};
  if (ship.item_id <= 0 || ship.type_id <= 0) return std::nullopt;
  return ship;
}

}  // namespace brelvix::domain
