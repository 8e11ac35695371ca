/*
 * Creates and checks folders and files that only the current user can reach, and reports failures
 * as the system's error text. make_private_dir relies on is_private_dir, so a folder that was
 * already there must pass the same test as one just made.
 */
#include "app/support/private_files.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace brelvix::app {
namespace {

std::string errno_text() { return std::strerror(errno); }

}  // namespace

bool is_private_dir(const std::filesystem::path& dir) {
  struct stat info {};
  if (lstat(dir.c_str(), &info) != 0) return false;
  // lstat doesn't follow a link, so a link to a folder fails here. The mask 077 covers group and
  // others: 0700 passes, 0750 leaves 050 and fails.
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

std::expected<void, std::string> make_private_dir(const std::filesystem::path& dir) {
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(errno_text());
  if (!is_private_dir(dir)) {
    return std::unexpected(fmt::format("{} isn't a private folder of this user.", dir.string()));
  }
  return {};
}

std::expected<void, std::string> write_new_file(const std::filesystem::path& path, std::string_view bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::unexpected(errno_text());
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // The text is taken before close, which may overwrite errno.
      std::string text = errno_text();
      close(fd);
      return std::unexpected(text);
    }
    // write may accept only part of the bytes, so the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  if (fsync(fd) != 0) {
    std::string text = errno_text();
    close(fd);
    return std::unexpected(text);
  }
  if (close(fd) != 0) return std::unexpected(errno_text());
  return {};
}

}  // namespace brelvix::app
