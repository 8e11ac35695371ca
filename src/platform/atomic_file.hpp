// Writing files whole: a replace sends the bytes to a new temporary file in the same folder,
// which is then renamed over the target, so a crash leaves either the old file or the new one
// (a writer killed before its rename leaves its temporary file; the next replace of that file
// removes it); a new file is created only where nothing is yet.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace brelvix::platform {

// Writes `bytes` as the new content of `path` with the given permission bits. The temporary
// file is created exclusively and never follows a link. The error is the system's message.
// Before writing it removes the stale temporary files of earlier replaces of `path` (see below).
std::expected<void, std::string> replace_file(const std::filesystem::path& path, std::string_view bytes,
                                              unsigned mode = 0600);

struct NewFileError {
  bool exists = false;  // something, a link included, is already at the path
  std::string message;  // the system's
};

// A new file holding `bytes`, created exclusively and never through a link, so whatever is at
// the path already stays as it is. A write that fails removes the part it wrote.
std::expected<void, NewFileError> create_new_file(const std::filesystem::path& path, std::string_view bytes,
                                                  unsigned mode = 0644);

// A writer still at work keeps its file younger than this.
inline constexpr std::chrono::seconds STALE_TEMPORARY_AGE{60};

// Removes what killed writers left in `folder`: this user's regular files (never a link) whose
// names `is_temporary` accepts, last written more than STALE_TEMPORARY_AGE ago. It only tidies:
// a file it can't remove stays, silently.
void remove_stale_temporaries(const std::filesystem::path& folder,
                              const std::function<bool(std::string_view name)>& is_temporary);

// Forces the file's content to the disk, so that a rename over another file that follows it
// never leaves the name on bytes a crash lost. The error is the system's message.
std::expected<void, std::string> sync_file(const std::filesystem::path& path);

}  // namespace brelvix::platform
