// `get` and `status` against a fake ESI, in-process, and once through the real program.

#include <sstream>

#include <gtest/gtest.h>

#include "base/clock.hpp"
#include "cli/commands.hpp"
#include "core/config.hpp"
#include "support/fake_service.hpp"
#include "support/program_run.hpp"
#include "support/scoped_env.hpp"
#include "support/serve_process.hpp"
#include "support/temp_home.hpp"

namespace brelvix::cli {
namespace {

using testing::FakeResponse;
using Pairs = std::vector<std::pair<std::string, std::string>>;

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

// These IDs also appear in the fake's paths, because {character_id} is replaced by the chosen
// pilot's ID.
constexpr int64_t ALPHA = 90000001;
constexpr int64_t BETA = 90000002;

// Calls the command functions directly, with string streams in place of the terminal and a fake
// service in place of ESI. Member order matters: fake_ has to exist before esi_url_ can take its
// address.
class EsiCommandsTest : public ::testing::Test {
 protected:
  // The body runs after the members are built, so the configuration is read with the temporary
  // home, the contact and the fake's address already set.
  EsiCommandsTest() { core::config_reload(); }
  ~EsiCommandsTest() override { core::config_reload(); }

  // Adds to what the store already holds. Storing an ID again replaces that pilot, which a later
  // test uses to make Beta the main one.
  void store_pilot(int64_t id, const std::string& name, const std::string& account, bool main = false) {
    auto store = core::load_character_store();
    ASSERT_TRUE(store);
    core::Character pilot;
    pilot.character_id = id;
    pilot.name = name;
    pilot.refresh_token = "refresh";
    pilot.owner_hash = "owner";
    // The ID inside the token lets a test tell whose token a request carried.
    pilot.access_token = "token-" + std::to_string(id);
    // An hour of validity means the token needs no refresh; there is no fake SSO here to answer
    // one.
    pilot.expires_at = base::unix_seconds(base::clock().now()) + 3600;
    pilot.account = account;
    store->upsert(pilot);
    if (main) store->set_main(id);
    ASSERT_TRUE(store->save());
  }

  void store_two_pilots() {
    store_pilot(ALPHA, "Alpha One", "Main");
    store_pilot(BETA, "Beta Two", "");
  }

  Outcome get(const std::string& who, const std::string& path, const Pairs& params = {}, bool one_page = false) {
    std::ostringstream out, err;
    int code = cli_get(who, path, params, one_page, out, err);
    return {code, out.str(), err.str()};
  }

  Outcome status() {
    std::ostringstream out, err;
    int code = cli_status(out, err);
    return {code, out.str(), err.str()};
  }

  testing::TempHome home_;
  testing::ScopedEnv contact_{"EVE_CONTACT", "pilot@example.com"};
  testing::FakeService fake_;
  testing::ScopedEnv esi_url_{"BRELVIX_ESI_URL", fake_.base_url().c_str()};
};

TEST_F(EsiCommandsTest, PublicReadsPrintIndentedJsonWithSortedMembers) {
  fake_.on("GET", "/status",
           FakeResponse{200, {}, R"({"players":21000,"b":[1,{"a":"x\n"}],"a":{},"c":[],"d":1.0,"e":1e21,"f":1e-7})"});
  for (const char* path : {"/status", "status"}) {
    Outcome outcome = get("public", path);
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.out, R"({
  "a": {},
  "b": [
    1,
    {
      "a": "x\n"
    }
  ],
  "c": [],
  "d": 1.0,
  "e": 1e21,
  "f": 1e-7,
  "players": 21000
}
)") << path;
  }
}

