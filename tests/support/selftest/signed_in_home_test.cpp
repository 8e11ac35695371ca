/*
 * Runs the fake-base program and then the real program against it, as two separate processes that
 * share one temporary home. The fake seeds the home and prints its address; the test adds wallet
 * routes over HTTP, points the real program at that address through the environment and compares
 * its output. Afterwards the fake's request log and the reloaded character store are checked
 * against each other, which shows that the tokens were refreshed, used and saved.
 */
#include "support/signed_in_home.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "base/format.hpp"
#include "core/config.hpp"
#include "core/http/http_client.hpp"
#include "core/pilots/character_store.hpp"
#include "core/sde/universe_db.hpp"
#include "support/fixture_universe.hpp"
#include "support/program_run.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::testing {
namespace {

using nlohmann::json;

// An HTTP error such as 400 still counts as an answer. Only a failed exchange trips the EXPECT,
// and the caller then gets an empty Response and carries on.
core::http::Response call(const std::string& method, const std::string& url, std::string body = "") {
  core::http::Request request;
  request.method = method;
  request.url = url;
  request.body = std::move(body);
  if (method == "POST") request.headers = {{"Content-Type", "application/json"}};
  auto answer = core::http::send(request);
  EXPECT_TRUE(answer) << url;
  return answer ? *answer : core::http::Response{};
}

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The fake-base program as the browser tests start it, then the real program against it.
TEST(FakeBaseProgram, SeedsAHomeWhosePilotsRefreshAgainstItAndTakesRoutesOverHttp) {
  TempHome home;
  ScopedEnv client_id("EVE_CLIENT_ID", "fixture-client");
  ScopedEnv contact("EVE_CONTACT", "pilot@example.com");
  ProgramProcess base("brelvix-fake-base",
                      {"--pilots", R"([{"id":2112000001,"name":"Ava Kestrel","main":true},
                                       {"id":2112000002,"name":"Bo Tanaka","account":"Alt","role":"trader",
                                        "scopes":["esi-wallet.read_character_wallet.v1"]}])"});
  // The first line is the address and the second is "ready", so the url below is everything before
  // the first newline.
  std::string printed = base.read_lines(2);
  ASSERT_TRUE(printed.ends_with("\nready\n")) << printed;
  std::string url = printed.substr(0, printed.find('\n'));

  // The universe and the pilots, tokens sealed.
  core::config_reload();
  EXPECT_EQ(core::read_sde_build(core::universe_db_path()), fixture::SDE_BUILD);
  std::string characters = file_text(home.data() / "characters.json");
  EXPECT_NE(characters.find("\"refresh_token\": \"dpapi:"), std::string::npos) << characters;
  EXPECT_EQ(characters.find("refresh-2112000001"), std::string::npos) << "no token in clear";

  auto bad = call("POST", url + "/__fake/routes", R"({"path":"no-slash"})");
  EXPECT_EQ(bad.status, 400);
  // The message is itself inside a JSON string, so its quotes arrive with backslashes and the
  // search text has to include them.
  EXPECT_NE(bad.body.find("a route needs a \\\"path\\\""), std::string::npos) << bad.body;
  auto added = call("POST", url + "/__fake/routes",
                    R"([{"path":"/characters/2112000001/wallet/","json":1500.25},
                        {"path":"/characters/2112000002/wallet/","responses":[{"json":7},{"status":503,"body":"down"}]}])");
  EXPECT_EQ(added.status, 200) << added.body;

  // The address is known only once the fake has started, and both variables must be set before
  // run_brelvix starts the program that reads them.
  ScopedEnv esi("BRELVIX_ESI_URL", url.c_str());
  ScopedEnv sso("BRELVIX_SSO_URL", url.c_str());
  ProgramResult run = run_brelvix({"get", "all", "/characters/{character_id}/wallet/"});
  EXPECT_EQ(run.code, 0) << run.err;
  // The 7 is the first of the two responses listed for Bo's wallet; the 503 after it must not
  // show.
  EXPECT_EQ(run.out, "{\n  \"Ava Kestrel\": 1500.25,\n  \"Bo Tanaka\": 7\n}\n");

  json log = json::parse(call("GET", url + "/__fake/requests").body);
  // A set, so a token refreshed more than once still compares equal; what counts is that both
  // pilots were refreshed and no other token was sent.
  std::set<std::string> refreshed;
  for (const json& request : log) {
    ASSERT_FALSE(request["path"].get<std::string>().starts_with("/__fake/"));
    if (request["path"] == "/v2/oauth/token") {
      EXPECT_EQ(request["params"]["grant_type"], "refresh_token");
      refreshed.insert(request["params"]["refresh_token"]);
    }
  }
  EXPECT_EQ(refreshed, (std::set<std::string>{"refresh-2112000001", "refresh-2112000002"})) << log.dump(1);

  // Loaded only now, because the run has changed the tokens on disk.
  auto store = core::load_character_store().value();
  for (const core::Character& pilot : store.list()) {
    EXPECT_FALSE(pilot.needs_relogin) << pilot.name;
    // Seeding stores an expiry of 0 and the fake grants 1199 seconds, so more than 600 seconds
    // left proves that the refreshed token was saved.
    EXPECT_GT(pilot.expires_at, base::unix_now() + 600) << pilot.name << ": a fresh token from the fake SSO";
    // Bo's entry lists one scope; Ava's leaves "scopes" out and so gets the full sign-in set of
    // 30.
    EXPECT_EQ(pilot.scopes.size(), pilot.name == "Bo Tanaka" ? 1u : 30u) << pilot.name;
    for (const json& request : log) {
      if (request["path"] == "/characters/" + std::to_string(pilot.character_id) + "/wallet/") {
        // Ties the two sides together: the token sent with the wallet request must be the one now
        // in the store.
        EXPECT_EQ(request["headers"]["Authorization"], "Bearer " + pilot.access_token) << pilot.name;
      }
    }
  }
  EXPECT_EQ(store.get(2112000002)->role, "trader");
  EXPECT_TRUE(store.get(2112000001)->main);

  call("POST", url + "/__fake/clear");
  // Requests to the control paths are not logged, so this GET does not show up in its own answer.
  EXPECT_EQ(call("GET", url + "/__fake/requests").body, "[]");
  // The program may end before its answer to the stop is written; its exit code is what counts.
  core::http::Request stop;
  // Sent without call(), whose EXPECT would fail the test if no answer came back.
  stop.method = "POST";
  stop.url = url + "/__fake/stop";
  (void)core::http::send(stop);
  EXPECT_EQ(base.finish().code, 0);
}

}  // namespace
}  // namespace brelvix::testing
