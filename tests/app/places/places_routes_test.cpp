// The launch, fleet and places routes through the dashboard's router, asked in-process with the
// session cookie: what each form gives, and what the redirecting ones store.
#include "app/places/places_routes.hpp"

#include <nlohmann/json.hpp>

#include "app/places/fly_as.hpp"
#include "app/server/form_post.hpp"
#include "app/server/route_table.hpp"
#include "core/settings.hpp"
#include "domain/places/saved_places.hpp"
#include "places_fixture.hpp"
#include "platform/launcher_automation.hpp"

namespace brelvix::app {
namespace {

// Fails the build, not a test, if add_places_routes no longer fits the router's feature list.
static_assert(std::is_convertible_v<decltype(&add_places_routes), FeatureRoutes>);

// No launcher here: any run or start is counted, none should come.
class AbsentLauncher final : public platform::LauncherAutomation {
 public:
  // Counts starts and runs alike. Asking whether the launcher is running isn't counted, so a route
  // may check that and still leave 0 here.
  int asked = 0;
  bool launcher_running() override { return false; }
  std::expected<std::string, std::string> start_launcher() override {
    ++asked;
    return std::unexpected(std::string("Couldn't start the EVE launcher."));
  }
  platform::LauncherAnswer run(std::string_view, std::span<const std::string>, std::chrono::seconds) override {
    ++asked;
    return {};
  }
};

class PlacesRoutesTest : public PlacesTest {
 protected:
  // The shell gets empty answers for pilots, update note and support name, and the places routes
  // are the one feature registered, so these tests depend on no other feature's routes.
  PlacesRoutesTest() {
    ShellSources shell{.pilots = []() -> PilotList { return std::vector<PilotSummary>{}; },
                       .update_note = [] { return std::string(); },
                       .support_name = [] { return std::optional<std::string>(); }};
    router_ = build_router({.pool = pool_, .shell = shell, .features = {add_places_routes}});
  }

  HttpResponse post(std::string_view target, std::string body) {
    return router_.handle(signed_in_form_post(target, std::move(body)));
  }

  static std::vector<domain::SavedPlace> saved_places() {
    const core::Json stored = core::pref_get("bookmarks");
    // A stored value that isn't an array gives an empty list instead of a conversion error.
    std::vector<nlohmann::json> elements = stored.is_array() ? stored.get<std::vector<nlohmann::json>>()
                                                             : std::vector<nlohmann::json>{};
    return domain::saved_places_from_json(elements);
  }

  // Order matters: the launcher is declared before the object that installs it and the pool before
  // the router, so that each outlives what was built with it when members are destroyed in
  // reverse.
  AbsentLauncher launcher_;
  platform::ScopedLauncherAutomation installed_{launcher_};
  testing::ScopedEnv port_{"BRELVIX_PORT", "8770"};
  WorkerPool pool_{2};
  Router router_;
};

TEST_F(PlacesRoutesTest, EachActionAnswersWithItsOwnWords) {
  sign_in({pilot(AVA, "Ava Kestrel", true)});
  esi_.on("POST", "/ui/autopilot/waypoint", testing::FakeResponse{.status = 204});
  struct Case {
    const char* target;
    const char* body;
    int status;
    const char* answer;  // the JSON reply, or the redirect's location
  };
  // The rows run in order against one store, and the checks after the loop rely on it: Spot is
  // saved, the later refused adds and the removal of location 1 leave it alone, and the pick of
  // Ava is put back to 0 by the next row. A missing or unreadable field is a 422, while a value
  // the action itself turns down is a 200 with ok false or a redirect marked bad.
  const Case cases[] = {
      {"/bookmarks/go", "", 422, ""},
      {"/bookmarks/go", "location_id=abc", 422, ""},
      {"/bookmarks/go", "location_id=60003760&mode=foo", 200, R"({"message":"unknown mode foo","ok":false})"},
      {"/bookmarks/go", "location_id=60003760&mode=Destination", 200,
       R"({"message":"unknown mode Destination","ok":false})"},
      {"/bookmarks/go", "location_id=60003760&mode=&who=0", 200,
       R"({"message":"Destination set in Ava Kestrel's client.","ok":true})"},
      {"/bookmarks/add", "name=Spot&location_id=60003760", 303, "/routes?note=Bookmark%20saved."},
      {"/bookmarks/add", "name=%20%20&location_id=60003760", 303,
       "/routes?note=A%20bookmark%20needs%20a%20name%2C%20a%20location%2C%20and%20a%20system.&bad=1"},
      {"/bookmarks/add", "name=Spot", 422, ""},
      {"/bookmarks/delete", "location_id=1", 303, "/routes?note=Bookmark%20removed."},
      {"/bookmarks/delete", "", 422, ""},
      {"/routes/fly-as", "who=90000001", 303, "/routes?note=Routes%20use%20the%20pilot%20you%20picked."},
      {"/routes/fly-as", "who=0", 303,
       "/routes?note=Routes%20use%20the%20pilot%20you%20are%20flying%20%28online%2C%20main%20first%29%2C%20else%20your%20main."},
      {"/routes/fly-as", "", 422, ""},
      {"/launch/account", "account=Nobody", 200, R"({"message":"No characters on that account.","ok":false})"},
      {"/launch/account", "", 422, ""},
  };
  for (const Case& c : cases) {
    HttpResponse response = post(c.target, c.body);
    EXPECT_EQ(response.status, c.status) << c.target << " " << c.body;
    // For a 422 only the status is compared, so the empty answer in those rows says nothing about
    // the body.
    if (c.status == 200) {
      EXPECT_EQ(response.body, c.answer) << c.target << " " << c.body;
    }
    if (c.status == 303) {
      EXPECT_EQ(response.header("location").value_or(""), c.answer) << c.target << " " << c.body;
    }
  }
  // The empty mode set the destination.
  auto posts = esi_.requests("POST", "/ui/autopilot/waypoint");
  // Five rows post to /bookmarks/go and just this one gets as far as ESI: mode names are
  // case-sensitive, and who=0 falls to Ava, the main.
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].query, "destination_id=60003760&add_to_beginning=false&clear_other_waypoints=true");
  // A place added without a system is its own system; the fly-as choice of 0 is automatic.
  std::vector<domain::SavedPlace> saved = saved_places();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].name, "Spot");
  EXPECT_EQ(saved[0].location_id, 60003760);
  EXPECT_EQ(saved[0].system_id, 60003760);
  EXPECT_EQ(routes_fly_as(), 0);
  // The unknown account is turned down before the launcher is asked to start or run anything.
  EXPECT_EQ(launcher_.asked, 0);
}

TEST_F(PlacesRoutesTest, PlayAllWithNoPilotsIsDoneAndSaysNothing) {
  HttpResponse all = post("/launch/all", "");
  EXPECT_EQ(all.status, 200);
  EXPECT_EQ(all.body, R"({"message":"","ok":true})");
  EXPECT_EQ(launcher_.asked, 0);
  // Opening the launcher alone does ask for a start; its error text comes back as the message,
  // with status 200 and ok false.
  HttpResponse open = post("/launch", "");
  EXPECT_EQ(open.status, 200);
  EXPECT_EQ(open.body, R"({"message":"Couldn't start the EVE launcher.","ok":false})");
  EXPECT_EQ(launcher_.asked, 1);
}

}  // namespace
}  // namespace brelvix::app
