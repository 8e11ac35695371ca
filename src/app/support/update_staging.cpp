/*
 * Manages the folders where updates are unpacked, one per version below a common base in the
 * temporary folder. fresh_staging_dir prepares an empty one for an install,
 * purge_old_update_folders clears out earlier ones, and read_install_failure looks for a reason
 * left in failed.txt. Since others can write to the temporary folder too, each of these first
 * makes sure that the base is private to this user.
 */
#include "app/support/update_staging.hpp"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "app/support/private_files.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "core/build_settings.hpp"
#include "domain/support/release_version.hpp"

namespace brelvix::app {

std::filesystem::path update_staging_base() {
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) temp = "/tmp";
  return temp / "Brelvix update";
}

std::filesystem::path update_staging_dir(std::string_view version) { return update_staging_base() / version; }

void purge_old_update_folders() {
  std::filesystem::path base = update_staging_base();
  // Deleting below a base that someone else controls could hit the wrong files, so such a base is
  // left alone.
  if (!is_private_dir(base)) return;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
    std::error_code ignored;
    // is_directory follows links, so a link to a folder needs the second test to be skipped.
    if (!entry.is_directory(ignored) || entry.is_symlink(ignored)) continue;
    std::string name = entry.path().filename().string();
    // A folder whose name doesn't parse as a version is kept.
    if (!domain::parse_version(name) || domain::is_newer_version(core::PROGRAM_VERSION, name)) continue;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

std::expected<std::filesystem::path, std::string> fresh_staging_dir(std::string_view version) {
  std::filesystem::path base = update_staging_base();
  // The base comes first: the removal below relies on it being private.
  if (auto made = make_private_dir(base); !made) return std::unexpected(made.error());
  std::filesystem::path dir = base / version;
  std::error_code ignored;
  // Inside a private base only this user can have put anything, and remove_all never follows
  // a link out of it.
  std::filesystem::remove_all(dir, ignored);
  if (auto made = make_private_dir(dir); !made) return std::unexpected(made.error());
  return dir;
}

std::optional<std::string> read_install_failure(std::string_view version) {
  std::filesystem::path dir = update_staging_dir(version);
  // Both levels are checked, so a reason is read only from folders that belong to this user alone.
  if (!is_private_dir(update_staging_base()) || !is_private_dir(dir)) return std::nullopt;
  int fd = open((dir / "failed.txt").c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  // A short reason is expected; more is cut off rather than read without end.
  while (text.size() < 65536) {
    // The size is tested before each read, so the text can pass the limit by less than one buffer:
    // 65535 + 4096 = 69631 bytes at most.
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  std::string trimmed(base::trim(base::encode_utf8(base::decode_utf8(text))));
  // A file holding nothing but white space counts as no reason.
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

}  // namespace brelvix::app
