// One sign-in through the game's SSO: the OAuth 2 authorisation code flow with a PKCE
// challenge (S256) and a redirect to a listener on this machine. The attempt holds the state
// and the code verifier, which exist only in memory for the life of the sign-in.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace brelvix::core {

struct LoginAttempt {
  // base64url of 16 secure random bytes.
  std::string state;
  // base64url of 32 secure random bytes: the PKCE code verifier.
  std::string code_verifier;
  std::string account;
  std::string client_id;
  std::string callback_url;

  // Needs a client id in the configuration; the error is the sentence for the player.
  static std::expected<LoginAttempt, std::string> create(std::string account);
};

// base64url of the SHA-256 of the verifier's bytes.
std::string pkce_challenge(std::string_view code_verifier);

// The SSO authorisation address with the seven query pairs in their fixed order.
std::string build_authorize_url(const LoginAttempt& attempt);

}  // namespace brelvix::core
