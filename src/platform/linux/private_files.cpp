#include "platform/private_files.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brelvix::platform {
namespace {

constexpr mode_t PRIVATE_FOLDER = 0700;
constexpr mode_t PRIVATE_FILE = 0600;

std::unexpected<std::string> error_text(int number) { return std::unexpected(std::string(std::strerror(number))); }

// What this process made gets exactly `wanted`, whatever the umask took away; a folder or file
// that was there loses what others may do with it. Another user's file is theirs to guard.
std::expected<void, std::string> settle_mode(int fd, mode_t wanted, bool made_here) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return error_text(errno);
  mode_t mode = info.st_mode & 07777;
  mode_t settled = made_here ? wanted : mode & wanted;
  if (info.st_uid != geteuid() || settled == mode) return {};
  if (fchmod(fd, settled) != 0) return error_text(errno);
  return {};
}

std::expected<void, std::string> settle_at(const std::filesystem::path& path, int flags, mode_t wanted,
                                           bool made_here) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return error_text(errno);
  auto settled = settle_mode(fd, wanted, made_here);
  ::close(fd);
  return settled;
}

// True when this call made the folder, false when it was there.
std::expected<bool, std::string> make_folder(const std::filesystem::path& folder) {
  bool made = ::mkdir(folder.c_str(), PRIVATE_FOLDER) == 0;
  if (!made && errno == ENOENT && folder.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(folder.parent_path(), error);
    if (error) return std::unexpected(error.message());
    made = ::mkdir(folder.c_str(), PRIVATE_FOLDER) == 0;
  }
  if (!made && errno != EEXIST) return error_text(errno);
  return made;
}

}  // namespace

std::expected<void, std::string> make_private_folder(const std::filesystem::path& folder) {
  auto made = make_folder(folder);
  if (!made) return std::unexpected(made.error());
  return settle_at(folder, O_RDONLY | O_DIRECTORY, PRIVATE_FOLDER, *made);
}

std::expected<void, std::string> create_private_folder(const std::filesystem::path& folder) {
  auto made = make_folder(folder);
  if (!made) return std::unexpected(made.error());
  if (!*made) return {};
  return settle_at(folder, O_RDONLY | O_DIRECTORY, PRIVATE_FOLDER, true);
}

std::expected<void, std::string> make_private_file(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, PRIVATE_FILE);
  if (fd < 0) return errno == EEXIST ? std::expected<void, std::string>{} : error_text(errno);
  auto settled = settle_mode(fd, PRIVATE_FILE, true);
  ::close(fd);
  return settled;
}

std::expected<void, std::string> tighten_private_file(const std::filesystem::path& path) {
  // A fifo or device in its place is not opened: only a regular file is a database.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return {};
  return settle_at(path, O_RDONLY, PRIVATE_FILE, false);
}

}  // namespace brelvix::platform
