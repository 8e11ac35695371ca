/*
 * Prepares a sign-in by drawing its random values and building the address of the SSO's login
 * page. An attempt is filled from the configuration and the random source, then its state and the
 * hash of its verifier go into the query. The verifier itself stays out of the address and is
 * needed later to exchange the code.
 */
#include "core/pilots/login_attempt.hpp"

#include <sodium.h>

#include "core/config.hpp"
#include "core/pilots/base64.hpp"
#include "core/pilots/sso_token_endpoint.hpp"
#include "core/secure_random.hpp"
#include "core/sso_scopes.hpp"

namespace brelvix::core {
namespace {

// An error from the random source is passed on, so create fails rather than return an attempt with
// an empty state or verifier.
std::expected<std::string, std::string> random_base64url(size_t count) {
  auto bytes = secure_random_bytes(count);
  if (!bytes) return std::unexpected(bytes.error());
  return base64url_encode(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace

std::expected<LoginAttempt, std::string> LoginAttempt::create(std::string account) {
  LoginAttempt attempt;
  attempt.client_id = config_read()->client_id;
  if (attempt.client_id.empty()) {
    return std::unexpected(std::string("EVE_CLIENT_ID is not set. Put it in the app .env (developers.eveonline.com)."));
  }
  auto verifier = random_base64url(32);
  if (!verifier) return std::unexpected(verifier.error());
  auto state = random_base64url(16);
  if (!state) return std::unexpected(state.error());
  attempt.code_verifier = std::move(*verifier);
  attempt.state = std::move(*state);
  attempt.account = std::move(account);
  attempt.callback_url = config_read()->callback_url;
  return attempt;
}

// Hashes the verifier's base64url text, as it is sent in the exchange, not the 32 random bytes
// behind it; the SSO repeats the same hash to compare.
std::string pkce_challenge(std::string_view code_verifier) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(code_verifier.data()), code_verifier.size());
  return base64url_encode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

std::string build_authorize_url(const LoginAttempt& attempt) {
  return sso_url("/v2/oauth/authorize") + "?" +
         base::form_urlencode({{"response_type", "code"},
                             {"redirect_uri", attempt.callback_url},
                             {"client_id", attempt.client_id},
                             {"scope", sso_scopes()},
                             {"code_challenge", pkce_challenge(attempt.code_verifier)},
                             {"code_challenge_method", "S256"},
                             {"state", attempt.state}});
}

}  // namespace brelvix::core
