/*
 * Writes files through raw descriptors so that failures come back as the system's message. A
 * replace clears old leftovers, fills an exclusively created temporary file beside the target,
 * syncs it and renames it into place, in that order. A new file is written directly under its
 * final name and unlinked if that fails. The cleanup recognises leftovers by the same name pattern
 * the replace produces, so the two must change together.
 */
#include "platform/atomic_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/system_error.hpp"
#include "platform/secure_random.hpp"

namespace brelvix::platform {
namespace {

constexpr size_t RANDOM_BYTES = 8;

// A dot and 16 lower-case hex digits, two per byte (0xAB gives "ab"). Without random bytes the
// process id stands in, which is why is_temporary_of also accepts a suffix of digits of any
// length.
std::string random_suffix() {
  std::byte bytes[RANDOM_BYTES];
  std::string out = ".";
  if (!fill_secure_random(bytes)) return out + std::to_string(::getpid());
  static constexpr char hex[] = "0123456789abcdef";
  for (std::byte b : bytes) {
    out += hex[static_cast<unsigned>(b) >> 4];
    out += hex[static_cast<unsigned>(b) & 15];
  }
  return out;
}

// "{name}.{suffix}.tmp" with the suffix `random_suffix` makes: hex digits, or the process id.
bool is_temporary_of(std::string_view candidate, std::string_view name) {
  constexpr std::string_view ending = ".tmp";
  if (!candidate.starts_with(name) || !candidate.ends_with(ending)) return false;
  std::string_view rest = candidate.substr(name.size());
  // Tested before front() and the subtraction below: for the name "x.tmp" the candidate "x.tmp"
  // leaves nothing, and for "x" it leaves ".tmp", whose suffix length would wrap below zero.
  if (rest.size() < 1 + ending.size() || rest.front() != '.') return false;
  std::string_view suffix = rest.substr(1, rest.size() - 1 - ending.size());
  auto is_hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  // For the name "a", "a.4711.tmp" matches, but "a.bak.tmp" and "a.json.4711.tmp" don't, so the
  // temporaries of a longer name are left alone.
  if (suffix.size() == 2 * RANDOM_BYTES && std::ranges::all_of(suffix, is_hex)) return true;
  return !suffix.empty() && std::ranges::all_of(suffix, is_digit);
}

// The whole of `bytes` to the descriptor; false with errno set when a write fails.
bool write_all(int fd, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal came before any byte was written, so the same part is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take only part of the bytes; the next round goes on from there.
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void remove_stale_temporaries(const std::filesystem::path& folder,
                              const std::function<bool(std::string_view name)>& is_temporary) {
  std::error_code error;
  // The parent of a bare file name is empty, which here means the working folder.
  std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error);
  // File times are the file system's, so the age is measured on the wall clock, not the seam.
  time_t now = ::time(nullptr);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::filesystem::path& found = entry->path();
    if (!is_temporary(found.filename().string())) continue;
    struct stat info {};
    // lstat looks at the entry itself, so a link fails the regular-file test whatever it points
    // to.
    if (::lstat(found.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    // A time in the future gives a negative age, which keeps the file.
    if (now - info.st_mtime < STALE_TEMPORARY_AGE.count()) continue;
    ::unlink(found.c_str());
  }
}

std::expected<void, std::string> replace_file(const std::filesystem::path& path, std::string_view bytes,
                                              unsigned mode) {
  std::string name = path.filename().string();
  remove_stale_temporaries(path.parent_path(),
                           [&](std::string_view candidate) { return is_temporary_of(candidate, name); });
  // Staying in the target's folder keeps both names on one file system, which rename needs.
  std::filesystem::path temp = path;
  temp += random_suffix() + ".tmp";
  // O_EXCL makes a name already taken an error, so two writers never share a temporary file.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return std::unexpected(system_error());
  // Callers build the message as the argument, before close and unlink here can change errno.
  auto fail = [&](std::string message) -> std::expected<void, std::string> {
    ::close(fd);
    ::unlink(temp.c_str());
    return std::unexpected(std::move(message));
  };
  // The umask may have narrowed the mode; the file's permissions are part of its safety.
  if (::fchmod(fd, mode) != 0) return fail(system_error());
  if (!write_all(fd, bytes)) return fail(system_error());
  // The content must reach the disk before the rename, or a crash could leave the target's name on
  // missing bytes.
  if (::fsync(fd) != 0) return fail(system_error());
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return std::unexpected(system_error());
  }
  // Swaps the name in one step; a link at the path is itself replaced, not the file it points to.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    std::string message = system_error();
    ::unlink(temp.c_str());
    return std::unexpected(message);
  }
  return {};
}

std::expected<void, NewFileError> create_new_file(const std::filesystem::path& path, std::string_view bytes,
                                                  unsigned mode) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  // With O_CREAT and O_EXCL a link at the path, even a dangling one, also gives EEXIST.
  if (fd < 0) return std::unexpected(NewFileError{errno == EEXIST, system_error()});
  // A reader must never find a half file: what was written goes with the failure.
  bool written = write_all(fd, bytes);
  std::string message = written ? std::string() : system_error();
  // The close runs either way, but its error counts only when the write succeeded, so the first
  // failure is the one reported.
  if (::close(fd) != 0 && written) {
    written = false;
    message = system_error();
  }
  if (!written) {
    ::unlink(path.c_str());
    // exists is false because the file at the path was this call's own.
    return std::unexpected(NewFileError{false, std::move(message)});
  }
  return {};
}

std::expected<void, std::string> sync_file(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(system_error());
  bool synced = ::fsync(fd) == 0;
  // Taken before the close, which could overwrite errno.
  std::string message = synced ? std::string() : system_error();
  ::close(fd);
  if (!synced) return std::unexpected(message);
  return {};
}

}  // namespace brelvix::platform
