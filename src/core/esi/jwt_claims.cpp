/*
 * Cuts out the text between the first two dots, decodes it and parses the bytes as JSON; a step
 * that fails gives nullopt.
 */
#include "core/esi/jwt_claims.hpp"

#include <string>

namespace brelvix::core {
namespace {

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-' || c == '+') return 62;
  if (c == '_' || c == '/') return 63;
  return -1;
}

// Both alphabets, padding optional.
std::optional<std::string> base64url_decode(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // A character carries 6 bits, so a single one left after groups of four can't fill a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string bytes;
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    int value = base64_value(c);
    if (value < 0) return std::nullopt;
    buffer = (buffer << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  // Leftover bits are dropped: two characters make 12 bits, giving one byte and 4 unused bits.
  return bytes;
}

}  // namespace

std::optional<nlohmann::json> jwt_claims(std::string_view token) {
  size_t dot = token.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string_view payload = token.substr(dot + 1);
  // With no second dot, find gives npos and the whole rest is the payload.
  payload = payload.substr(0, payload.find('.'));
  auto bytes = base64url_decode(payload);
  if (!bytes) return std::nullopt;
  nlohmann::json claims = nlohmann::json::parse(*bytes, nullptr, false);
  if (claims.is_discarded()) return std::nullopt;
  return claims;
}

}  // namespace brelvix::core
