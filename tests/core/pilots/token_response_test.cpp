// Reading token responses and the claims of their access tokens.
#include <gtest/gtest.h>

#include "core/pilots/base64.hpp"
#include "core/pilots/token_response.hpp"

namespace brelvix::core {
namespace {

using Json = nlohmann::json;

// The header and signature are single letters, not real JWT parts, so these tests hold only while
// the reader takes the payload alone and leaves both neighbours unchecked.
std::string token_with(const Json& claims) { return "h." + base64url_encode(claims.dump()) + ".s"; }

std::expected<Character, RefreshError> parse_claims(const Json& claims) {
  return parse_token_response(Json{{"access_token", token_with(claims)}, {"refresh_token", "r"}});
}

struct SubCase {
  const char* sub;
  // Empty when the sub must be refused.
  std::optional<int64_t> id;
};
// The id is the text after the last colon, or the whole sub when it has none, and a leading plus
// sign is accepted. The twenty-digit id exceeds the int64_t maximum of 9223372036854775807 and is
// refused, not clamped.
const SubCase kSubCases[] = {{"CHARACTER:EVE:90000001", 90000001}, {"2112", 2112}, {"CHARACTER:EVE:+5", 5},
                             {"CHARACTER:EVE:", std::nullopt},     {"CHARACTER:EVE:abc", std::nullopt},
                             {"CHARACTER:EVE:99999999999999999999", std::nullopt}};

TEST(TokenResponse, TakesTheIdFromTheLastPieceOfSub) {
  for (const auto& c : kSubCases) {
    auto pilot = parse_claims({{"sub", c.sub}});
    if (c.id) EXPECT_EQ(pilot.value().character_id, *c.id) << c.sub;
    else EXPECT_EQ(pilot.error().message, "SSO token is not a character login.") << c.sub;
  }
  EXPECT_EQ(parse_claims({{"name", "x"}}).error().message, "SSO token is not a character login.");
}

TEST(TokenResponse, ReadsTheClaims) {
  // The 3 among the scopes is dropped and its neighbours are kept, so one odd entry does not fail
  // the login.
  auto pilot = parse_claims({{"sub", "CHARACTER:EVE:7"}, {"name", "Ana"}, {"owner", "o"},
                             {"scp", Json::array({"a", 3, "b"})}, {"exp", 1700000000}});
  ASSERT_TRUE(pilot);
  EXPECT_EQ(pilot->name, "Ana");
  EXPECT_EQ(pilot->owner_hash, "o");
  EXPECT_EQ(pilot->scopes, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(pilot->expires_at, 1700000000.0);
  EXPECT_EQ(pilot->refresh_token, "r");
  EXPECT_TRUE(pilot->account.empty() && pilot->role.empty() && !pilot->main && !pilot->needs_relogin);

  // A lone string in scp becomes a list of one, and an exp that is not a number reads as 0 instead
  // of failing.
  auto single = parse_claims({{"sub", "7"}, {"scp", "one"}, {"exp", "soon"}});
  EXPECT_EQ(single->scopes, std::vector<std::string>{"one"});
  EXPECT_EQ(single->expires_at, 0.0) << "a missing expiry refreshes at the next call";
  EXPECT_TRUE(parse_claims({{"sub", "7"}})->scopes.empty());
  auto no_refresh = parse_token_response(Json{{"access_token", token_with({{"sub", "7"}})}});
  EXPECT_EQ(no_refresh->refresh_token, "");
}

struct RefusalCase {
  Json response;
  const char* message;
};

// Each stage has its own message: finding the token, cutting out the payload, decoding it. "e30"
// alone decodes to {}, so the star is what spoils that case, and the single character in "h.A"
// holds 6 bits, too few for a byte.
TEST(TokenResponse, RefusesAnswersWithoutAUsableToken) {
  const RefusalCase cases[] = {
      {Json::object(), "SSO response has no access token."},
      {Json{{"access_token", 5}}, "SSO response has no access token."},
      {Json::array(), "SSO response has no access token."},
      {Json{{"access_token", "no-dot"}}, "SSO access token has no payload."},
      {Json{{"access_token", "h.e30*.s"}}, "SSO access token payload is not valid base64."},
      {Json{{"access_token", "h.A"}}, "SSO access token payload is not valid base64."},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_token_response(c.response).error().message, c.message) << c.response;
  // Valid base64 around broken JSON gets past the decoding stage. Only the start of the message is
  // compared, which leaves the detail after it free.
  auto not_json = decode_jwt_payload("h." + base64url_encode("{oops"));
  EXPECT_TRUE(not_json.error().message.starts_with("SSO access token payload is not JSON: "));
}

TEST(JwtPayload, TakesTheTextAfterTheFirstDot) {
  EXPECT_EQ(decode_jwt_payload("h." + base64url_encode("{\"a\":1}")).value(), Json({{"a", 1}}));
  // "-" and "_" of the URL-safe alphabet, and a signature after the payload.
  EXPECT_EQ(decode_jwt_payload("h.eyJ4Ijoiw78_In0.sig.more").value(), Json({{"x", "\xC3\xBF?"}}));
  EXPECT_EQ(decode_jwt_payload("h.eyJrIjoiPz8-In0").value(), Json({{"k", "?\?>"}}));
  EXPECT_EQ(decode_jwt_payload("h.e30").value(), Json::object());
}

}  // namespace
}  // namespace brelvix::core
