#include "app/support/update_staging.hpp"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "core/build_settings.hpp"
#include "domain/support/release_version.hpp"

namespace brelvix::app {
namespace {

std::string errno_text() { return std::strerror(errno); }

// A folder that is ours and nobody else's, seen without following a link.
bool is_private_dir(const std::filesystem::path& dir) {
  struct stat info {};
  if (lstat(dir.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

std::expected<void, std::string> make_private_dir(const std::filesystem::path& dir) {
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(errno_text());
  if (!is_private_dir(dir)) {
    return std::unexpected(fmt::format("{} isn't a private folder of this user.", dir.string()));
  }
  return {};
}

}  // namespace

std::filesystem::path update_staging_base() {
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) temp = "/tmp";
  return temp / "Brelvix update";
}

std::filesystem::path update_staging_dir(std::string_view version) { return update_staging_base() / version; }

void purge_old_update_folders() {
  std::filesystem::path base = update_staging_base();
  if (!is_private_dir(base)) return;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
    std::error_code ignored;
    if (!entry.is_directory(ignored) || entry.is_symlink(ignored)) continue;
    std::string name = entry.path().filename().string();
    if (!domain::parse_version(name) || domain::is_newer_version(core::PROGRAM_VERSION, name)) continue;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

std::expected<std::filesystem::path, std::string> fresh_staging_dir(std::string_view version) {
  std::filesystem::path base = update_staging_base();
  if (auto made = make_private_dir(base); !made) return std::unexpected(made.error());
  std::filesystem::path dir = base / version;
  std::error_code ignored;
  // Inside a private base only this user can have put anything, and remove_all never follows
  // a link out of it.
  std::filesystem::remove_all(dir, ignored);
  if (auto made = make_private_dir(dir); !made) return std::unexpected(made.error());
  return dir;
}

std::expected<void, std::string> write_new_file(const std::filesystem::path& path, std::string_view bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::unexpected(errno_text());
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      std::string text = errno_text();
      close(fd);
      return std::unexpected(text);
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  if (close(fd) != 0) return std::unexpected(errno_text());
  return {};
}

std::optional<std::string> read_install_failure(std::string_view version) {
  std::filesystem::path dir = update_staging_dir(version);
  if (!is_private_dir(update_staging_base()) || !is_private_dir(dir)) return std::nullopt;
  int fd = open((dir / "failed.txt").c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  // A short reason is expected; more is cut off rather than read without end.
  while (text.size() < 65536) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  std::string trimmed(base::trim(base::encode_utf8(base::decode_utf8(text))));
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

}  // namespace brelvix::app