// A target that names one pilot prints the answer alone; "all" wraps the answers in an object
// keyed by pilot name.
TEST_F(EsiCommandsTest, OnePilotsAnswerIsBareAndSeveralAreKeyedByName) {
  store_two_pilots();
  fake_.on("GET", "/characters/90000001/wallet/", FakeResponse{200, {}, "1234.5"});
  fake_.on("GET", "/characters/90000002/wallet/", FakeResponse{200, {}, "7"});
  Outcome one = get("alpha", "/characters/{character_id}/wallet/");
  EXPECT_EQ(one.code, 0) << one.err;
  EXPECT_EQ(one.out, "1234.5\n");
  EXPECT_EQ(fake_.requests().at(0).header("Authorization"), "Bearer token-90000001");

  Outcome all = get("all", "/characters/{character_id}/wallet/");
  EXPECT_EQ(all.code, 0) << all.err;
  EXPECT_EQ(all.out, "{\n  \"Alpha One\": 1234.5,\n  \"Beta Two\": 7\n}\n");
}

// @ picks by account label in any letter case, so @main finds Alpha on account Main, and a bare @
// finds Beta, whose label is empty. Plain main means the main flag instead, and storing pilots
// this way sets none. That row therefore has to run before Beta is made main further down.
TEST_F(EsiCommandsTest, TargetsComeFromAccountsTheMainFlagOrTheStore) {
  struct Case {
    const char* who;
    int code;
    std::string text;
  };
  fake_.on("GET", "/characters/90000001/online/", FakeResponse{200, {}, "true"});
  fake_.on("GET", "/characters/90000002/online/", FakeResponse{200, {}, "false"});
  // With no pilots stored, "all" is an empty object and no request is needed, so the fake has no
  // answer for /x.
  EXPECT_EQ(get("all", "/x").out, "{}\n");
  store_two_pilots();
  const Case cases[] = {
      {"@main", 0, "true\n"},
      {"@", 0, "false\n"},
      {"@Alts", 1, "No characters on account 'Alts'.\n"},
      {"main", 1, "No main set. Use `brelvix set <name> --main`.\n"},
      {"Nobody", 1, "No character matching 'Nobody'. Run `brelvix chars`.\n"},
      {"90000002", 0, "false\n"},
  };
  for (const Case& c : cases) {
    Outcome outcome = get(c.who, "/characters/{character_id}/online/");
    EXPECT_EQ(outcome.code, c.code) << c.who;
    EXPECT_EQ(c.code == 0 ? outcome.out : outcome.err, c.text) << c.who;
  }
  store_pilot(BETA, "Beta Two", "", true);
  EXPECT_EQ(get("main", "/characters/{character_id}/online/").out, "false\n");
}

