// Folders and files that only this user may open: the home's data and logs folders and the
// databases with their logs. The modes are set outright rather than asked of the umask, and a
// folder or file that an older version left open to others is tightened, as a folder the user
// already had may be anyone's to read.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace brelvix::platform {

// Creates the folder (and what is missing above it) for this user alone, or tightens the one
// there. The error is the system's message.
std::expected<void, std::string> make_private_folder(const std::filesystem::path& folder);

// Creates the folder (and what is missing above it) for this user alone when it isn't there;
// one already there keeps its mode, which the user chose (the home folder, the seal key's).
std::expected<void, std::string> create_private_folder(const std::filesystem::path& folder);

// Creates an empty file for this user alone where none is yet, so a program that creates files
// open to others (SQLite) finds it private from the first byte. A file already there is left
// as it is: one system call on every database open, and start-up tightens what is older.
std::expected<void, std::string> make_private_file(const std::filesystem::path& path);

// Tightens the file when there is a regular one; none is no error.
std::expected<void, std::string> tighten_private_file(const std::filesystem::path& path);

}  // namespace brelvix::platform
