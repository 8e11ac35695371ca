/*
 * Drives EsiClient against a fake HTTP service held by the fixture. A test scripts answers in
 * fake_, calls the client, and then compares what the service received, the waits the clock
 * recorded and the value or EsiError that came back. The fixture points BRELVIX_ESI_URL at the
 * fake before a test body runs, so a client made there talks to it. Waits take no real time,
 * because the installed clock only notes them and moves on.
 */
#include "core/esi/esi_client.hpp"

#include <gtest/gtest.h>

#include "base/text.hpp"
#include "core/esi/client_builders.hpp"
#include "esi_fixture.hpp"

namespace brelvix::core {
namespace {

using testing::FakeResponse;
using Pairs = base::QueryPairs;

class EsiClientTest : public EsiTest {
 protected:
  // With no source the client is anonymous and sends no Authorization header.
  EsiClient client(std::optional<TokenSource> source = std::nullopt) {
    auto made = EsiClient::create(std::move(source));
    EXPECT_TRUE(made) << made.error().display_text();
    return std::move(*made);
  }
};

TEST_F(EsiClientTest, ContactIsCheckedBeforeAnyRequest) {
  struct Case {
    const char* contact;
    const char* message;  // nullptr: accepted
  };
  // " UnSet " gives the same message as the empty contact, so surrounding blanks and case don't
  // count. The line break is refused because it would start a second header line. Letters outside
  // ASCII are accepted.
  const Case cases[] = {
      {"", "EVE_CONTACT is unset. Open /access and save a contact email or URL."},
      {" UnSet ", "EVE_CONTACT is unset. Open /access and save a contact email or URL."},
      {"me@example.com\nX-Injected: 1",
       "EVE_CONTACT can't be sent as a User-Agent. Open /access and save a plain email or URL."},
      {"Pilot Ærøskøbing", nullptr},
  };
  for (const Case& c : cases) {
    testing::ScopedEnv contact("EVE_CONTACT", c.contact);
    // The reload has to follow the ScopedEnv, so that this case's contact is in the environment
    // when the config is read.
    config_reload();
    auto made = EsiClient::anonymous();
    if (c.message) {
      ASSERT_FALSE(made) << c.contact;
      EXPECT_EQ(made.error(), EsiError::plain("", c.message)) << c.contact;
      // The display text puts status and path before the message. No request was made, so they are
      // 0 and empty, which leaves the odd "ESI 0 on : ".
      EXPECT_EQ(made.error().display_text(), std::string("ESI 0 on : ") + c.message);
    } else {
      EXPECT_TRUE(made) << c.contact;
    }
  }
  // Accepted contacts count here too: making a client sends nothing by itself.
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(EsiClientTest, PilotGetSendsTheDefaultHeadersTokenAndFormEncodedQuery) {
  std::string token = pilot_token(42);
  fake_.on("GET", "/characters/42/wallet/", FakeResponse{200, {}, "1.5"});
  auto wallet = client(fixed_token_source(token))
                    .get_json("/characters/42/wallet/", Pairs{{"b", "x y&z"}, {"empty", ""}, {"a", "é"}});
  ASSERT_TRUE(wallet) << wallet.error().display_text();
  // The body is a bare number, which is a complete JSON value, so it needs no object or array
  // around it.
  EXPECT_EQ(*wallet, 1.5);
  auto sent = fake_.requests().at(0);
  EXPECT_EQ(sent.header("User-Agent"), "brelvix/0.7.5 (pilot@example.com)");
  EXPECT_EQ(sent.header("X-Compatibility-Date"), "2026-08-18");
  EXPECT_EQ(sent.header("Accept-Language"), "en");
  EXPECT_EQ(sent.header("Authorization"), "Bearer " + token);
  // The pairs keep their order, b before a, and the one with an empty value is left out. A space
  // becomes "+", "&" becomes %26 and "é" its two UTF-8 bytes, %C3%A9.
  EXPECT_EQ(sent.query, "b=x+y%26z&a=%C3%A9");
}

TEST_F(EsiClientTest, PathsGetALeadingSlashAndAnonymousRequestsNoToken) {
  fake_.on("GET", "/status", FakeResponse{200, {}, "{}"});
  fake_.on("GET", "/", FakeResponse{200, {}, "[]"});
  EsiClient anonymous = client();
  ASSERT_TRUE(anonymous.get("status"));
  // An empty path becomes "/", not an empty request target.
  ASSERT_TRUE(anonymous.get(""));
  auto sent = fake_.requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].path, "/status");
  EXPECT_EQ(sent[0].query, "");
  EXPECT_EQ(sent[1].path, "/");
  EXPECT_FALSE(sent[0].header("Authorization"));
}

TEST_F(EsiClientTest, EmptyTokensGoOutAsBareBearerAndUnsendableOnesNotAtAll) {
  fake_.on("POST", "/ui/autopilot/waypoint/", FakeResponse{204});
  ASSERT_TRUE(client(fixed_token_source("")).post_json("/ui/autopilot/waypoint/", nullptr));
  // A line break can't stand in a header value. The call still goes out and succeeds, only without
  // Authorization.
  ASSERT_TRUE(client(fixed_token_source("bad\ntoken")).post_json("/ui/autopilot/waypoint/", nullptr));
  auto sent = fake_.requests();
  ASSERT_EQ(sent.size(), 2u);
  ASSERT_TRUE(sent[0].header("Authorization"));
  // The value is "Bearer " followed by nothing, and HTTP doesn't count trailing blanks as part of
  // a header value, so the comparison trims them.
  EXPECT_EQ(base::trim_ascii(*sent[0].header("Authorization")), "Bearer");
  EXPECT_FALSE(sent[1].header("Authorization"));
}

// One scripted call and the waits it must cause, in seconds. The fake repeats the last answer of a
// script that has run out: "four 429" lists one answer, yet gets four attempts with three waits
// between them.
struct WaitCase {
  const char* name;
  std::vector<FakeResponse> script;
  std::vector<double> waits;
  uint16_t error_status;  // 0: the call succeeds
  const char* error_message = "";
};

std::vector<WaitCase> wait_cases() {
  FakeResponse ok{200, {}, "[]"};
  FakeResponse slow_down{429, {}, R"({"error":"slow down"})"};
  // Retry-After is held between 1 and 120 seconds: 0.2 waits 1.0 and 100000 waits 120.0. Without a
  // usable number the wait follows the attempt, 1, 2, then 4, so the 504 after a first retry waits
  // 2.0 and a date counts as no number. A good answer can also cause a wait: error limit 9 waits
  // its reset plus one, 30 + 1 = 31, while 10 doesn't wait. Rate limit 4 waits 15, or 1 when
  // retry-after is 0, while 5 doesn't wait.
  return {
      {"503 with Retry-After 2.5", {{503, {{"Retry-After", "2.5"}}}, ok}, {2.5}, 0},
      {"503 with Retry-After 0.2", {{503, {{"Retry-After", "0.2"}}}, ok}, {1.0}, 0},
      {"then no Retry-After", {{503, {{"Retry-After", "2.5"}}}, {504}, ok}, {2.5, 2.0}, 0},
      {"Retry-After as a date", {{502, {{"Retry-After", "Wed, 21 Oct 2026 07:28:00 GMT"}}}, ok}, {1.0}, 0},
      {"Retry-After capped", {{503, {{"Retry-After", "100000"}}}, ok}, {120.0}, 0},
      {"four 429", {slow_down}, {1.0, 2.0, 4.0}, 429, "slow down"},
      {"500 is not retried", {{500, {}, "boom"}, ok}, {}, 500, "boom"},
      {"error limit close", {{200, {{"x-esi-error-limit-remain", "9"}, {"x-esi-error-limit-reset", "30"}}, "[]"}}, {31.0}, 0},
      {"error limit fine", {{200, {{"x-esi-error-limit-remain", "10"}, {"x-esi-error-limit-reset", "30"}}, "[]"}}, {}, 0},
      {"rate limit close", {{200, {{"x-ratelimit-remaining", "4"}}, "[]"}}, {15.0}, 0},
      {"rate limit with retry-after 0", {{200, {{"x-ratelimit-remaining", "4"}, {"retry-after", "0"}}, "[]"}}, {1.0}, 0},
      {"rate limit fine", {{200, {{"x-ratelimit-remaining", "5"}}, "[]"}}, {}, 0},
  };
}

TEST_F(EsiClientTest, WaitsFollowTheRetryAndThrottleHeaders) {
  for (const WaitCase& c : wait_cases()) {
    // Each case gets its own clock in place of the fixture's, so its list of waits starts empty.
    RecordingClock clock;
    base::ScopedClock installed(clock);
    std::string path = unique_path("/waits/");
    fake_.on("GET", path, c.script);
    auto answer = client().get(path);
    EXPECT_EQ(clock.waits(), c.waits) << c.name;
    if (c.error_status == 0) {
      EXPECT_TRUE(answer) << c.name << ": " << answer.error().display_text();
    } else {
      ASSERT_FALSE(answer) << c.name;
      EXPECT_EQ(answer.error(), EsiError::make(c.error_status, path, c.error_message)) << c.name;
    }
  }
}

TEST_F(EsiClientTest, TransportFailuresBackOffOneTwoFourSeconds) {
  // Nothing is expected to listen on this port, so there is no HTTP answer and the error carries
  // status 0 with the transport's message. The variable must be set before the client is made.
  testing::ScopedEnv nowhere("BRELVIX_ESI_URL", "http://127.0.0.1:1");
  auto answer = client().get("/status");
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().status, 0);
  EXPECT_EQ(answer.error().path, "/status");
  EXPECT_FALSE(answer.error().message.empty());
  EXPECT_EQ(clock_.waits(), (std::vector<double>{1.0, 2.0, 4.0}));
}

