// The access routes through the dashboard's router, asked in-process with the session cookie; the sign-in
// runs against the fake SSO with the test acting as the browser.
#include "app/access/access_routes.hpp"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <fmt/format.h>
#include <httplib.h>

#include "access_fixture.hpp"
#include "app/server/action_answers.hpp"
#include "app/server/session.hpp"
#include "app/server/route_table.hpp"
#include "base/status_line.hpp"
#include "core/pilots/sign_in_hooks.hpp"
#include "star_map_probe.hpp"
#include "support/browser_recorder.hpp"
#include "support/fake_sso.hpp"
#include "support/serve_process.hpp"

namespace brelvix::app {
namespace {

// The server start takes the routes in this form.
static_assert(std::is_convertible_v<decltype(&add_access_routes), FeatureRoutes>);

constexpr std::string_view FORM_TYPE = "application/x-www-form-urlencoded";

class AccessRoutesTest : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    base::ui_status_set("");
    ShellSources sources{.pilots = []() -> PilotList { return std::vector<PilotSummary>{}; },
                         .update_note = [] { return std::string(); },
                         .support_name = [] { return std::optional<std::string>(); }};
    FeatureRoutes access = [this](Router& router, const std::shared_ptr<const ServerState>& state) {
      add_access_routes_using(router, state, services_);
    };
    router_ = build_router({.pool = pool_, .shell = sources, .features = {access}});
  }
  void TearDown() override { core::install_eve_application_saver(nullptr); }

  HttpResponse ask(std::string method, std::string_view target, std::string body = "",
                   std::string_view content_type = FORM_TYPE) {
    HttpRequest request = HttpRequest::from_target(std::move(method), target);
    request.headers.emplace_back("host", "127.0.0.1:8770");
    request.headers.emplace_back("origin", "http://127.0.0.1:8770");
    request.headers.emplace_back("cookie", "brelvix_token=" + session_token());
    if (!body.empty()) request.headers.emplace_back("content-type", std::string(content_type));
    request.body = std::move(body);
    return router_.handle(std::move(request));
  }
  HttpResponse post(std::string_view target, std::string body) { return ask("POST", target, std::move(body)); }

  static std::string location(const HttpResponse& response) {
    return std::string(response.header("location").value_or(""));
  }
  static std::string note_location(std::string_view note, bool ok) {
    return location(redirect_with_note("/access", note, ok));
  }

  testing::ScopedEnv port_{"BRELVIX_PORT", "8770"};
  std::shared_ptr<StarMapProbe> probe_ = std::make_shared<StarMapProbe>();
  AccessServices services_ = probe_services(probe_, std::string(TEST_SHARED_ID));
  WorkerPool pool_{2};
  Router router_;
};

TEST_F(AccessRoutesTest, SetupSavesAndAppliesTheSettings) {
  install_star_map();
  auto answer = post("/access/setup", "client_id=abc123&contact=me%40example.com&callback=");
  EXPECT_EQ(answer.status, 303);
  EXPECT_EQ(location(answer), note_location("Saved. Add a character when the EVE application lists the same scopes.", true));
  EXPECT_EQ(env_text(), "EVE_CLIENT_ID=abc123\nEVE_CONTACT=me@example.com\nEVE_CALLBACK_URL=http://localhost:8765/callback\n");
  EXPECT_EQ(core::config_read()->client_id, "abc123");
  EXPECT_EQ(core::config_read()->contact, "me@example.com");
}

