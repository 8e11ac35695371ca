/*
 * Fetches random bytes through the platform layer and turns bytes into hexadecimal text; no state
 * is kept between calls.
 */
#include "core/secure_random.hpp"

#include "platform/secure_random.hpp"

namespace brelvix::core {

std::expected<std::vector<std::byte>, std::string> secure_random_bytes(size_t n) {
  std::vector<std::byte> bytes(n);
  if (!platform::fill_secure_random(bytes)) {
    return std::unexpected(std::string("Windows couldn't provide secure random numbers for the login. Try again."));
  }
  return bytes;
}

void append_hex_bytes(const std::vector<std::byte>& bytes, std::string& out) {
  static constexpr char digits[] = "0123456789abcdef";
  for (std::byte b : bytes) {
    // The high half goes first and zeros are kept: 0x0f adds "0f", so n bytes always add 2n
    // characters.
    out += digits[static_cast<unsigned>(b) >> 4];
    out += digits[static_cast<unsigned>(b) & 15];
  }
}

}  // namespace brelvix::core
