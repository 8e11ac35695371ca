// Which file a path names right now, so that a holder of an open file can tell when the path
// has come to name another one (replaced by a rename, or removed and made again).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace brelvix::platform {

struct FileIdentity {
  uint64_t volume = 0;
  uint64_t file = 0;
  bool operator==(const FileIdentity&) const = default;
};

// None when nothing is at the path or it can't be looked at.
std::optional<FileIdentity> file_identity(const std::filesystem::path& path);

}  // namespace brelvix::platform
