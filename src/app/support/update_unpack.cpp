/*
 * Turns zip bytes held in memory into files below one folder. The entries are taken in index
 * order, and the first bad name, failed read or failed write ends the run; what was written before
 * it stays on disk. Each name is tested before a path is built from it, and its folders are made
 * before its file. Only after all entries are written are the two required files looked for.
 */
#include "app/support/update_unpack.hpp"

#include <cerrno>
#include <memory>

#include <sys/stat.h>
#include <zip.h>

#include <fmt/format.h>

#include "app/support/private_files.hpp"
#include "app/support/update_staging.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view UNPACK_FAILED = "Couldn't unpack the update.";

using ZipPtr = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// The 0 passed to zip_source_buffer_create leaves the buffer with the caller: libzip doesn't free
// it, so `bytes` must outlive the returned archive.
ZipPtr open_in_memory(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  // libzip takes over the source only when the open succeeds. After a failed open it is still ours
  // and would leak without this call; after a good one, zip_discard releases it.
  if (source && !archive) zip_source_free(source);
  zip_error_fini(&error);
  return ZipPtr(archive, &zip_discard);
}

bool make_dir(const std::filesystem::path& dir) {
  if (mkdir(dir.c_str(), 0700) == 0) return true;
  struct stat info {};
  // An existing folder is accepted. lstat looks at the name itself, so a link to a folder fails
  // the S_ISDIR test, and errno is read before lstat can overwrite it.
  return errno == EEXIST && lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Folders along the way, each made here and never a link.
bool make_parents(const std::filesystem::path& root, std::string_view name) {
  std::filesystem::path dir = root;
  // One folder per slash, outermost first, since mkdir makes a single level: "a/b/c.txt" makes
  // "a", then "a/b", and leaves "c.txt" to the caller.
  for (size_t slash = name.find('/'); slash != std::string_view::npos; slash = name.find('/', slash + 1)) {
    dir = root / std::string(name.substr(0, slash));
    if (!make_dir(dir)) return false;
  }
  return true;
}

std::expected<std::string, std::string> read_entry(zip_t* archive, zip_uint64_t index, zip_uint64_t size) {
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, index, 0), &zip_fclose);
  if (!file) return std::unexpected(std::string(UNPACK_FAILED));
  std::string bytes(size, '\0');
  zip_int64_t got = zip_fread(file.get(), bytes.data(), size);
  // A read error is negative, so the sign is tested before the cast; a count short of the declared
  // size is refused too.
  if (got < 0 || static_cast<zip_uint64_t>(got) != size) return std::unexpected(std::string(UNPACK_FAILED));
  return bytes;
}

std::expected<void, std::string> unpack_entries(zip_t* archive, const std::filesystem::path& destination) {
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t info;
    // libzip marks in `valid` which fields it filled in, so the name and the size are used only
    // when flagged.
    if (zip_stat_index(archive, index, 0, &info) != 0 || !(info.valid & ZIP_STAT_NAME) ||
        !(info.valid & ZIP_STAT_SIZE)) {
      return std::unexpected(std::string(UNPACK_FAILED));
    }
    std::string_view name = info.name;
    if (!is_safe_entry_name(name) || !make_parents(destination, name)) {
      return std::unexpected(std::string(UNPACK_FAILED));
    }
    // A folder entry such as "a/b/" ends in a slash, so make_parents has already made all of it.
    if (name.ends_with('/')) continue;
    auto bytes = read_entry(archive, index, info.size);
    if (!bytes) return std::unexpected(bytes.error());
    if (!write_new_file(destination / std::string(name), *bytes)) return std::unexpected(std::string(UNPACK_FAILED));
  }
  return {};
}

}  // namespace

bool is_safe_entry_name(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
    return false;
  }
  std::string_view rest = name;
  // Looks at each part between slashes: "a/../b" passes "a" and is refused at "..", and "a//b" is
  // refused for its empty part. "a/" is accepted, because nothing is left after its slash and the
  // loop ends.
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return true;
}

std::expected<void, std::string> unpack_update(std::string_view archive, const std::filesystem::path& destination) {
  ZipPtr zip = open_in_memory(archive);
  if (!zip || !make_dir(destination)) return std::unexpected(std::string(UNPACK_FAILED));
  if (auto unpacked = unpack_entries(zip.get(), destination); !unpacked) return unpacked;
  for (const char* required : {"Brelvix.exe", "install-user.ps1"}) {
    struct stat info {};
    if (lstat((destination / required).c_str(), &info) != 0) {
      return std::unexpected(fmt::format("The update is missing {}.", required));
    }
  }
  return {};
}

}  // namespace brelvix::app
