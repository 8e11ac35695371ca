/*
 * Builds the text that a release signature covers, signs it, verifies it and hashes bytes, with
 * keys, signatures and digests passing in and out as hex. Hex input is decoded into fixed-size
 * arrays before libsodium sees it, so a text of the wrong length or with a foreign character ends
 * as a refusal and not as a short buffer. Both signing functions derive the key pair from the seed
 * afresh on each call, and nothing is kept between calls.
 */
#include "domain/support/release_signature.hpp"

#include <array>
#include <span>

#include <sodium.h>

#include "base/text.hpp"
#include "domain/support/hex_text.hpp"

namespace brelvix::domain {
namespace {

// libsodium asks for one call before any other; later calls are cheap and thread-safe.
bool sodium_ready() { return sodium_init() >= 0; }

// Exactly 2 × N hex digits after trimming.
template <size_t N>
std::optional<std::array<unsigned char, N>> read_hex(std::string_view text) {
  text = base::trim(text);
  // This check also bounds the loop, whose highest index is 2 * N - 1.
  if (text.size() != 2 * N) return std::nullopt;
  std::array<unsigned char, N> bytes{};
  for (size_t i = 0; i < N; ++i) {
    int high = hex_digit_value(text[2 * i]);
    int low = hex_digit_value(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The first digit is the high half: "a3" gives 10 * 16 + 3 = 163.
    bytes[i] = static_cast<unsigned char>(high * 16 + low);
  }
  return bytes;
}

// Writes the high half of each byte first, the order read_hex expects, so 163 becomes "a3" again.
std::string hex_text(std::span<const unsigned char> bytes) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    text.push_back(DIGITS[byte >> 4]);
    text.push_back(DIGITS[byte & 0x0f]);
  }
  return text;
}

// Holds the secret key only for the length of one call. The destructor wipes it on every way out
// of the owning function, early returns included, so pass the pair by reference: a copy would be
// one more secret in memory.
struct KeyPair {
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> public_key{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret_key{};
  ~KeyPair() { sodium_memzero(secret_key.data(), secret_key.size()); }
};

// Fills `pair` from the seed; on false its contents must not be used. The decoded seed is wiped as
// soon as the keys exist, since whoever holds it can derive the secret key again.
bool make_key_pair(std::string_view seed_hex, KeyPair& pair) {
  auto seed = read_hex<crypto_sign_SEEDBYTES>(seed_hex);
  if (!seed || !sodium_ready()) return false;
  int made = crypto_sign_seed_keypair(pair.public_key.data(), pair.secret_key.data(), seed->data());
  sodium_memzero(seed->data(), seed->size());
  return made == 0;
}

}  // namespace

// Any change to the first line, the order or the line ends makes existing signatures fail.
// Lowering the hash lets a digest written in capitals give the same bytes.
std::string release_signed_message(std::string_view version, std::string_view asset, std::string_view sha256_hex) {
  std::string message = "brelvix-release-v1\n";
  message.append(version).append("\n").append(asset).append("\n").append(base::ascii_lower(sha256_hex)).append("\n");
  return message;
}

bool verify_release_signature(std::string_view public_key_hex, std::string_view message,
                              std::string_view signature_hex) {
  auto key = read_hex<crypto_sign_PUBLICKEYBYTES>(public_key_hex);
  auto signature = read_hex<crypto_sign_BYTES>(signature_hex);
  // Malformed hex and a failed libsodium start give the same false as a wrong signature, so
  // callers can't tell them apart.
  if (!key || !signature || !sodium_ready()) return false;
  // libsodium refuses keys that are no curve point and signatures whose scalar isn't reduced.
  return crypto_sign_verify_detached(signature->data(), reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), key->data()) == 0;
}

std::optional<std::string> sign_release_hex(std::string_view seed_hex, std::string_view message) {
  KeyPair pair;
  if (!make_key_pair(seed_hex, pair)) return std::nullopt;
  std::array<unsigned char, crypto_sign_BYTES> signature{};
  // The length output is passed as null because a detached Ed25519 signature has a fixed size, the
  // one the array already has.
  if (crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                           message.size(), pair.secret_key.data()) != 0) {
    return std::nullopt;
  }
  return hex_text(signature);
}

std::optional<std::string> signing_public_key_hex(std::string_view seed_hex) {
  KeyPair pair;
  if (!make_key_pair(seed_hex, pair)) return std::nullopt;
  return hex_text(pair.public_key);
}

std::string sha256_hex(std::string_view bytes) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  sodium_ready();
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return hex_text(digest);
}

}  // namespace brelvix::domain
