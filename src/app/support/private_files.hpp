// Files and folders that only this user may see: folders of mode 0700 owned by this user,
// and new files created exclusively with mode 0600, never through a symbolic link. Used where
// others may have written first (the shared temporary folder) and for the signing seed.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace brelvix::app {

// A folder, not a link to one, owned by this user with no rights for others.
bool is_private_dir(const std::filesystem::path& dir);

// Creates the folder (mode 0700) unless it exists; fails unless it is then private.
std::expected<void, std::string> make_private_dir(const std::filesystem::path& dir);

// A new file holding the bytes, flushed to disk; an existing path, a link included, fails.
// The error is the system's message.
std::expected<void, std::string> write_new_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace brelvix::app
