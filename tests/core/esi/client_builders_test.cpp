/*
 * Checks the builders that make ESI clients for a stored pilot, for public calls and with a token
 * looked up while requests run. Each pilot is saved to the character store first, then a builder
 * is called, and the fake server's record shows which Authorization header went out. Failures to
 * build must come back as texts, before any request is sent.
 */
#include "core/esi/client_builders.hpp"

#include <gtest/gtest.h>

#include "base/text.hpp"
#include "core/pilots/character_store.hpp"
#include "esi_fixture.hpp"

namespace brelvix::core {
namespace {

using testing::FakeResponse;

class ClientBuildersTest : public EsiTest {
 protected:
  // The token expires an hour after the test clock's present, so it counts as current. A pilot who
  // must log in again gets an empty refresh token. save() is needed because the builders load the
  // store themselves.
  void store_pilot(int64_t id, std::string access_token, bool needs_relogin) {
    auto store = load_character_store();
    ASSERT_TRUE(store) << store.error().display_text();
    Character pilot;
    pilot.character_id = id;
    pilot.name = "Pilot " + std::to_string(id);
    pilot.refresh_token = needs_relogin ? "" : "refresh";
    pilot.owner_hash = "owner";
    pilot.access_token = std::move(access_token);
    pilot.expires_at = clock_.unix_now() + 3600;
    pilot.needs_relogin = needs_relogin;
    store->upsert(pilot);
    ASSERT_TRUE(store->save());
  }

  std::vector<std::string> authorizations() {
    std::vector<std::string> sent;
    // "(none)" keeps a missing header apart from one that was sent empty.
    for (const auto& request : fake_.requests()) sent.push_back(request.header("Authorization").value_or("(none)"));
    return sent;
  }
};

TEST_F(ClientBuildersTest, AFixedClientSendsThePilotsStoredToken) {
  store_pilot(42, pilot_token(42), false);
  fake_.on("GET", "/characters/42/online/", FakeResponse{200, {}, "true"});
  auto client = esi_client_for_character(42);
  ASSERT_TRUE(client) << client.error();
  ASSERT_TRUE(client->get_json("/characters/42/online/"));
  // Comparing the whole list also proves that exactly one request went out, with no token refresh
  // before it.
  EXPECT_EQ(authorizations(), (std::vector<std::string>{"Bearer " + pilot_token(42)}));
}

TEST_F(ClientBuildersTest, BuildFailuresBecomeTheirTexts) {
  EXPECT_FALSE(esi_client_for_character(7).error().empty());
  testing::ScopedEnv contact("EVE_CONTACT", "unset");
  // The settings are kept in memory, so the changed variable has no effect until they are
  // reloaded. The error below shows status 0 and an empty path because no request was made.
  config_reload();
  EXPECT_EQ(esi_client_public().error(), "ESI 0 on : EVE_CONTACT is unset. Open /access and save a contact email or URL.");
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(ClientBuildersTest, ALiveClientAsksForATokenOnEveryAttempt) {
  store_pilot(43, "", true);
  auto client = esi_client_for_character_live(43);
  ASSERT_TRUE(client) << client.error();
  // The 503 asks for another attempt after one second and the 204 ends it, so a single post
  // produces two requests.
  fake_.on("POST", "/ui/openwindow/marketdetails/",
           std::vector<FakeResponse>{{503, {{"Retry-After", "1"}}}, {204}});
  ASSERT_TRUE(client->post_json("/ui/openwindow/marketdetails/", nullptr));
  auto sent = authorizations();
  ASSERT_EQ(sent.size(), 2u);
  // An empty token leaves just the scheme name. Trimming makes the check independent of a space
  // after it.
  for (const std::string& value : sent) EXPECT_EQ(base::trim_ascii(value), "Bearer");
  EXPECT_EQ(live_token_source_call(43), "");
}

}  // namespace
}  // namespace brelvix::core
