// The routes in-process, and the problem report with private data planted in its sources.
#include <fstream>

#include <gtest/gtest.h>

#include "app/jobs/worker_pool.hpp"
#include "app/server/route_table.hpp"
#include "app/support/problem_report.hpp"
#include "app/support/support_routes.hpp"
#include "core/config.hpp"
#include "core/pilots/character_store.hpp"
#include "core/settings.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

// Builds a router with the support routes as its only added feature. Empty update and site
// addresses keep the tests off the network and select the behaviour for an installation that has
// neither.
class SupportRoutes : public ::testing::Test {
 protected:
  SupportRoutes() { core::config_reload(); }
  ~SupportRoutes() override { core::config_reload(); }

  // Goes straight to dispatch with no host header or session cookie. A form content type is added
  // only when there is a body, so a POST without one arrives bare.
  HttpResponse send(const char* method, const char* target, std::string body = "") {
    HttpRequest request = HttpRequest::from_target(method, target);
    request.body = std::move(body);
    if (!request.body.empty()) request.headers.emplace_back("content-type", "application/x-www-form-urlencoded");
    return router.dispatch(request);
  }

  // Puts the same pilot name, id and account into both the log and the character store, next to a
  // token, a contact address, a long hex key and the home path, so that each kind of private text
  // has something to leak from.
  void plant_private_data() {
    std::filesystem::create_directories(home.home() / "logs");
    std::ofstream(home.home() / "logs" / "app.log")
        << "login of Secret Pilot (90000001) token=eyCfmByjVpUDOoC4FxEsVlA8uQN1AeaWDYH3\n"
        << "contact dev@example.com key 9dc9aec51918ee9dba844af492ec2cc44449c5697b326919703bac031cae7f60\n"
        << "account Hauler Corp at " << home.root().string() << "/x <b>\"\n";
    // The log stream above was a temporary, so the file is already flushed and closed here, before
    // a report reads it.
    auto store = core::load_character_store();
    ASSERT_TRUE(store);
    core::Character pilot;
    pilot.character_id = 90000001;
    pilot.name = "Secret Pilot";
    pilot.refresh_token = "refresh-secret";
    pilot.owner_hash = "owner";
    pilot.account = "Hauler Corp";
    store->upsert(pilot);
    ASSERT_TRUE(store->save());
  }

  testing::TempHome home;
  testing::ScopedEnv contact{"EVE_CONTACT", "dev@example.com"};
  testing::ScopedEnv no_feed{"BRELVIX_UPDATE_URL", ""};
  testing::ScopedEnv no_site{"BRELVIX_SITE_URL", ""};
  WorkerPool pool{2};
  Router router = build_router(ServerServices{.pool = pool, .features = {add_support_routes}});
};

// Private values are replaced rather than cut, which keeps the log readable: "login of Secret
// Pilot (90000001) token=..." becomes "login of pilot 1 (pilot 1) [redacted]", with name and id
// mapped to the same label so that lines about one pilot can still be matched.
TEST_F(SupportRoutes, TheReportLeavesOutEverythingPrivate) {
  plant_private_data();
  std::string report = build_problem_report();
  for (const char* secret : {"Secret Pilot", "90000001", "eyCfmByjVpUDOoC4FxEsVlA8uQN1AeaWDYH3", "dev@example.com",
                             "9dc9aec51918ee9d", "Hauler Corp", "refresh-secret"}) {
    EXPECT_EQ(report.find(secret), std::string::npos) << secret;
  }
  EXPECT_NE(report.find("login of pilot 1 (pilot 1) [redacted]"), std::string::npos) << report;
  // The home path turns into a placeholder while the part after it, "/x", is kept.
  EXPECT_NE(report.find("account [private] at %USERPROFILE%/x"), std::string::npos) << report;
  EXPECT_NE(report.find("Characters: 1 on 1 account, 0 need a new login\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\nOperating system: Linux "), std::string::npos) << "the line says what it holds";
  EXPECT_EQ(report.find("Windows:"), std::string::npos);
  EXPECT_NE(report.find("Contact saved: yes\n"), std::string::npos);
  EXPECT_NE(report.find("Star map build: not loaded\n"), std::string::npos);

  // The page offers the same report for copying inside an attribute, so the quote and the tag
  // planted in the log have to be escaped or they would end the attribute.
  HttpResponse page = send("GET", "/report");
  EXPECT_EQ(page.status, 200);
  std::string body(page.content());
  EXPECT_NE(body.find("<h2>Problem report</h2>"), std::string::npos);
  EXPECT_NE(body.find("data-copy=\"Brelvix problem report\nVersion: 0.7.5"), std::string::npos);
  EXPECT_NE(body.find("/x &lt;b&gt;&quot;"), std::string::npos);
  EXPECT_EQ(body.find("/x <b>\""), std::string::npos);
  // The community link depends on a site address, which this fixture leaves empty.
  EXPECT_EQ(body.find("Join the Brelvix Discord"), std::string::npos);
}

