// Secure random bytes for PKCE verifiers, sign-in states and the session token.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <vector>

namespace brelvix::core {

// n bytes from the operating system's generator, or the sentence shown when it fails.
std::expected<std::vector<std::byte>, std::string> secure_random_bytes(size_t n);

// Each byte as two lowercase hexadecimal digits, appended in order.
void append_hex_bytes(const std::vector<std::byte>& bytes, std::string& out);

}  // namespace brelvix::core
