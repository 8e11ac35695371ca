// Reads the industry engine's tables out of the universe database: the type rows and the
// manufacturing blueprints. Both readers are lenient: an unreadable row is skipped.
#pragma once

#include <expected>
#include <string>

#include "domain/industry/blueprint_tables.hpp"

namespace SQLite {
class Database;
}

namespace brelvix::app {

// The error is the database's own message, shown to the player as the scan's error.
std::expected<domain::TypeInfoMap, std::string> collect_type_info_rows(SQLite::Database& db);
std::expected<domain::BlueprintMap, std::string> load_blueprint_tables(SQLite::Database& db);

}  // namespace brelvix::app
