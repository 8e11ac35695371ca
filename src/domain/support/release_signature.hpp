// The signed release message and its Ed25519 signature: the one format that the release
// signing command and the updater share, so both must build byte-identical messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brelvix::domain {

// "brelvix-release-v1\n{version}\n{asset}\n{sha256}\n", the hash lowered, nothing else changed.
std::string release_signed_message(std::string_view version, std::string_view asset, std::string_view sha256_hex);

// Whether the signature (128 hex digits) over the message verifies with the public key
// (64 hex digits); blanks around either text are allowed.
bool verify_release_signature(std::string_view public_key_hex, std::string_view message,
                              std::string_view signature_hex);

// The signature of the message with the 32-byte seed given as 64 hex digits (blanks around
// allowed), as 128 lowercase hex digits; none for a seed of another form.
std::optional<std::string> sign_release_hex(std::string_view seed_hex, std::string_view message);

// The seed's public key as 64 lowercase hex digits.
std::optional<std::string> signing_public_key_hex(std::string_view seed_hex);

// The SHA-256 of the bytes as 64 lowercase hex digits.
std::string sha256_hex(std::string_view bytes);

}  // namespace brelvix::domain
