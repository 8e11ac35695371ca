/*
 * Covers two independent choices made when a route is sent to the game: the query pairs that set a
 * destination or append a waypoint, and the pilot picked by default.
 */
#include "domain/pilot/autopilot_route.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

TEST(AutopilotWaypointQuery, TheDestinationClearsTheRouteAWaypointAppends) {
  EXPECT_EQ(*autopilot_waypoint_query(60003760, "destination"),
            (base::QueryPairs{{"destination_id", "60003760"}, {"add_to_beginning", "false"}, {"clear_other_waypoints", "true"}}));
  EXPECT_EQ(*autopilot_waypoint_query(30000142, "waypoint"),
            (base::QueryPairs{{"destination_id", "30000142"}, {"add_to_beginning", "false"}, {"clear_other_waypoints", "false"}}));
  // The mode must match exactly, so a capital, a trailing blank or an empty text is refused, and
  // the error repeats it unchanged.
  for (const char* mode : {"Destination", "", "waypoint ", "foo"}) {
    EXPECT_EQ(autopilot_waypoint_query(1, mode).error(), std::string("unknown mode ") + mode) << mode;
  }
}

TEST(DefaultRoutePilot, TheOnlineMainElseTheFirstOnlineElseTheMainElseTheFirst) {
  struct Case {
    const char* what;
    std::vector<RoutePilotChoice> pilots;
    std::string want;
  };
  // Each pilot is given as name, online, main. Being online outweighs being the main, and list
  // order settles what is left.
  const Case cases[] = {
      {"nobody", {}, ""},
      {"none online: the main", {{"Alt", false, false}, {"Main", false, true}}, "Main"},
      {"none online, no main: the first", {{"Alt", false, false}, {"Other", false, false}}, "Alt"},
      {"an offline main and an online alt", {{"Main", false, true}, {"Alt", true, false}}, "Alt"},
      {"the online main", {{"Alt", true, false}, {"Main", true, true}}, "Main"},
  };
  for (const Case& c : cases) EXPECT_EQ(default_route_pilot(c.pilots), c.want) << c.what;
}

}  // namespace
}  // namespace brelvix::domain
