// A loopback fake of the game's SSO token endpoint over real HTTP. It answers the code grant
// and the refresh grant with JWT-shaped access tokens it builds from the claims a test gives
// (unsigned: the system reads the claims, never the signature), or with scripted failures.
// The authorisation step needs no fake: the test acts as the browser and calls the callback.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"

namespace brelvix::testing {

struct SsoClaims {
  int64_t character_id = 90000001;
  std::string name = "Test Pilot";
  std::string owner = "owner-hash-1";
  std::vector<std::string> scopes = {"esi-skills.read_skills.v1"};
  double exp = 0;
};

// An unsigned JWT ("header.payload.signature", base64url without padding) with the given
// JSON text as its claims, as SSO shapes its access tokens.
std::string unsigned_jwt(std::string_view claims);

class FakeSso {
 public:
  // Points BRELVIX_SSO_URL at a fake of its own until the object goes.
  FakeSso();
  // Answers on `shared`, the one fake of a test that stands for several services; points
  // BRELVIX_SSO_URL at it until the object goes.
  explicit FakeSso(FakeService& shared);

  std::string base_url() const { return service_.base_url(); }

  // "header.payload.signature" with the claims as the payload, base64url without padding.
  static std::string access_token(const SsoClaims& claims);
  // The JSON body of a token answer; an empty refresh token leaves the member out.
  static std::string token_body(const SsoClaims& claims, const std::string& refresh_token);

  // Every token request from now on gets this answer.
  void answer_tokens(const SsoClaims& claims, const std::string& refresh_token = "refresh-new",
                     std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  void answer_status(int status, const std::string& body = "{\"error\":\"invalid_grant\"}");
  // Drops the connection right after the head.
  void answer_dropped();

  std::vector<ReceivedRequest> token_requests() const;
  size_t token_request_count() const { return service_.count("POST", TOKEN_PATH); }

  static constexpr const char* TOKEN_PATH = "/v2/oauth/token";

 private:
  std::unique_ptr<FakeService> own_;
  FakeService& service_;
  ScopedEnv url_;
};

}  // namespace brelvix::testing
