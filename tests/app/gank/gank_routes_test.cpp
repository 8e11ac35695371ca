// The gank watch routes through the real `brelvix serve`: the JSON replies of the contact
// marking (with the EVE access link on failure), the settings form and the never-list toggle,
// and the live alert box.
#include "app/gank/gank_routes.hpp"

#include <algorithm>
#include <optional>
#include <tuple>

#include "app/gank/contact_marking.hpp"
#include "app/server/route_table.hpp"
#include "base/text.hpp"
#include "gank_fixture.hpp"
#include "platform/loopback_request.hpp"
#include "support/serve_process.hpp"

namespace brelvix::app::testing {
namespace {

// Checked by the compiler: if the signature of add_gank_routes stops fitting the route table's
// type, the build stops here and no test has to run.
static_assert(std::is_convertible_v<decltype(&add_gank_routes), FeatureRoutes>);

// The test and the server meet in the home folder. What a test stores there is what the server
// reads at the next request, and what a form changes can be loaded here afterwards.
class GankRoutesTest : public GankTest {
 protected:
  // The reply's JSON; null when the answer is no 200 JSON reply.
  json sync_contacts(brelvix::testing::ServeProcess& server) {
    // Written out by hand, with the server's own origin and its token as the cookie. Connection:
    // close makes the end of the reply the end of the connection.
    std::string request = fmt::format(
        "POST /gankers/apply HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nOrigin: {}\r\nCookie: brelvix_token={}\r\n"
        "Content-Length: 0\r\nConnection: close\r\n\r\n",
        server.port(), server.base_url(), server.token());
    auto raw = platform::loopback_request(server.port(), request, {std::chrono::seconds(2), std::chrono::seconds(20)});
    if (!raw || !raw->starts_with("HTTP/1.1 200")) return nullptr;
    // The body starts four characters after the start of the blank line. With exceptions off, a
    // body that isn't JSON gives a discarded value instead of throwing.
    return json::parse(raw->substr(raw->find("\r\n\r\n") + 4), nullptr, false);
  }
  // The status line and the body of a form post or a GET.
  std::pair<std::string, std::string> ask(brelvix::testing::ServeProcess& server, std::string_view method,
                                          std::string_view path, std::string_view form = "") {
    // The form's content type is sent for a POST alone. A GET has an empty form and so a
    // Content-Length of 0.
    std::string request = fmt::format(
        "{} {} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nOrigin: {}\r\nCookie: brelvix_token={}\r\n{}Content-Length: {}\r\n"
        "Connection: close\r\n\r\n{}",
        method, path, server.port(), server.base_url(), server.token(),
        method == "POST" ? "Content-Type: application/x-www-form-urlencoded\r\n" : "", form.size(), form);
    auto raw = platform::loopback_request(server.port(), request, {std::chrono::seconds(2), std::chrono::seconds(20)});
    // No reply at all gives two empty strings.
    if (!raw) return {};
    size_t head_end = raw->find("\r\n\r\n");
    // The second string is the headers, a line break and then the body, so one string serves for
    // checks of a header and of the body. The status line is also kept apart as the first.
    return {raw->substr(0, raw->find("\r\n")), head_end == std::string::npos ? "" : raw->substr(0, head_end) + "\n" +
                                                                                    raw->substr(head_end + 4)};
  }
  json reply_of(const std::pair<std::string, std::string>& answer) {
    // Finds the body by the brace after a line break, so it reads JSON objects and no other
    // values. If there is none, npos + 1 wraps to 0 and the whole text is parsed, which gives a
    // discarded value.
    return json::parse(answer.second.substr(answer.second.find("\n{") + 1), nullptr, false);
  }
};

TEST_F(GankRoutesTest, SyncContactsAnswersTheMarkingsReportOrItsFailureWithTheAccessLink) {
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes())});
  brelvix::testing::ServeProcess server(home_.home());
  EXPECT_EQ(sync_contacts(server), (json{{"message", GANK_WATCH_OFF_NOTHING_TO_REMOVE}, {"ok", true}}));

  domain::State state;
  // The key is the pilot's id as text, the value the contacts marked for that pilot. With a mark
  // on record there would be something to remove.
  state.applied[std::to_string(AVA)] = {2112000001};
  store_state(state);
  // The server has already answered once from the intact database, so the failure must come from
  // reading it for this request. No contact may be deleted then, which the last check of the test
  // makes sure of.
  break_app_db();
  json reply = sync_contacts(server);
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["href"], "/access");
  EXPECT_EQ(reply["label"], "EVE access");
  // The start of the message is compared and not the rest, which carries the cause of the failed
  // read.
  EXPECT_TRUE(reply["message"].get<std::string>().starts_with("Couldn't read the gank watch settings: ")) << reply;
  EXPECT_TRUE(fake_.requests("DELETE", fmt::format("/characters/{}/contacts", AVA)).empty());
}

