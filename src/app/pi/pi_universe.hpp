// The planetary-industry reads of the universe database that the PI scan and the daily colony
// record share: the connection, type names by name, a product's volume and the ids of the
// player's PI systems by name.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include <SQLiteCpp/Database.h>

#include "core/sqlite_pool.hpp"
#include "domain/pi/pi_recipes.hpp"

namespace brelvix::app {

// Read-only; a missing file is an error, never created, so a run before the first import
// says the static data is missing instead of reading an empty star map.
std::expected<core::PooledDatabase, std::string> connect_universe_db();

// Every type name to its id; of two rows with one name the later wins. Empty when the table
// can't be read.
domain::TypeIdsByName load_type_names(SQLite::Database& universe);

// Exactly as written: case and spaces count.
std::optional<int64_t> type_id_from_names(const domain::TypeIdsByName& names, std::string_view name);

// m³ per unit; 0 when the type has no readable volume.
double product_volume(SQLite::Database& universe, int64_t type_id);

// The ids of the systems named, ASCII case ignored; a name without a system adds nothing.
std::unordered_set<int64_t> lookup_system_ids(std::span<const std::string> names,
                                              SQLite::Database& universe);

}  // namespace brelvix::app
