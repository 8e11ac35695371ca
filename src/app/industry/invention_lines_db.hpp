// The invention lines of the universe database: each inventing type (a Tech I blueprint or an
// ancient relic) with what one attempt consumes and needs, and what the invented blueprint
// makes from which materials; and every type's name. One connection, each query prepared once.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <unordered_map>
#include <vector>

#include "domain/industry/invention_lines.hpp"

namespace SQLite {
class Database;
}

namespace brelvix::app {

// In the database's order; a line whose invented blueprint makes nothing is left out. The
// error is NO_INVENTION_DATA when the lines themselves can't be read.
std::expected<std::vector<domain::InventionLine>, std::string> read_invention_lines(SQLite::Database& universe);

// Type id → name; empty when the table can't be read.
std::unordered_map<int64_t, std::string> read_type_names(SQLite::Database& universe);

}  // namespace brelvix::app
