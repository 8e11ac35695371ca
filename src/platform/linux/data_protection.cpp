/*
 * Encrypts and authenticates data with XChaCha20-Poly1305 under one random key kept in a file in
 * the user's configuration folder. Sealing and opening both load that key first, making it if the
 * file doesn't exist yet, and wipe their copy on return. A sealed blob is the nonce, the
 * ciphertext and the tag, in that order. The context is authenticated but not stored, so opening
 * needs the same context that sealing was given.
 */
#include "platform/data_protection.hpp"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/folders.hpp"
#include "platform/linux/system_error.hpp"
#include "platform/private_files.hpp"
#include "platform/secure_random.hpp"

namespace brelvix::platform {
namespace {

constexpr size_t KEY_BYTES = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr size_t NONCE_BYTES = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t TAG_BYTES = crypto_aead_xchacha20poly1305_ietf_ABYTES;

// What the other platform's data protection says for a blob it can't open; the callers show
// the same text whatever the platform.
constexpr std::string_view INVALID_DATA = "The data is invalid. (0x8007000D)";

// Wiped when it goes, so the key doesn't linger on the stack.
struct SealKey {
  std::array<unsigned char, KEY_BYTES> bytes{};
  ~SealKey() { sodium_memzero(bytes.data(), bytes.size()); }
};

std::string key_problem(const std::string& reason) {
  return "The token seal key " + seal_key_path().string() + " can't be used: " + reason;
}

// Reads exactly the key's bytes from a file that belongs to this user and no one else can read.
std::expected<bool, std::string> read_key(const std::filesystem::path& path, SealKey& key) {
  // With O_NOFOLLOW a symbolic link at the key's own name fails to open instead of leading to
  // another file.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Only a missing file lets the caller make a key. Any other failure is an error, so a key that
    // exists but can't be read isn't taken for an absent one.
    if (errno == ENOENT) return false;
    return std::unexpected(key_problem(system_error()));
  }
  struct stat info {};
  std::optional<std::string> problem;
  // Asked of the open descriptor, not the path, so the answers are about the very file that is
  // read below.
  if (::fstat(fd, &info) != 0) {
    problem = system_error();
  } else if (!S_ISREG(info.st_mode)) {
    problem = "it is not a plain file";
  } else if (info.st_uid != ::geteuid()) {
    problem = "it belongs to another user";
  } else if ((info.st_mode & 077) != 0) {
    // Mode 0640 leaves 040 under the mask and is refused; 0400 leaves nothing and passes.
    problem = "other users can read it (it must be mode 0600)";
  } else if (static_cast<size_t>(info.st_size) != KEY_BYTES) {
    problem = "it is not a key of " + std::to_string(KEY_BYTES) + " bytes";
  }
  size_t got = 0;
  while (!problem && got < KEY_BYTES) {
    // A read may bring fewer bytes than asked, so each one continues where the last ended. Zero
    // means the file ended before the key was full.
    ssize_t n = ::read(fd, key.bytes.data() + got, KEY_BYTES - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) problem = n < 0 ? system_error() : "it is shorter than its size says";
    else got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (problem) return std::unexpected(key_problem(*problem));
  return true;
}

// Writes a new random key beside the final name and links it into place, so a second process
// racing this one either wins with its own complete key or finds this one complete.
std::expected<void, std::string> create_key(const std::filesystem::path& path) {
  if (auto folder = create_private_folder(path.parent_path()); !folder) {
    return std::unexpected(key_problem(folder.error()));
  }
  SealKey key;
  if (auto filled = fill_secure_random(std::as_writable_bytes(std::span(key.bytes))); !filled) {
    return std::unexpected(key_problem(filled.error()));
  }
  std::filesystem::path temp = path;
  // The process id and a random number keep two makers apart; should the name exist all the same,
  // O_EXCL makes the open fail.
  temp += "." + std::to_string(::getpid()) + "." + std::to_string(randombytes_random()) + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::unexpected(key_problem(system_error()));
  // fchmod sets the exact mode whatever the umask took away. The bytes are flushed before the
  // link, so the final name doesn't appear ahead of its contents.
  bool written = ::fchmod(fd, 0600) == 0 && ::write(fd, key.bytes.data(), KEY_BYTES) == static_cast<ssize_t>(KEY_BYTES) &&
                 ::fsync(fd) == 0;
  std::string write_error = written ? "" : system_error();
  ::close(fd);
  // Unlike a rename, link never replaces an existing file. EEXIST means another process has put
  // its key there first, which counts as success because the caller reads the file again.
  int linked = written ? ::link(temp.c_str(), path.c_str()) : -1;
  std::string link_error = linked == 0 || errno == EEXIST ? "" : system_error();
  ::unlink(temp.c_str());
  if (!written) return std::unexpected(key_problem(write_error));
  if (!link_error.empty()) return std::unexpected(key_problem(link_error));
  return {};
}

std::expected<void, std::string> load_or_create_key(SealKey& key) {
  // A library that is already started answers 1, so only a negative result is a failure.
  if (sodium_init() < 0) return std::unexpected(std::string("libsodium could not start"));
  std::filesystem::path path = seal_key_path();
  auto found = read_key(path, key);
  if (!found) return std::unexpected(found.error());
  if (*found) return {};
  if (auto created = create_key(path); !created) return created;
  // Read back from the file, since the key that ended up there may be another process's and not
  // the one just generated.
  found = read_key(path, key);
  if (!found) return std::unexpected(found.error());
  if (!*found) return std::unexpected(key_problem("it vanished after it was made"));
  return {};
}

const unsigned char* bytes_of(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

std::filesystem::path seal_key_path() {
  std::filesystem::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) config = xdg;
  else config = user_home_dir() / ".config";
  return config / "brelvix" / "seal.key";
}

std::expected<std::string, std::string> protect_data(std::string_view plain, std::string_view context) {
  SealKey key;
  if (auto loaded = load_or_create_key(key); !loaded) return std::unexpected(loaded.error());
  // Ten plain bytes need 24 + 10 + 16 = 50.
  std::string sealed(NONCE_BYTES + plain.size() + TAG_BYTES, '\0');
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  // Each call needs its own nonce, as using one twice under the same key breaks the cipher's
  // protection. It isn't secret and travels at the front of the blob.
  randombytes_buf(out, NONCE_BYTES);
  unsigned long long sealed_size = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(out + NONCE_BYTES, &sealed_size, bytes_of(plain), plain.size(),
                                             bytes_of(context), context.size(), nullptr, out, key.bytes.data());
  sealed.resize(NONCE_BYTES + sealed_size);
  return sealed;
}

std::expected<std::string, std::string> unprotect_data(std::string_view sealed, std::string_view context) {
  // Checked before the subtraction below, which would wrap around for a shorter blob. One of
  // exactly 40 bytes can still be valid and opens to an empty text.
  if (sealed.size() < NONCE_BYTES + TAG_BYTES) return std::unexpected(std::string(INVALID_DATA));
  SealKey key;
  if (auto loaded = load_or_create_key(key); !loaded) return std::unexpected(loaded.error());
  const unsigned char* in = bytes_of(sealed);
  std::string plain(sealed.size() - NONCE_BYTES - TAG_BYTES, '\0');
  unsigned long long plain_size = 0;
  // The tag covers the ciphertext and the context, so a changed byte, another context or another
  // key all end here with the same message.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &plain_size, nullptr,
                                                 in + NONCE_BYTES, sealed.size() - NONCE_BYTES, bytes_of(context),
                                                 context.size(), in, key.bytes.data()) != 0) {
    return std::unexpected(std::string(INVALID_DATA));
  }
  plain.resize(plain_size);
  return plain;
}

}  // namespace brelvix::platform
