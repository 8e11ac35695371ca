// Ready ESI clients for the features, with their failure already turned into the text to
// show: public, or authorised as one pilot with a token fetched now (fixed) or on every
// attempt (live, for long-lived clients that outlast a token).
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "core/esi/esi_client.hpp"
#include "core/pilots/character.hpp"

namespace brelvix::core {

// Returns a copy of `token` on every call.
TokenSource fixed_token_source(std::string token);

// The pilot's current token on every call; empty text when it can't be had.
TokenSource live_token_source(int64_t character_id);
std::string live_token_source_call(int64_t character_id);

// The error is the refresh failure's message or the EsiError's display text.
std::expected<EsiClient, std::string> esi_client_for_character(int64_t character_id);
// The same for a pilot as the character store lists it: one flagged for a new sign-in fails
// with the sentence every call for it gives, even while its last token would still be accepted.
std::expected<EsiClient, std::string> esi_client_for_pilot(const Character& pilot);
std::expected<EsiClient, std::string> esi_client_for_character_live(int64_t character_id);
std::expected<EsiClient, std::string> esi_client_public();

}  // namespace brelvix::core