TEST_F(AccessRoutesTest, SetupRefusalsAreBadNotesThatWriteNothing) {
  write_env("EVE_CONTACT=kept@example.com\n");
  const std::string before = env_text();
  auto unset = post("/access/setup", "client_id=abc&contact=%20unset%20&callback=");
  EXPECT_EQ(location(unset), note_location("A contact email or URL is required. \"unset\" is not a contact.", false));
  EXPECT_TRUE(location(unset).ends_with("&bad=1"));
  auto broken = post("/access/setup", "client_id=abc&contact=me%0Aexample.com&callback=");
  EXPECT_EQ(location(broken), note_location("Contact must not contain a line break.", false));
  auto smuggled = post("/access/setup", "client_id=abc&contact=me%40example.com&callback=http://127.0.0.1:1/cb%00EVE_CLIENT_ID=stolen");
  EXPECT_EQ(location(smuggled), note_location("Callback URL must not contain a control character.", false));
  for (const char* callback : {"javascript:alert(1)//", "ftp://evil/"}) {
    auto elsewhere = post("/access/setup", std::string("client_id=abc&contact=me%40example.com&callback=") + callback);
    EXPECT_EQ(location(elsewhere),
              note_location("Callback URL must be an http:// address on 127.0.0.1 or localhost with a port.", false))
        << callback;
  }
  EXPECT_EQ(env_text(), before);
  EXPECT_EQ(post("/access/setup", "other=1").status, 422) << "none of the form's fields";
  EXPECT_EQ(post("/access/setup", "contact=a&contact=b").status, 422) << "a field given twice";
  EXPECT_EQ(ask("POST", "/access/setup", "contact=a", "text/plain").status, 415);
  EXPECT_EQ(env_text(), before);
}

TEST_F(AccessRoutesTest, AFieldTheSetupFormLeavesOutKeepsWhatEnvHolds) {
  install_star_map();
  write_env("EVE_CLIENT_ID=\nEVE_CONTACT=kept@example.com\nEVE_CALLBACK_URL=http://127.0.0.1:9000/cb\n");
  auto answer = post("/access/setup", "client_id=abc");
  EXPECT_EQ(location(answer), note_location("Saved. Add a character when the EVE application lists the same scopes.", true));
  EXPECT_EQ(env_text(), "EVE_CLIENT_ID=abc\nEVE_CONTACT=kept@example.com\nEVE_CALLBACK_URL=http://127.0.0.1:9000/cb\n");
}

TEST_F(AccessRoutesTest, SetupWithoutAStarMapStartsTheDownload) {
  auto answer = post("/access/setup", "client_id=abc&contact=me%40example.com");
  EXPECT_EQ(location(answer),
            note_location("Saved. The star map is downloading (about 100 MB, once). Add a character next.", true));
  ASSERT_TRUE(probe_->wait_for_scans());
  EXPECT_EQ(probe_->status_when_started, "Downloading the star map…");
}

TEST_F(AccessRoutesTest, TheSharedSwitchGoesThroughTheHook) {
  install_star_map();
  install_access_hooks(services_);
  EXPECT_EQ(location(post("/access/shared", "contact=")),
            note_location("A contact email or URL is required. \"unset\" is not a contact.", false));
  EXPECT_EQ(location(post("/access/shared", "contact=me%40example.com")),
            note_location("Now using the shared EVE application. Press Update on EVE once per account: logins from "
                          "your own application don't carry over.",
                          true));
  EXPECT_EQ(core::config_read()->client_id, TEST_SHARED_ID);
}

TEST_F(AccessRoutesTest, PilotActionsAnswerWithTheirNotes) {
  store_pilots({test_pilot(1, "Ana", "A", "trader", true), test_pilot(2, "Bo", "A")});
  EXPECT_EQ(location(post("/access/pilot", "id=2&action=role&role=trader")), note_location("Bo: role Trader.", true));
  EXPECT_EQ(stored_pilots()[0].role, "");
  EXPECT_EQ(location(post("/access/pilot", "action=main")),
            note_location("That pilot isn't in Brelvix any more.", false));
  EXPECT_EQ(location(post("/access/pilot", "id=1&action=role&role=boss")), note_location("Unknown role.", false));
  EXPECT_EQ(location(post("/access/pilot", "id=1&action=fly")), note_location("Unknown action.", false));
  EXPECT_EQ(post("/access/pilot", "id=1x&action=main").status, 422);
  EXPECT_EQ(location(post("/access/pilot", "id=%2B1&action=remove")), note_location("Ana removed from Brelvix.", true));
  EXPECT_TRUE(stored_pilots()[0].main) << "Bo took over";
}

