// Release tooling: `keygen` makes the Ed25519 key pair whose public half a build carries, and
// `sign` signs a release archive with the seed from BRELVIX_SIGNING_KEY. The seed is never
// printed or logged.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <sodium.h>

#include "app/support/private_files.hpp"
#include "app/support/support_build_settings.hpp"
#include "cli/commands.hpp"
#include "core/secure_random.hpp"
#include "domain/support/release_signature.hpp"

namespace brelvix::cli {
namespace {

// Reads the whole archive into memory, as the hash is taken over one string. An empty file gives
// an empty string, not an error.
std::expected<std::string, std::string> read_archive(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(fmt::format("{}: {}", path, std::strerror(errno)));
  std::string bytes;
  char buffer[65536];
  while (true) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    // A signal may interrupt the read before any byte arrives; that is no failure, so it is tried
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // The text is made before close, which may overwrite errno.
      std::string text = fmt::format("{}: {}", path, std::strerror(errno));
      close(fd);
      return std::unexpected(text);
    }
    if (got == 0) break;
    // A read may deliver less than the buffer holds, so only the bytes received are added.
    bytes.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return bytes;
}

}  // namespace

std::expected<std::string, std::string> cli_sign_release(const std::string& version, const std::string& archive_path) {
  const char* seed = std::getenv("BRELVIX_SIGNING_KEY");
  if (!seed) return std::unexpected(std::string("BRELVIX_SIGNING_KEY is not set."));
  auto archive = read_archive(archive_path);
  if (!archive) return std::unexpected(archive.error());
  std::string hash = domain::sha256_hex(*archive);
  // Only the last part of the path is signed: "dist/app.zip" counts as "app.zip", so the folder it
  // was signed in doesn't matter.
  std::string name = std::filesystem::path(archive_path).filename().string();
  if (name.empty() || name == "." || name == "..") return std::unexpected(std::string("bad zip name"));
  std::string message = domain::release_signed_message(version, name, hash);
  auto signature = domain::sign_release_hex(seed, message);
  if (!signature) return std::unexpected(std::string("BRELVIX_SIGNING_KEY isn't a 64-character hex key."));
  // A well-formed seed from another key pair signs without an error; the mismatch shows only here.
  if (!domain::verify_release_signature(app::release_public_key_hex(), message, *signature)) {
    return std::unexpected(std::string("This key doesn't match the public key built into the app."));
  }
  return *signature;
}

std::expected<std::string, std::string> cli_keygen(const std::string& path) {
  struct stat info {};
  // lstat looks at the link itself, so even a symbolic link whose target is gone counts as
  // existing.
  if (lstat(path.c_str(), &info) == 0) return std::unexpected(fmt::format("{} already exists; not overwriting a key.", path));
  // 32 bytes become the 64 hex characters that cli_sign_release expects.
  auto seed = core::secure_random_bytes(32);
  if (!seed) return std::unexpected(seed.error());
  std::string seed_hex;
  core::append_hex_bytes(*seed, seed_hex);
  // The raw bytes are wiped as soon as the hex form exists; sodium_memzero is not optimised away
  // as a plain memset could be.
  sodium_memzero(seed->data(), seed->size());
  // Exclusive, never through a link, readable by its owner alone.
  auto written = app::write_new_file(path, seed_hex);
  auto public_key = written ? domain::signing_public_key_hex(seed_hex) : std::nullopt;
  // The public key is derived before this wipe, and both results are tested after it, so a failed
  // write passes through it too.
  sodium_memzero(seed_hex.data(), seed_hex.size());
  if (!written) return std::unexpected(written.error());
  if (!public_key) return std::unexpected(std::string("key generation failed"));
  return *public_key;
}

}  // namespace brelvix::cli
