/*
 * Turns an SSO token response into a Character. parse_token_response takes the tokens from the
 * response itself, then decodes the access token's middle part with decode_jwt_payload and fills
 * the identity from its claims. A missing access token, an undecodable payload or a subject
 * without a numeric id fails the whole response, while other absent claims are tolerated.
 */
#include "core/pilots/token_response.hpp"

#include <fmt/format.h>

#include "base/text.hpp"
#include "core/pilots/base64.hpp"

namespace brelvix::core {
namespace {

using Json = nlohmann::json;

std::string string_claim(const Json& claims, const char* name) {
  auto found = claims.is_object() ? claims.find(name) : claims.end();
  return found != claims.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::expected<Json, RefreshError> decode_jwt_payload(std::string_view token) {
  size_t first = token.find('.');
  if (first == std::string_view::npos) return std::unexpected(RefreshError{"SSO access token has no payload."});
  std::string_view rest = token.substr(first + 1);
  // In "aaa.bbb.ccc" this takes "bbb"; without a second dot, find gives npos and the whole rest is
  // taken.
  std::string payload(rest.substr(0, rest.find('.')));
  // Base64url differs from plain base64 in two characters and may drop the padding, so both are
  // restored before decoding: a payload of 6 characters gets two "=" to reach 8.
  for (char& c : payload) {
    if (c == '-') c = '+';
    else if (c == '_') c = '/';
  }
  while (payload.size() % 4 != 0) payload += '=';
  auto bytes = base64_decode(payload);
  if (!bytes) return std::unexpected(RefreshError{"SSO access token payload is not valid base64."});
  try {
    return Json::parse(*bytes);
  } catch (const Json::exception& e) {
    return std::unexpected(RefreshError{fmt::format("SSO access token payload is not JSON: {}", e.what())});
  }
}

std::expected<Character, RefreshError> parse_token_response(const Json& response) {
  auto access = response.is_object() ? response.find("access_token") : response.end();
  if (access == response.end() || !access->is_string()) {
    return std::unexpected(RefreshError{"SSO response has no access token."});
  }
  Character pilot;
  pilot.access_token = access->get<std::string>();
  auto refresh = response.find("refresh_token");
  // A refresh token may be absent, which leaves the field empty; refresh_holding_lock then keeps
  // the stored one.
  if (refresh != response.end() && refresh->is_string()) pilot.refresh_token = refresh->get<std::string>();

  auto claims = decode_jwt_payload(pilot.access_token);
  if (!claims) return std::unexpected(claims.error());
  // "CHARACTER:EVE:{id}": the id is the last piece.
  std::string sub = string_claim(*claims, "sub");
  size_t colon = sub.rfind(':');
  // "CHARACTER:EVE:95" gives 95. A subject without a colon is parsed whole.
  auto id = base::parse_i64(colon == std::string::npos ? std::string_view(sub) : std::string_view(sub).substr(colon + 1));
  if (!id) return std::unexpected(RefreshError{"SSO token is not a character login."});
  pilot.character_id = *id;

  if (claims->is_object()) {
    if (auto scp = claims->find("scp"); scp != claims->end()) {
      // The scopes claim may be a single string or a list; list entries that are not strings are
      // skipped.
      if (scp->is_string()) pilot.scopes.push_back(scp->get<std::string>());
      for (const Json& scope : scp->is_array() ? *scp : Json::array()) {
        if (scope.is_string()) pilot.scopes.push_back(scope.get<std::string>());
      }
    }
    if (auto exp = claims->find("exp"); exp != claims->end() && exp->is_number()) {
      pilot.expires_at = exp->get<double>();
    }
  }
  pilot.name = string_claim(*claims, "name");
  // Absent, this is empty rather than an error; the refresh compares it with the stored hash and
  // asks for a new sign-in when they differ.
  pilot.owner_hash = string_claim(*claims, "owner");
  return pilot;
}

}  // namespace brelvix::core
