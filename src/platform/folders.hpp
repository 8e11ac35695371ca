// The user's well-known folders.
#pragma once

#include <filesystem>
#include <optional>

namespace brelvix::platform {

// Where per-user application data lives: LOCALAPPDATA when set, else XDG_DATA_HOME, else
// ~/.local/share (relative to the working folder when no home is known).
std::filesystem::path local_app_data_dir();

// The user's home folder: HOME, else the password database; empty when neither is known.
std::filesystem::path user_home_dir();

// The user's Documents folder: the one the user-dirs file of the configuration folder (else the
// XDG_DOCUMENTS_DIR variable) names, as `xdg-user-dir DOCUMENTS` resolves it, else ~/Documents.
// A setting that names the home folder itself counts as none. None without a home folder.
std::optional<std::filesystem::path> documents_dir();

}  // namespace brelvix::platform