TEST(ProblemReportLog, KeepsTheLast200Lines) {
  std::string log;
  for (int i = 1; i <= 250; ++i) log += "line " + std::to_string(i) + "\r\n";
  std::string tail = log_tail(log, REPORT_LOG_LINES);
  EXPECT_TRUE(tail.starts_with("line 51\nline 52\n"));
  EXPECT_TRUE(tail.ends_with("\nline 250"));
  EXPECT_EQ(log_tail("", REPORT_LOG_LINES), "(no log yet)");
}

// Having nobody to donate to is an ordinary answer: the status is 200 and the ok field carries the
// outcome for the script that reads it.
TEST_F(SupportRoutes, DonateWithoutASiteAnswersJson) {
  HttpResponse reply = send("POST", "/support/donate");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.content(), "{\"message\":\"There's no one to donate to yet.\",\"ok\":false}");
}

// A valid choice redirects with 303, so reloading the page does not send the form again, and the
// result travels as a percent-encoded note in the address.
TEST_F(SupportRoutes, TheCheckSwitchTurnsOnOnlyForOne) {
  struct Case {
    const char* body;
    const char* location;
  };
  // The order matters: "on=0" comes last and leaves the setting false, which the refused bodies
  // below must not change.
  const Case cases[] = {
      {"on=1", "/update?note=Update%20checks%20are%20on."},
      {"on=0", "/update?note=Update%20checks%20are%20off."},
  };
  for (const auto& c : cases) {
    HttpResponse reply = send("POST", "/update/checking", c.body);
    EXPECT_EQ(reply.status, 303) << c.body;
    EXPECT_EQ(reply.header("location"), c.location) << c.body;
  }
  // The page's buttons send "1" or "0": anything else is refused, not read as off.
  for (const char* body : {"on=true", "on=maybe", "on=", "other=1"}) {
    // "on=" and a body without the field are refused just like a wrong word, so a damaged form
    // cannot switch the checks in either direction.
    EXPECT_EQ(send("POST", "/update/checking", body).status, 422) << body;
    EXPECT_EQ(core::pref_get("updates"), nlohmann::json({{"check", false}})) << body;
  }
}

// Without a feed address a check simply returns to the update page, while an install attempt
// returns with a note marked as bad, because the user asked for something that cannot happen.
TEST_F(SupportRoutes, UpdateRoutesWithoutAFeedAddress) {
  HttpResponse check = send("POST", "/update/check");
  EXPECT_EQ(check.status, 303);
  EXPECT_EQ(check.header("location"), "/update");
  HttpResponse install = send("POST", "/update/install");
  // Without a feed address nothing can be downloaded, whatever an earlier check found.
  std::string location(install.header("location").value_or(""));
  // Only the two ends are compared, leaving the wording of the note free. A missing header became
  // an empty string above and fails here.
  EXPECT_TRUE(location.starts_with("/update?note=") && location.ends_with("&bad=1")) << location;
  std::string page(send("GET", "/update?note=Hi%20%3Cthere%3E").content());
  EXPECT_NE(page.find("<p>Hi &lt;there&gt;</p>"), std::string::npos);
  EXPECT_NE(page.find("has no update address built in"), std::string::npos);
}

}  // namespace
}  // namespace brelvix::app
