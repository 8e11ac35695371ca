/*
 * Converts tokens between their plain form and the text kept in the character file. seal_token
 * protects, encodes and prefixes; unseal_token undoes these steps in reverse and uses the prefix
 * to tell sealed values from clear ones.
 */
#include "core/pilots/token_seal.hpp"

#include <fmt/format.h>

#include "core/log.hpp"
#include "core/pilots/base64.hpp"
#include "core/pilots/utf8.hpp"
#include "platform/data_protection.hpp"

namespace brelvix::core {

// The entropy is part of every seal, so an edit that changes its length stops the build instead of
// making stored tokens unreadable.
static_assert(TOKEN_SEAL_ENTROPY.size() == 18);

std::expected<std::string, std::string> seal_token(std::string_view token) {
  if (token.empty()) return std::string();
  auto sealed = platform::protect_data(token, TOKEN_SEAL_ENTROPY);
  if (!sealed) return std::unexpected(sealed.error());
  return std::string(SEALED_TOKEN_PREFIX) + base64_encode(*sealed);
}

std::expected<std::string, std::string> unseal_token(std::string_view stored) {
  // Mirrors seal_token, which stores an empty token without a prefix.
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
  // The unsealed bytes are checked because they go on as text.
  if (auto invalid = first_invalid_utf8(*plain)) {
    return std::unexpected(fmt::format("invalid utf-8 sequence from index {}", *invalid));
  }
  return *plain;
}

}  // namespace brelvix::core
