// Reading SSO token responses, for both ways a pilot gets tokens (the sign-in's code grant
// and the refresh grant): the pilot a response names and the claims of its access token.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/pilots/character.hpp"

namespace brelvix::core {

// A failure of the sign-in or refresh operations; its message is shown as it stands.
struct RefreshError {
  std::string message;
};

// The claims of an access token: its middle part as base64url JSON. The signature and the
// header are not checked.
std::expected<nlohmann::json, RefreshError> decode_jwt_payload(std::string_view token);

// The pilot of a token response: tokens from its members, id, name, owner, scopes and expiry
// from the access token's claims. Account, role and goals are left empty.
std::expected<Character, RefreshError> parse_token_response(const nlohmann::json& response);

}  // namespace brelvix::core
