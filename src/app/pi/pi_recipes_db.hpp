// Reads the planetary-industry schematics, their inputs and the facilities that run them from
// the universe database. The PI scan and the daily colony record load them afresh each run.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "domain/pi/pi_recipes.hpp"

namespace SQLite {
class Database;
}

namespace brelvix::app {

inline constexpr const char* PI_RECIPES_NOT_LOADED =
    "The SDE hasn't loaded PI recipes yet. It updates on start (status bar); try again in a few "
    "minutes.";

// Every schematic with its inputs and pin words, or the player's sentence: the text above
// when the database holds no schematics, else the database's own error.
std::expected<domain::PiRecipes, std::string> load_pi_recipes(const SQLite::Database& universe);

// The same through a read-only connection of its own; a missing file is not imported yet.
std::expected<domain::PiRecipes, std::string> load_pi_recipes(const std::filesystem::path& universe_db);

}  // namespace brelvix::app
