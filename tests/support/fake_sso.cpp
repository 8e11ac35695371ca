/*
 * Turns claims into unsigned JWT-shaped tokens and scripts what the token endpoint replies. The
 * claims pass through access_token into token_body, and from there into the route that
 * answer_tokens sets on a FakeService. The three answer methods set the same method and path, so
 * the latest call replaces the one before it and holds until the next.
 */
#include "support/fake_sso.hpp"

#include <nlohmann/json.hpp>

namespace brelvix::testing {
namespace {

// Written here rather than borrowed from the code under test, so the fake can't share its faults.
std::string base64url(const std::string& bytes) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  uint32_t buffer = 0;
  int bits = 0;
  for (unsigned char c : bytes) {
    buffer = (buffer << 8) | c;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += alphabet[(buffer >> bits) & 63];
    }
  }
  // Two or four bits can be left over; they are shifted up to a full six, and no padding follows.
  // The single byte M (01001101) gives 010011, which is T, then 01 becomes 010000, which is Q, so
  // the result is TQ.
  if (bits > 0) out += alphabet[(buffer << (6 - bits)) & 63];
  return out;
}

}  // namespace

std::string unsigned_jwt(std::string_view claims) {
  return base64url(R"({"alg":"RS256","typ":"JWT"})") + "." + base64url(std::string(claims)) + "." + base64url("signature");
}

// Relies on the member order in the class: own_ exists before service_ binds to it, and service_
// is bound before url_ asks for its address.
FakeSso::FakeSso()
    : own_(std::make_unique<FakeService>()), service_(*own_), url_("BRELVIX_SSO_URL", service_.base_url().c_str()) {}

FakeSso::FakeSso(FakeService& shared) : service_(shared), url_("BRELVIX_SSO_URL", service_.base_url().c_str()) {}

std::string FakeSso::access_token(const SsoClaims& claims) {
  nlohmann::json payload = {{"sub", "CHARACTER:EVE:" + std::to_string(claims.character_id)},
                            {"name", claims.name},
                            {"owner", claims.owner},
                            {"scp", claims.scopes},
                            {"exp", claims.exp},
                            {"iss", "https://login.eveonline.com"}};
  return unsigned_jwt(payload.dump());
}

std::string FakeSso::token_body(const SsoClaims& claims, const std::string& refresh_token) {
  nlohmann::json body = {{"access_token", access_token(claims)}, {"expires_in", 1199}, {"token_type", "Bearer"}};
  if (!refresh_token.empty()) body["refresh_token"] = refresh_token;
  return body.dump();
}

void FakeSso::answer_tokens(const SsoClaims& claims, const std::string& refresh_token, std::chrono::milliseconds delay) {
  service_.on("POST", TOKEN_PATH,
              FakeResponse{.status = 200, .body = token_body(claims, refresh_token), .content_type = "application/json",
                           .delay = delay});
}

void FakeSso::answer_status(int status, const std::string& body) {
  service_.on("POST", TOKEN_PATH, FakeResponse{.status = status, .body = body, .content_type = "application/json"});
}

void FakeSso::answer_dropped() {
  service_.on("POST", TOKEN_PATH, FakeResponse{.status = 200, .body = "{}", .break_after = 0});
}

std::vector<ReceivedRequest> FakeSso::token_requests() const { return service_.requests("POST", TOKEN_PATH); }

}  // namespace brelvix::testing
