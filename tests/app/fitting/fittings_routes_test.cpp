// POST /fittings/calc through the real `brelvix serve`: what it stores, where it goes, and what
// a form it can't read or a store that fails does.
#include "app/fitting/fittings_routes.hpp"

#include <optional>

#include <SQLiteCpp/Database.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/server/route_table.hpp"
#include "base/text.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/settings.hpp"
#include "platform/loopback_request.hpp"
#include "support/serve_process.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

// Ties the function's signature to the type the route table takes, so a change to either stops the
// build here.
static_assert(std::is_convertible_v<decltype(&add_fittings_routes), FeatureRoutes>);

using nlohmann::json;
constexpr std::string_view FORM_TYPE = "application/x-www-form-urlencoded";

class FittingsRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // home_ is built before SetUp runs, so both the reload and the server start come after the
    // temporary home exists.
    core::config_reload();
    server_.emplace(home_.home());
  }
  void TearDown() override { core::config_reload(); }

  struct Answer {
    int status = 0;
    std::string location;
  };
  Answer post(const std::string& body, std::string_view type = FORM_TYPE) {
    std::string request = fmt::format(
        "POST /fittings/calc HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nOrigin: {}\r\nCookie: brelvix_token={}\r\n"
        "Content-Type: {}\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
        server_->port(), server_->base_url(), server_->token(), type, body.size(), body);
    auto raw = platform::loopback_request(server_->port(), request, {std::chrono::seconds(2), std::chrono::seconds(10)});
    // EXPECT rather than ASSERT, which returns without a value and so can't stand in a function
    // that returns an Answer.
    EXPECT_TRUE(raw && raw->starts_with("HTTP/1.1 "));
    // The status is bytes 9 to 11, as in "HTTP/1.1 303", so twelve bytes are the least that hold
    // it. A missing or shorter reply gives status 0, which no test here expects.
    if (!raw || raw->size() < 12) return {};
    Answer answer{std::stoi(raw->substr(9, 3)), ""};
    // Header names may come in any letter case. Lower-casing ASCII keeps the length, so an offset
    // found in the copy also holds in the raw reply.
    size_t at = base::ascii_lower(*raw).find("\r\nlocation: ");
    if (at != std::string::npos) {
      at += 12;
      answer.location = raw->substr(at, raw->find("\r\n", at) - at);
    }
    return answer;
  }
  static json stored() { return core::pref_get("fitting_last"); }

  brelvix::testing::TempHome home_;
  // Declared after home_, so it is destroyed before the home it runs in; optional, because it may
  // start only after the reload in SetUp.
  std::optional<brelvix::testing::ServeProcess> server_;
};

TEST_F(FittingsRoutesTest, StoresThePostedFitAndOpensTheFitTab) {
  // The fit decodes to "[Rifter, x]". Both limits are stored as numbers, 1e9 read in exponent form
  // and -5 raised to 0, while the pilot stays a string.
  Answer answer = post("eft=%5BRifter%2C%20x%5D&pilot=90000001&activity=pvp&max_each=1e9&budget=-5");
  EXPECT_EQ(answer.status, 303);
  EXPECT_EQ(answer.location, "/fittings?tab=fit");
  EXPECT_EQ(stored(), (json{{"eft", "[Rifter, x]"}, {"pilot", "90000001"}, {"activity", "pvp"},
                            {"max_each", 1e9}, {"budget", 0.0}}));

  // What "Open in Fittings" posts keeps the rest; a limit that doesn't read, an infinite one
  // included, keeps its value, and so does a field the form leaves out.
  post("eft=x&pilot=all5&max_each=abc&budget=inf");
  EXPECT_EQ(stored(), (json{{"eft", "x"}, {"pilot", "all5"}, {"activity", "pvp"}, {"max_each", 1e9}, {"budget", 0.0}}));
  EXPECT_EQ(post("pilot=90000001").location, "/fittings?tab=fit");
  EXPECT_EQ(stored(), (json{{"eft", "x"}, {"pilot", "90000001"}, {"activity", "pvp"}, {"max_each", 1e9}, {"budget", 0.0}}));
  EXPECT_EQ(post("").status, 422) << "none of the form's fields";
  EXPECT_EQ(post("eft=%1B%5B2J").status, 422) << "a control character";
  EXPECT_EQ(stored()["eft"], "x");
}

TEST_F(FittingsRoutesTest, AFormItCantReadOrAStoreThatFailsChangesNothing) {
  post("eft=kept&pilot=all5");
  EXPECT_EQ(post("eft=a&eft=b").status, 422);
  EXPECT_EQ(post("eft=a", "text/plain").status, 415);
  EXPECT_EQ(stored()["eft"], "kept");
  {
    // The triggers make any write to settings fail, whichever statement the store uses, while
    // reads still work for stored(). The inner block closes this connection before the next post.
    SQLite::Database db(core::app_db_path().string(), SQLite::OPEN_READWRITE);
    for (const char* change : {"INSERT", "UPDATE", "DELETE"}) {
      db.exec(fmt::format("CREATE TRIGGER keep_settings_{0} BEFORE {0} ON settings BEGIN SELECT RAISE(ABORT, 'read only'); END",
                          change));
    }
  }
  Answer refused = post("eft=new&pilot=all5");
  EXPECT_EQ(refused.status, 303);
  // A failed store redirects like a good one; the failure travels in the percent-encoded note and
  // the bad flag.
  EXPECT_EQ(refused.location, "/fittings?tab=fit&note=Couldn%27t%20save%20that%20fit.&bad=1");
  EXPECT_EQ(stored()["eft"], "kept");
}

}  // namespace
}  // namespace brelvix::app
