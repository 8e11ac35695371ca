// The user's well-known folders.
#pragma once

#include <filesystem>

namespace brelvix::platform {

// Where per-user application data lives: LOCALAPPDATA when set, else XDG_DATA_HOME, else
// ~/.local/share (relative to the working folder when no home is known).
std::filesystem::path local_app_data_dir();

// The user's home folder: HOME, else the password database; empty when neither is known.
std::filesystem::path user_home_dir();

}  // namespace brelvix::platform