// One failure moves the whole document to standard error, Alpha's good answer included, and leaves
// standard output empty. The failed pilot's entry holds an error text in place of data.
TEST_F(EsiCommandsTest, AFailedPilotPrintsTheWholeDocumentOnStandardError) {
  store_two_pilots();
  fake_.on("GET", "/characters/90000001/roles/", FakeResponse{200, {}, "[]"});
  fake_.on("GET", "/characters/90000002/roles/", FakeResponse{403, {}, R"({"error":"token not valid for scope"})"});
  Outcome all = get("all", "/characters/{character_id}/roles/");
  EXPECT_EQ(all.code, 1);
  EXPECT_EQ(all.out, "");
  EXPECT_EQ(all.err,
            "{\n  \"Alpha One\": [],\n  \"Beta Two\": {\n    \"error\": \"ESI 403 on /characters/90000002/roles/: token not "
            "valid for scope\"\n  }\n}\n");

  // Forgets the earlier requests, so the final check covers the corporation call alone. That call
  // has to be refused before anything is sent.
  fake_.clear_requests();
  Outcome corporation = get("beta", "/corporations/{corporation_id}/wallets/");
  EXPECT_EQ(corporation.code, 1);
  EXPECT_EQ(corporation.err, "{\n  \"error\": \"Put the corporation or alliance id in the path.\"\n}\n");
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(EsiCommandsTest, AllPagesUnlessOnlyTheFirstIsAskedFor) {
  // The answers are used up in order: two for the joined read, the third for the single page. The
  // third still announces two pages, so a total of three requests proves that the second page
  // wasn't fetched.
  fake_.on("GET", "/markets/10000002/orders/",
           std::vector<FakeResponse>{{200, {{"X-Pages", "2"}}, "[1]"}, {200, {{"X-Pages", "2"}}, "[2]"},
                                     {200, {{"X-Pages", "2"}}, "[1]"}});
  Outcome joined = get("public", "/markets/10000002/orders/", {{"type_id", "34"}});
  EXPECT_EQ(joined.out, "[\n  1,\n  2\n]\n");
  Outcome first = get("public", "/markets/10000002/orders/", {{"type_id", "34"}}, true);
  EXPECT_EQ(first.out, "[\n  1\n]\n");
  EXPECT_EQ(fake_.count("GET", "/markets/10000002/orders/"), 3u);
}

TEST_F(EsiCommandsTest, StatusShowsPlayersAndVersionWithDefaults) {
  // In the second answer, 1.5 isn't a whole number and counts as 0 players, and the missing
  // version prints as unknown.
  fake_.on("GET", "/status", std::vector<FakeResponse>{{200, {}, R"({"players":23456,"server_version":"2345678"})"},
                                                       {200, {}, R"({"players":1.5})"}});
  EXPECT_EQ(status().out, "Tranquility: 23456 players online, server version 2345678\n");
  EXPECT_EQ(status().out, "Tranquility: 0 players online, server version unknown\n");

  // The text "unset" counts as having no contact. The reload is needed because the command runs in
  // this process, which has already read its configuration.
  testing::ScopedEnv unset("EVE_CONTACT", "unset");
  core::config_reload();
  Outcome refused = status();
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "ESI 0 on : EVE_CONTACT is unset. Open /access and save a contact email or URL.\n");
}

// The child process gets the fake's address from the environment and the pilots from the saved
// store. A malformed parameter is a usage error with exit code 2, unlike the 1 of a failed
// request.
TEST_F(EsiCommandsTest, TheProgramRunsGetAndStatus) {
  store_two_pilots();
  fake_.on("GET", "/characters/90000002/wallet/", FakeResponse{200, {}, R"({"isk":5})"});
  fake_.on("GET", "/status", FakeResponse{200, {}, R"({"players":3,"server_version":"9"})"});
  auto wallet = testing::run_brelvix({"get", "Beta Two", "/characters/{character_id}/wallet/"});
  EXPECT_EQ(wallet.code, 0) << wallet.err;
  EXPECT_EQ(wallet.out, "{\n  \"isk\": 5\n}\n");
  auto server = testing::run_brelvix({"status"});
  EXPECT_EQ(server.out, "Tranquility: 3 players online, server version 9\n");
  auto bad = testing::run_brelvix({"get", "public", "/status", "-p", "novalue"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(bad.err, "-p needs key=value\n");
}

// A request for a pilot carries that pilot's token, so a path must not be able to lead to another
// host. Both services have to stay without requests: the other host and the fake ESI.
TEST_F(EsiCommandsTest, APathNamingAnotherHostSendsNothingAnywhere) {
  store_two_pilots();
  testing::FakeService elsewhere;
  // Dropping "http:" leaves a reference that starts with two slashes, which URL rules read as a
  // host name and not as a path.
  std::string host = elsewhere.base_url().substr(std::string("http:").size());  // "//127.0.0.1:PORT"
  const std::vector<std::string> paths = {host + "/x", "/x?next=http://evil.example/", "/a\\b", "/a\tb"};
  for (const std::string& path : paths) {
    auto run = testing::run_brelvix({"get", "Beta Two", path});
    EXPECT_EQ(run.code, 1) << path;
    EXPECT_NE(run.err.find("that is not a path on ESI; nothing was sent"), std::string::npos) << run.err;
  }
  EXPECT_TRUE(elsewhere.requests().empty());
  EXPECT_TRUE(fake_.requests().empty());
}

}  // namespace
}  // namespace brelvix::cli
