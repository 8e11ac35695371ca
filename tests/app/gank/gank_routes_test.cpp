// POST /gankers/apply through the real `brelvix serve`: the JSON reply of the contact marking,
// with the EVE access link on failure.
#include "app/gank/gank_routes.hpp"

#include <optional>

#include "app/gank/contact_marking.hpp"
#include "app/server/route_table.hpp"
#include "gank_fixture.hpp"
#include "platform/loopback_request.hpp"
#include "support/serve_process.hpp"

namespace brelvix::app::testing {
namespace {

static_assert(std::is_convertible_v<decltype(&add_gank_routes), FeatureRoutes>);

constexpr int64_t AVA = 90000001;

class GankRoutesTest : public GankTest {
 protected:
  // The reply's JSON; null when the answer is no 200 JSON reply.
  json sync_contacts(brelvix::testing::ServeProcess& server) {
    std::string request = fmt::format(
        "POST /gankers/apply HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nOrigin: {}\r\nCookie: brelvix_token={}\r\n"
        "Content-Length: 0\r\nConnection: close\r\n\r\n",
        server.port(), server.base_url(), server.token());
    auto raw = platform::loopback_request(server.port(), request, {std::chrono::seconds(2), std::chrono::seconds(20)});
    if (!raw || !raw->starts_with("HTTP/1.1 200")) return nullptr;
    return json::parse(raw->substr(raw->find("\r\n\r\n") + 4), nullptr, false);
  }
};

TEST_F(GankRoutesTest, SyncContactsAnswersTheMarkingsReportOrItsFailureWithTheAccessLink) {
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes())});
  brelvix::testing::ServeProcess server(home_.home());
  EXPECT_EQ(sync_contacts(server), (json{{"message", GANK_WATCH_OFF_NOTHING_TO_REMOVE}, {"ok", true}}));

  domain::State state;
  state.applied[std::to_string(AVA)] = {2112000001};
  store_state(state);
  break_app_db();
  json reply = sync_contacts(server);
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["href"], "/access");
  EXPECT_EQ(reply["label"], "EVE access");
  EXPECT_TRUE(reply["message"].get<std::string>().starts_with("Couldn't read the gank watch settings: ")) << reply;
  EXPECT_TRUE(fake_.requests("DELETE", fmt::format("/characters/{}/contacts", AVA)).empty());
}

}  // namespace
}  // namespace brelvix::app::testing