TEST_F(EsiClientTest, AnswersOfEveryMethodBecomeValuesOrErrors) {
  fake_.on("POST", "/created/", FakeResponse{201, {}, R"({"id":7})"});
  fake_.on("POST", "/empty/", FakeResponse{200});
  fake_.on("PUT", "/refused/", FakeResponse{403, {}, R"({"error":"forbidden"})"});
  fake_.on("DELETE", "/gone/", FakeResponse{204});
  fake_.on("DELETE", "/odd/", FakeResponse{200});
  fake_.on("GET", "/text/", FakeResponse{200, {}, "not json"});
  fake_.on("GET", "/missing/", FakeResponse{404, {}, "no \xff such"});
  EsiClient esi = client();

  auto created = esi.post_json("/created/", nlohmann::json{{"b", 1}, {"a", "x"}});
  // The outer check is for success, the inner one for a body, which a 204 doesn't have.
  ASSERT_TRUE(created && *created);
  EXPECT_EQ(**created, (nlohmann::json{{"id", 7}}));
  auto sent = fake_.requests().at(0);
  // nlohmann::json keeps object keys sorted, so "a" is sent before "b" although it was given
  // second.
  EXPECT_EQ(sent.body, R"({"a":"x","b":1})");
  EXPECT_EQ(sent.header("Content-Type"), "application/json");
  EXPECT_FALSE(sent.header("If-None-Match"));

  auto empty = esi.post_json("/empty/", nlohmann::json::array());
  // A 200 without a body is an error for post_json, and the error keeps the status 200. Only an
  // answer such as 204 may come without one.
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error().status, 200);
  // The writing methods report the whole body, not its "error" member.
  EXPECT_EQ(esi.put_json("/refused/", 1).error(), EsiError::make(403, "/refused/", R"({"error":"forbidden"})"));
  EXPECT_TRUE(esi.delete_request("/gone/"));
  // For a delete even a 200 is reported as an error, unlike the 204 above.
  EXPECT_EQ(esi.delete_request("/odd/").error().status, 200);

  auto text = esi.get("/text/");
  ASSERT_TRUE(text);
  // A GET is more lenient than the writing methods: a 200 that isn't JSON succeeds with a null
  // body.
  EXPECT_TRUE(text->body.is_null());
  // The byte 0xFF is never valid UTF-8, so the message holds U+FFFD in its place.
  EXPECT_EQ(esi.get("/missing/").error(), EsiError::make(404, "/missing/", "no \uFFFD such"));
}

}  // namespace
}  // namespace brelvix::core
