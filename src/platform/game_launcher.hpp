// Starting the game's launcher from the dashboard: find the newest installed launcher under
// the local application data folder, tell whether one runs, start it detached with the
// switch that opens its interface to accessibility tools, and answer with a sentence.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::platform {

inline constexpr std::string_view GAME_LAUNCHER_PROGRAM = "eve-online.exe";
inline constexpr std::string_view GAME_LAUNCHER_SWITCH = "--force-renderer-accessibility";

// `eve-online` in the local application data folder.
std::filesystem::path game_launcher_path();

// The runs of ASCII digits in a folder name, each as a number; runs too long for 64 bits
// are left out ("app-1.10.3" is 1, 10, 3).
std::vector<uint64_t> launcher_version(std::string_view folder_name);

// The program in the `app-` folder of the greatest version (the last listed among equals),
// else the program directly in the folder; none when neither is a regular file.
std::optional<std::filesystem::path> find_game_launcher(const std::filesystem::path& launcher_dir);

// A process of this user whose name is the launcher program's, in any letter case.
bool game_launcher_running();

// Blocking; success and failure each carry the player's sentence.
std::expected<std::string, std::string> start_game_launcher();

}  // namespace brelvix::platform
