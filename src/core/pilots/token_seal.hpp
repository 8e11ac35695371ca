// Sealing of the pilots' tokens for the character file: a sealed token is "dpapi:" and the
// base64 of the platform's sealed blob, bound to this user and to TOKEN_SEAL_ENTROPY. The
// character file's reader unseals, the store's save seals; nothing else calls these.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace brelvix::core {

inline constexpr std::string_view SEALED_TOKEN_PREFIX = "dpapi:";
// Bound into every seal, so a file sealed by a build with another value can't be opened.
inline constexpr std::string_view TOKEN_SEAL_ENTROPY = "brelvix token seal";

// The sealed text; an empty token stays empty. The error is the platform's reason.
std::expected<std::string, std::string> seal_token(std::string_view token);

// The plain token of a stored value. A value without the prefix is a token kept in clear:
// it comes back as it is, with a warning that the next save seals it.
std::expected<std::string, std::string> unseal_token(std::string_view stored);

}  // namespace brelvix::core
