/*
 * Calls set_autopilot_route against a fake ESI and checks the request it sends, the pilot whose
 * token signs it and the message it returns. The pilot is the one asked for if signed in, else one
 * who is online, else the main. A missing grant, an empty roster or an unknown mode ends the call
 * before a request goes out. Tests set the roster with sign_in and then read what the fake
 * received.
 */
#include "app/places/autopilot_action.hpp"

#include "places_fixture.hpp"

namespace brelvix::app {
namespace {

class AutopilotRoute : public PlacesTest {
 protected:
  // Accepts waypoints by default; the failure case registers another answer for the same route to
  // replace this one.
  AutopilotRoute() { esi_.on("POST", "/ui/autopilot/waypoint", testing::FakeResponse{.status = 204}); }

  // Tells who was chosen by the token of the latest post, which ends in the character's id:
  // "Bearer access-90000002" is Bo. Gives an empty string when nothing was posted.
  std::string last_pilot() {
    auto posts = esi_.requests("POST", "/ui/autopilot/waypoint");
    return posts.empty() ? "" : posts.back().header("Authorization").value_or("");
  }
};

TEST_F(AutopilotRoute, AWaypointOrTheDestinationInTheChosenPilotsClient) {
  sign_in({pilot(AVA, "Ava", true), pilot(BO, "Bo")});
  domain::PilotActionResult waypoint = set_autopilot_route(60003760, "waypoint", std::nullopt);
  EXPECT_TRUE(waypoint.ok);
  EXPECT_EQ(waypoint.message, "Waypoint added in Ava's client.");
  auto post = esi_.requests("POST", "/ui/autopilot/waypoint").back();
  EXPECT_EQ(post.query, "destination_id=60003760&add_to_beginning=false&clear_other_waypoints=false");
  EXPECT_EQ(post.body, "{}");

  EXPECT_EQ(set_autopilot_route(60003760, "destination", BO).message, "Destination set in Bo's client.");
  EXPECT_EQ(esi_.requests("POST", "/ui/autopilot/waypoint").back().param("clear_other_waypoints"), "true");
  EXPECT_EQ(last_pilot(), "Bearer access-90000002") << "a chosen offline pilot is honoured";

  // Modes are matched with their case, so the capital D is refused. The count of 2 below shows
  // that this call sent nothing.
  EXPECT_EQ(set_autopilot_route(1, "Destination", std::nullopt).message, "unknown mode Destination");
  EXPECT_EQ(esi_.count("POST", "/ui/autopilot/waypoint"), 2u);
}

TEST_F(AutopilotRoute, WithoutAChoiceTheOnlinePilotDrives) {
  sign_in({pilot(AVA, "Ava", true), pilot(BO, "Bo"), pilot(CY, "Cy")});
  set_presence(AVA, false);
  set_presence(BO, true);
  set_autopilot_route(30000142, "destination", std::nullopt);
  EXPECT_EQ(last_pilot(), "Bearer access-90000002") << "an offline main and an online alt";
  set_autopilot_route(30000142, "destination", 12345);
  EXPECT_EQ(last_pilot(), "Bearer access-90000002") << "an unknown pilot falls back";
  // Cy's presence isn't set in this test, and the fallback to Ava shows that such a pilot isn't
  // taken to be online.
  set_presence(BO, false);
  set_autopilot_route(30000142, "destination", std::nullopt);
  EXPECT_EQ(last_pilot(), "Bearer access-90000001") << "nobody online: the main";
}

TEST_F(AutopilotRoute, NoGrantNoPilotOrAnEsiFailure) {
  core::Character no_grant = pilot(AVA, "Ava", true);
  // Without this scope the call has to stop with needs_access set, before ESI is asked; the count
  // of 0 below checks that.
  std::erase(no_grant.scopes, "esi-ui.write_waypoint.v1");
  sign_in({no_grant});
  domain::PilotActionResult refused = set_autopilot_route(60003760, "destination", std::nullopt);
  EXPECT_EQ(refused.message, "Ava can set a destination after you grant it on EVE access.");
  EXPECT_TRUE(refused.needs_access);
  EXPECT_EQ(esi_.count("POST", "/ui/autopilot/waypoint"), 0u);

  sign_in({});
  EXPECT_EQ(set_autopilot_route(60003760, "destination", std::nullopt).message, "No character to set the route on.");

  sign_in({pilot(AVA, "Ava", true)});
  esi_.on("POST", "/ui/autopilot/waypoint", testing::json_answer(R"({"error":"forbidden"})", 403));
  domain::PilotActionResult failed = set_autopilot_route(60003760, "destination", std::nullopt);
  EXPECT_FALSE(failed.ok);
  // Only the start is compared, because more text may follow the status and route.
  EXPECT_TRUE(failed.message.starts_with("Couldn't set the route: ESI 403 on /ui/autopilot/waypoint")) << failed.message;
}

}  // namespace
}  // namespace brelvix::app