TEST_F(GankRoutesTest, SettingsAndTheNeverListAnswerWithTheirNotes) {
  install_universe();
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes())});
  brelvix::testing::ServeProcess server(home_.home());
  // %20Jita%20 arrives as " Jita " and is stored trimmed. The numbers are held within their
  // bounds: 45 jumps become 30, zero days and a zero group become 1, and 99 alert hours become 24.
  json saved = reply_of(ask(server, "POST", "/gankers/settings",
                            "enabled=1&center=%20Jita%20&jumps=45&days=0&min_group=0&alert_jumps=3&alert_hours=99"));
  EXPECT_EQ(saved["ok"], true) << saved;
  // The message also holds the number of systems, which depends on the fixture universe, so the
  // end is compared.
  EXPECT_TRUE(saved["message"].get<std::string>().ends_with(" high-sec systems within 30 jumps of Jita.")) << saved;
  domain::Cfg cfg = load_gank_cfg().value_or(domain::Cfg{});
  EXPECT_EQ(std::tuple(cfg.jumps, cfg.days, cfg.min_group, cfg.alert_hours), std::tuple(30, int64_t{1}, uint64_t{1}, int64_t{24}));
  json nowhere = reply_of(ask(server, "POST", "/gankers/settings", "center=Nowhere"));
  EXPECT_EQ(nowhere["ok"], false) << nowhere;
  EXPECT_EQ(load_gank_cfg()->center, "Jita") << "a failure answer has stored nothing";
  // 1e999 is beyond what a double can hold. The refusal must leave the stored settings alone, so
  // the watch is still on.
  json unread = reply_of(ask(server, "POST", "/gankers/settings", "radius=-5&min_value=1e999"));
  EXPECT_EQ(unread["ok"], false) << unread;
  EXPECT_EQ(load_gank_cfg()->enabled, true);

  // Sent twice with the same answer, and the id must still be in the list once.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(reply_of(ask(server, "POST", "/gankers/never", "id=123&on=1"))["message"],
              "Kept off the list. Its contact is being removed.");
  }
  EXPECT_EQ(std::ranges::count(load_gank_cfg()->never, 123), 1);
  EXPECT_EQ(reply_of(ask(server, "POST", "/gankers/never", "id=123&on=0"))["message"], "Back on the list.");
  // A body without an id, without `on`, or with `on` as something other than a plain 1 or 0 is
  // refused. The status code is the three characters after "HTTP/1.1 ", hence the substr(9, 3).
  for (const char* body : {"on=1", "id=123&on=01", "id=123&on=true", "id=123"}) {
    EXPECT_EQ(ask(server, "POST", "/gankers/never", body).first.substr(9, 3), "422") << body;
  }

  auto alerts = ask(server, "GET", "/gankers/alerts");
  EXPECT_EQ(alerts.first.substr(9, 3), "200");
  // Header names may come in any case, so the reply is lowered before the search.
  EXPECT_NE(base::ascii_lower(alerts.second).find("content-type: text/html; charset=utf-8"), std::string::npos);
  EXPECT_EQ(alerts.second.find("Nowhere"), std::string::npos) << alerts.second;
}

}  // namespace
}  // namespace brelvix::app::testing
