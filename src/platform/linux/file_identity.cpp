/*
 * Identifies a file by device and inode, following symbolic links, so hard links to one file share
 * an identity; none when stat fails.
 */
#include "platform/file_identity.hpp"

#include <sys/stat.h>

namespace brelvix::platform {

std::optional<FileIdentity> file_identity(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

}  // namespace brelvix::platform
