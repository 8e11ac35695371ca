// Base64 in the two alphabets of RFC 4648: the padded standard form of sealed tokens and the
// unpadded URL-safe form of sign-in states, PKCE values and token payloads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brelvix::core {

// Standard alphabet, padded with "=" to a multiple of four.
std::string base64_encode(std::string_view bytes);

// URL-safe alphabet ("-" and "_"), without padding.
std::string base64url_encode(std::string_view bytes);

// Decodes groups of four standard characters; a group's third and fourth may be "=" and then
// give one or two bytes fewer, also in the middle of the text. None for a length that is not
// a multiple of four, or for any other character.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace brelvix::core
