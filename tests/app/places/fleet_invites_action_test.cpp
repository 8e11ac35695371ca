/*
 * Runs send_fleet_invites against a fake ESI scripted per pilot. The signed-in pilots' online and
 * fleet answers decide who is the boss and who is to be invited. Each invite is then a post to the
 * boss's fleet with the boss's token. The outcome comes back as one message that sorts the other
 * pilots into invited, failed, already in and offline, so the tests compare whole sentences.
 */
#include "app/places/fleet_invites_action.hpp"

#include <nlohmann/json.hpp>

#include "places_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

class FleetInvites : public PlacesTest {
 protected:
  // Gives no last_login, so there is no login time to hold against the downtime and the flag alone
  // decides.
  void online(int64_t id, bool is_online) {
    esi_.on("GET", pilot_path(id, "/online"), testing::json_answer(json{{"online", is_online}}.dump()));
  }
  // A pilot is the boss when boss equals their own id, as with fleet(AVA, 777, AVA).
  void fleet(int64_t id, int64_t fleet_id, int64_t boss) {
    esi_.on("GET", pilot_path(id, "/fleet"),
            testing::json_answer(json{{"fleet_id", fleet_id}, {"fleet_boss_id", boss}, {"role", "squad_member"}}.dump()));
  }
};

TEST_F(FleetInvites, TheBossInvitesTheOthersAndEachFailureIsNamed) {
  sign_in({pilot(AVA, "Ava", true), pilot(BO, "Bo"), pilot(CY, "Cy"), pilot(90000004, "Di"), pilot(90000005, "Ed")});
  online(AVA, true);
  fleet(AVA, 777, AVA);
  online(BO, true);  // in no fleet: the read fails
  // Being in no fleet must not end the run: Bo is still invited.
  esi_.on("GET", pilot_path(BO, "/fleet"), testing::json_answer(R"({"error":"Character is not in a fleet"})", 404));
  online(CY, true);
  // Cy sits in another fleet whose boss isn't signed in. The invite is tried all the same, and
  // ESI's 422 is what reports the problem.
  fleet(CY, 555, 95000000);
  online(90000004, false);
  online(90000005, true);
  // All invites go to one route, so the answer is picked by the character_id in the body: Cy and
  // Ed are refused and Bo gets the 204.
  esi_.on_request("POST", "/fleets/777/members", [](const testing::ReceivedRequest& request) {
    json body = json::parse(request.body);
    int64_t id = body.value("character_id", int64_t{0});
    if (id == CY) return testing::json_answer(R"({"error":"already in a fleet"})", 422);
    if (id == 90000005) return testing::json_answer(R"({"error":"no fleet"})", 404);
    return testing::FakeResponse{.status = 204};
  });

  domain::PilotActionResult result = send_fleet_invites();
  // One failed invite is enough to make the whole result not ok, even though Bo was invited.
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.needs_access);
  EXPECT_EQ(result.message,
            "Invited Bo to Ava's fleet: accept in each client. Cy: couldn't be invited (in a fleet already, or a CSPA "
            "charge is set). Ed: fleet not found (was it closed, or is the boss no longer boss?). Offline: Di.");
  auto posts = esi_.requests("POST", "/fleets/777/members");
  // Bo, Cy and Ed are tried in sign-in order; Di is offline and gets no post. The body names the
  // pilot invited, while the token is Ava's, since the boss sends the invite.
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(json::parse(posts[0].body), json::parse(R"({"character_id":90000002,"role":"squad_member"})"));
  EXPECT_EQ(posts[0].header("Authorization"), "Bearer access-90000001");
  EXPECT_EQ(esi_.count("GET", pilot_path(90000004, "/fleet")), 0u) << "an offline pilot's fleet isn't asked";
}

// The clock reads 12:00 UTC: today's downtime at 11:00 ended every session begun before it.
TEST_F(FleetInvites, APilotOnlineSinceBeforeTheDowntimeIsOfflineAndNotInvited) {
  sign_in({pilot(AVA, "Ava", true), pilot(BO, "Bo"), pilot(CY, "Cy")});
  online(AVA, true);
  fleet(AVA, 777, AVA);
  // Bo's login at 10:45 is before the 11:00 downtime and Cy's at 11:30 is after it, so only Cy
  // counts as online although both answers say true.
  esi_.on("GET", pilot_path(BO, "/online"),
          testing::json_answer(R"({"online":true,"last_login":"2026-08-18T10:45:00Z"})"));
  esi_.on("GET", pilot_path(CY, "/online"),
          testing::json_answer(R"({"online":true,"last_login":"2026-08-18T11:30:00Z"})"));
  esi_.on("GET", pilot_path(CY, "/fleet"), testing::json_answer(R"({"error":"not in a fleet"})", 404));
  esi_.on("POST", "/fleets/777/members", testing::FakeResponse{.status = 204});

  EXPECT_EQ(send_fleet_invites().message, "Invited Cy to Ava's fleet: accept in each client. Offline: Bo.");
  EXPECT_EQ(esi_.count("GET", pilot_path(BO, "/fleet")), 0u);
}

TEST_F(FleetInvites, EveryoneInOrNoGrantOrNoFleet) {
  core::Character expired = pilot(CY, "Cy");
  // Such a pilot is listed as offline in the message without any request for their status.
  expired.needs_relogin = true;
  sign_in({pilot(AVA, "Ava", true), pilot(BO, "Bo"), expired});
  online(AVA, true);
  fleet(AVA, 777, AVA);
  online(BO, true);
  fleet(BO, 777, AVA);
  domain::PilotActionResult all_in = send_fleet_invites();
  // Having nobody left to invite is a success, not a failure.
  EXPECT_TRUE(all_in.ok);
  EXPECT_EQ(all_in.message, "Nobody to invite to Ava's fleet. Already in: Bo. Offline: Cy.");
  EXPECT_EQ(esi_.count("GET", pilot_path(CY, "/online")), 0u) << "a pilot needing a new login isn't asked";

  core::Character no_grant = pilot(AVA, "Ava", true);
  std::erase(no_grant.scopes, "esi-fleets.write_fleet.v1");
  sign_in({no_grant, pilot(BO, "Bo")});
  // The fake's earlier answers still stand, so Ava remains the online boss of fleet 777. Taking Bo
  // out of the fleet leaves somebody to invite, which brings the missing grant into play.
  esi_.on("GET", pilot_path(BO, "/fleet"), testing::json_answer(R"({"error":"not in a fleet"})", 404));
  domain::PilotActionResult refused = send_fleet_invites();
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.needs_access);
  EXPECT_EQ(refused.message, "Ava can send fleet invites after you grant it on EVE access.");
  EXPECT_EQ(esi_.count("POST", "/fleets/777/members"), 0u);

  // Ava still lacks the grant, but with no fleet found the message is about the fleet and not
  // about access.
  esi_.on("GET", pilot_path(AVA, "/fleet"), testing::json_answer(R"({"error":"not in a fleet"})", 404));
  EXPECT_TRUE(send_fleet_invites().message.starts_with("None of your pilots is in a fleet yet."));
}

}  // namespace
}  // namespace brelvix::app
