#include "core/pilots/token_seal.hpp"

#include <fmt/format.h>

#include "core/log.hpp"
#include "core/pilots/base64.hpp"
#include "platform/data_protection.hpp"

namespace brelvix::core {
namespace {

static_assert(TOKEN_SEAL_ENTROPY.size() == 18);

// The byte length of the UTF-8 sequence that starts at `i`, or 0 when it is not valid there.
size_t utf8_sequence_length(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  unsigned char second = byte(i + 1);
  unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (second < low || second > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

std::expected<void, std::string> check_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t length = utf8_sequence_length(text, i);
    if (length == 0) return std::unexpected(fmt::format("invalid utf-8 sequence from index {}", i));
    i += length;
  }
  return {};
}

}  // namespace

std::expected<std::string, std::string> seal_token(std::string_view token) {
  if (token.empty()) return std::string();
  auto sealed = platform::protect_data(token, TOKEN_SEAL_ENTROPY);
  if (!sealed) return std::unexpected(sealed.error());
  return std::string(SEALED_TOKEN_PREFIX) + base64_encode(*sealed);
}

std::expected<std::string, std::string> unseal_token(std::string_view stored) {
  if (stored.empty()) return std::string();
  if (!stored.starts_with(SEALED_TOKEN_PREFIX)) {
    log("brelvix_core::secret")->warn("A saved token is not encrypted; it will be sealed on the next save.");
    return std::string(stored);
  }
  std::string_view encoded = stored.substr(SEALED_TOKEN_PREFIX.size());
  if (encoded.size() % 4 != 0) return std::unexpected(std::string("bad base64 length"));
  auto blob = base64_decode(encoded);
  if (!blob) return std::unexpected(std::string("bad base64"));
  auto plain = platform::unprotect_data(*blob, TOKEN_SEAL_ENTROPY);
  if (!plain) return std::unexpected(plain.error());
  if (auto valid = check_utf8(*plain); !valid) return std::unexpected(valid.error());
  return *plain;
}

}  // namespace brelvix::core
