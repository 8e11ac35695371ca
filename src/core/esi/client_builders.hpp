// Ready ESI clients for the features, with their failure already turned into the text to
// show: a public client, and the token source of a fixed access token.
#pragma once

#include <expected>
#include <string>

#include "core/esi/esi_client.hpp"

namespace brelvix::core {

// Returns a copy of `token` on every call.
TokenSource fixed_token_source(std::string token);

// A client without a token; the error is the EsiError's display text.
std::expected<EsiClient, std::string> esi_client_public();

}  // namespace brelvix::core