TEST_F(AccessRoutesTest, StarMapCheckAnswersAtOnceAndForcesTheRefresh) {
  auto answer = ask("POST", "/access/sde");
  EXPECT_EQ(answer.status, 303);
  EXPECT_EQ(location(answer),
            note_location("Checking the star map. The status bar at the bottom shows the progress.", true));
  ASSERT_TRUE(probe_->wait_for_scans());
  EXPECT_EQ(probe_->status_when_started, "Checking the star map…");
  EXPECT_EQ(probe_->updates, std::vector<bool>{true});
}

TEST_F(AccessRoutesTest, TheLoginPageStartsNoSignIn) {
  testing::BrowserRecorder browser;
  auto page = ask("GET", "/login");
  EXPECT_EQ(page.status, 200);
  EXPECT_TRUE(contains(page.body, "<h2>Add a character</h2>"));
  EXPECT_TRUE(contains(page.body, "Logins start from EVE access, so a link or a prefetch can't open the EVE login "
                                  "page on its own."));
  EXPECT_TRUE(contains(page.body, "<a class=\"btn sm\" href=\"/access\">Back to EVE access</a>"));
  EXPECT_TRUE(browser.urls().empty());
}

// The value of one query parameter of an address (these values need no decoding).
std::string param(const std::string& url, const std::string& name) {
  size_t at = url.find("&" + name + "=");
  if (at == std::string::npos) return "";
  size_t start = at + name.size() + 2;
  return url.substr(start, url.find('&', start) - start);
}

TEST_F(AccessRoutesTest, AddingAPilotSignsItInThroughTheCallback) {
  uint16_t callback_port = testing::free_loopback_port();
  write_env(fmt::format("EVE_CLIENT_ID=client-abc\nEVE_CONTACT=me@example.com\n"
                        "EVE_CALLBACK_URL=http://localhost:{}/callback\n",
                        callback_port));
  testing::FakeSso sso;
  sso.answer_tokens(testing::SsoClaims{.character_id = 2112, .name = "Ana Ace", .owner = "o1",
                                       .scopes = every_group_scope(), .exp = 4e9});
  testing::BrowserRecorder browser;

  auto page = post("/login", "account=Main");
  EXPECT_EQ(page.status, 200);
  EXPECT_TRUE(contains(page.body, "<h2>Add a character</h2>"));
  EXPECT_TRUE(contains(page.body, "Open the login page</a>"));
  EXPECT_TRUE(contains(page.body, "window.location.href = \"/\""));
  std::string url = browser.wait_for_url();
  ASSERT_FALSE(url.empty());

  httplib::Client visitor("127.0.0.1", callback_port);
  auto visit = [&] {
    for (int attempt = 0;; ++attempt) {
      auto answer = visitor.Get("/callback?code=the-code&state=" + param(url, "state"));
      if (answer || answer.error() != httplib::Error::Connection || attempt == 100) return answer;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  };
  auto answer = visit();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);

  // What the panel's script polls for before it loads the fleet.
  std::string status;
  for (int attempt = 0; attempt < 100 && !contains(status, "Logged in "); ++attempt) {
    status = ask("GET", "/ui/status").body;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(contains(status, "\"note\":\"Logged in Ana Ace.\"")) << status;
  auto pilots = stored_pilots();
  ASSERT_EQ(pilots.size(), 1u);
  EXPECT_EQ(pilots[0].name, "Ana Ace");
  EXPECT_EQ(pilots[0].account, "Main");
}

}  // namespace
}  // namespace brelvix::app
