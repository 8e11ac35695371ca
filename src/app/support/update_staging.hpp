// The updater's staging folders: "Brelvix update" in the temporary folder with one folder per
// release version. The temporary folder is shared with other users, so every folder here is
// private (mode 0700, ours, never reached through a link) before anything is written or read.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brelvix::app {

std::filesystem::path update_staging_base();

// The release's folder; nothing is created.
std::filesystem::path update_staging_dir(std::string_view version);

// Removes the folders of the running version and older ones; every failure is ignored.
void purge_old_update_folders();

// An empty private folder for the release (its old contents removed), with a private base.
std::expected<std::filesystem::path, std::string> fresh_staging_dir(std::string_view version);

// The installer's failure note of that release, trimmed; none when absent or empty.
std::optional<std::string> read_install_failure(std::string_view version);

}  // namespace brelvix::app
