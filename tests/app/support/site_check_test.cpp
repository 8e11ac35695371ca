// The site check against a loopback fake site and a fake ESI, and what the pages get from it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/support/donation.hpp"
#include "app/support/site_check.hpp"
#include "base/clock.hpp"
#include "base/format.hpp"
#include "core/config.hpp"
#include "core/pilots/character_store.hpp"
#include "core/settings.hpp"
#include "support/fake_service.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

using testing::FakeResponse;

// Used as the default on both sides, so the site's configuration and the ESI answer agree unless a
// test passes another id or name.
constexpr int64_t SUPPORT_ID = 2112000001;

nlohmann::json app_json(const char* name = "Support Pilot", int64_t id = SUPPORT_ID) {
  return {{"support", {{"name", name}, {"character_id", id}}}, {"community_invite_link", "https://discord.gg/brelvix"}};
}

// Shaped like an ESI name lookup that found one character; an id ESI does not know is played by an
// empty array instead.
FakeResponse esi_names(const char* name, int64_t id = SUPPORT_ID) {
  return {.body = nlohmann::json::array({{{"id", id}, {"name", name}, {"category", "character"}}}).dump(),
          .content_type = "application/json"};
}

// Hooks that copy nothing and know no client: installed after each test, so that no hook
// outlives what it captured.
DonationHooks hooks_finding_nothing() {
  // All three hooks are set because installing merges: one left out would keep the hook of the
  // test before, with its dangling captures.
  return {.copy_to_clipboard = [](std::string_view) { return false; },
          .running_client_names = [] { return std::vector<std::string>(); },
          .focus_pilot_client = [](std::string_view) {}};
}

// The constructor body runs after all members are built, so the reload happens with the temporary
// home and the overridden variables in place. Member order matters too: the fake services come
// before the variables that hold their addresses, and the manual clock before the scope that
// installs it.
class SiteCheck : public ::testing::Test {
 protected:
  SiteCheck() { core::config_reload(); }
  ~SiteCheck() override {
    install_donation_hooks(hooks_finding_nothing());
    core::config_reload();
  }

  // Calling it again replaces the earlier answer, which is how a test changes the site's
  // configuration between two checks.
  void serve(const nlohmann::json& config) { site.on("GET", "/app.json", FakeResponse{.body = config.dump()}); }

  testing::TempHome home;
  testing::FakeService site;
  testing::FakeService esi;
  // The three extra slashes have to be dropped before "/app.json" is appended; the first test sees
  // the request arrive with a single slash.
  testing::ScopedEnv site_env{"BRELVIX_SITE_URL", (site.base_url() + "///").c_str()};
  testing::ScopedEnv esi_env{"BRELVIX_ESI_URL", esi.base_url().c_str()};
  testing::ScopedEnv contact{"EVE_CONTACT", "dev@example.com"};
  base::ManualClock clock{std::chrono::system_clock::time_point(std::chrono::seconds(1750000000))};
  base::ScopedClock scoped_clock{clock};
};

// The site is read on each run, but ESI is asked again only when the last confirmation of that id
// is more than a day old.
TEST_F(SiteCheck, ConfirmsTheSupportNameOnceADay) {
  serve(app_json());
  // Lower case and a trailing space still count as the same name, and what is shown afterwards is
  // the site's spelling, not the one from ESI.
  esi.on("POST", "/universe/names", esi_names("support pilot "));
  run_site_check();
  EXPECT_EQ(site.requests().at(0).path, "/app.json");
  EXPECT_EQ(support_name(), "Support Pilot");
  EXPECT_EQ(render_community_link(),
            "<a class=\"btn sm\" href=\"https://discord.gg/brelvix\" target=\"_blank\" rel=\"noopener\">Join the Brelvix "
            "Discord</a>");
  // The time of the last confirmation is kept apart from the time of the fetch, so a later run can
  // renew one without the other.
  double confirmed_at = core::pref_get("site_config")["esi_at"].get<double>();

  // After 23 hours the confirmation still holds and ESI is not called. The two hours added further
  // down make 25, which is past the day and causes the second call.
  clock.advance(std::chrono::hours(23));
  run_site_check();
  EXPECT_EQ(esi.count("POST", "/universe/names"), 1u);
  EXPECT_EQ(core::pref_get("site_config")["esi_at"].get<double>(), confirmed_at);

  // A day later ESI is down: the last confirmation of the same id stays in use.
  clock.advance(std::chrono::hours(2));
  esi.on("POST", "/universe/names", FakeResponse{.status = 400, .body = "{\"error\":\"bad\"}"});
  run_site_check();
  // Proves ESI really was asked and refused, so the name below comes from the older confirmation
  // and not from a skipped check.
  EXPECT_EQ(esi.count("POST", "/universe/names"), 2u);
  EXPECT_EQ(support_name(), "Support Pilot");
}

// The site alone cannot put a name forward: unless ESI gives the same name for the id, there is no
// support name and donating reports failure with a message.
TEST_F(SiteCheck, HidesASupportCharacterThatEsiDoesNotConfirm) {
  struct Case {
    const char* what;
    FakeResponse esi_answer;
  };
  const Case cases[] = {
      {"another name", esi_names("Someone Else")},
      {"unknown id", FakeResponse{.body = "[]", .content_type = "application/json"}},
      {"ESI down, nothing confirmed before", FakeResponse{.status = 400, .body = "{}"}},
  };
  for (const auto& c : cases) {
    // Clears what an earlier case stored. The last case depends on it, because an outage hides the
    // character only when no confirmation exists to fall back on.
    ASSERT_TRUE(core::pref_put("site_config", nullptr));
    esi.on("POST", "/universe/names", c.esi_answer);
    serve(app_json());
    run_site_check();
    EXPECT_FALSE(support_name()) << c.what;
    EXPECT_EQ(donate_to_support_character(), std::make_pair(false, std::string("There's no one to donate to yet.")))
        << c.what;
  }
}

// The clock does not move between the two runs, so only the new id can explain the second ESI
// call. Without that rule a new recipient would be shown on the strength of the old one's
// confirmation.
TEST_F(SiteCheck, AChangedIdIsCheckedAtOnce) {
  serve(app_json());
  esi.on("POST", "/universe/names", esi_names("Support Pilot"));
  run_site_check();
  serve(app_json("New Pilot", 2112000002));
  esi.on("POST", "/universe/names", esi_names("New Pilot", 2112000002));
  run_site_check();
  EXPECT_EQ(esi.count("POST", "/universe/names"), 2u);
  EXPECT_EQ(support_name(), "New Pilot");
}

// A fetch is usable only if it succeeds, fits the size limit and parses to a JSON object: an
// array, an HTML page, a 404 with a valid object and an overlong body each leave the stored
// configuration untouched.
TEST_F(SiteCheck, KeepsTheStoredConfigurationWhenTheFetchFails) {
  serve(app_json());
  esi.on("POST", "/universe/names", esi_names("Support Pilot"));
  run_site_check();
  nlohmann::json stored = core::pref_get("site_config");
  const FakeResponse failures[] = {
      {.body = "[1, 2]"},
      {.body = "<html>hello</html>"},
      {.status = 404, .body = "{}"},
      {.body = std::string(65537, ' ')},
  };
  for (const auto& failure : failures) {
    site.on("GET", "/app.json", failure);
    run_site_check();
    EXPECT_EQ(core::pref_get("site_config"), stored) << failure.body.substr(0, 20);
  }
  std::string exact = app_json().dump();
  // Padded with spaces to exactly the limit. JSON allows trailing whitespace, so the body still
  // parses and shows that the limit itself is accepted.
  exact.resize(MAX_SITE_CONFIG_BYTES, ' ');
  site.on("GET", "/app.json", FakeResponse{.body = exact});
  // The stored fetch time is the evidence of success below, so the clock has to move for it to
  // differ.
  clock.advance(std::chrono::seconds(1));
  run_site_check();
  EXPECT_NE(core::pref_get("site_config")["at"], stored["at"]);
}

// Plain http is accepted only for loopback with an explicit port, and other hosts need https.
// Surrounding spaces and trailing slashes are dropped, and an empty or refused value means there
// is no site.
TEST_F(SiteCheck, SiteAddressesFollowTheOriginRule) {
  struct Case {
    const char* env;
    std::optional<std::string> want;
  };
  const Case cases[] = {{"", std::nullopt},
                        {"http://127.0.0.1:8080//", "http://127.0.0.1:8080"},
                        {"http://127.0.0.1/", std::nullopt},
                        {"http://example.com:8080", std::nullopt},
                        {" https://brelvix.example/ ", "https://brelvix.example"}};
  for (const auto& c : cases) {
    // Overrides the fixture's own address for one pass of the loop and is undone at the end of it.
    testing::ScopedEnv env("BRELVIX_SITE_URL", c.env);
    EXPECT_EQ(site_url(), c.want) << c.env;
  }
}

// The first run stores a confirmed name and an invite link on purpose: once the address is empty,
// these have to disappear as well, not just the fetching.
TEST_F(SiteCheck, WithoutASiteNothingIsFetchedOrShown) {
  serve(app_json());
  esi.on("POST", "/universe/names", esi_names("Support Pilot"));
  run_site_check();
  testing::ScopedEnv none("BRELVIX_SITE_URL", "");
  // Forgets the request made by the first run, so the count of zero below concerns only the
  // second.
  site.clear_requests();
  run_site_check();
  EXPECT_EQ(site.requests().size(), 0u);
  EXPECT_FALSE(support_name());
  EXPECT_EQ(render_community_link(), "");
  EXPECT_EQ(donate_to_support_character().second, "There's no one to donate to yet.");
}

// Saves a signed-in pilot. Being void lets it use ASSERT, but a failure there leaves only this
// helper and the calling test goes on.
void store_pilot(int64_t id, const char* name, bool main, std::vector<std::string> scopes) {
  auto store = core::load_character_store();
  ASSERT_TRUE(store);
  core::Character pilot;
  pilot.character_id = id;
  pilot.name = name;
  pilot.refresh_token = "refresh";
  pilot.owner_hash = "owner";
  pilot.access_token = "token";
  // An hour ahead, so the stored access token counts as current and can be sent as it is.
  pilot.expires_at = base::unix_now() + 3600;
  pilot.scopes = std::move(scopes);
  store->upsert(pilot);
  if (main) store->set_main(id);
  ASSERT_TRUE(store->save());
}

// With no client that can open the window, the player gets instructions and the call still reports
// success. Once a client is running, the message also names the pilot whose missing scope
// prevented the automatic way.
TEST_F(SiteCheck, TheDonationHintNamesThePilotThatLacksThePermission) {
  serve(app_json());
  esi.on("POST", "/universe/names", esi_names("Support Pilot"));
  run_site_check();
  store_pilot(90000001, "Main Pilot", true, {});
  std::string hint = "In game, search for Support Pilot, open their info, right-click the portrait and choose Give Money. Thank you!";
  EXPECT_EQ(donate_to_support_character(), std::make_pair(true, hint));

  std::vector<std::string> copied;
  // The client reports "main pilot" in lower case, yet the message says "Main Pilot": client names
  // are matched to stored pilots without regard to case, and the stored spelling is shown.
  install_donation_hooks({.copy_to_clipboard = [&](std::string_view text) { copied.emplace_back(text); return true; },
                          .running_client_names = [] { return std::vector<std::string>{"main pilot"}; },
                          .focus_pilot_client = {}});
  EXPECT_EQ(donate_to_support_character(),
            std::make_pair(true, "Copied \"Support Pilot\". " + hint +
                                     " (To open it for you next time, update Main Pilot's access on EVE access.)"));
  EXPECT_EQ(copied, std::vector<std::string>{"Support Pilot"});
}

// Main Pilot is the main character and comes first in the client list but has no scopes, so the
// choice falls on Alt Pilot, whose token carries esi-ui.open_window.v1.
TEST_F(SiteCheck, TheDonationOpensTheInfoInAClientThatMayOpenWindows) {
  serve(app_json());
  esi.on("POST", "/universe/names", esi_names("Support Pilot"));
  run_site_check();
  store_pilot(90000001, "Main Pilot", true, {});
  store_pilot(90000002, "Alt Pilot", false, {"esi-ui.open_window.v1"});
  std::vector<std::string> focused;
  install_donation_hooks({.copy_to_clipboard = {},
                          .running_client_names = [] { return std::vector<std::string>{"Main Pilot", "Alt Pilot"}; },
                          .focus_pilot_client = [&](std::string_view name) { focused.emplace_back(name); }});
  esi.on("POST", "/ui/openwindow/information", FakeResponse{.status = 204});
  EXPECT_EQ(donate_to_support_character(),
            std::make_pair(true, std::string("Support Pilot's info is open in Alt Pilot's client: right-click the portrait "
                                             "and choose Give Money. Thank you!")));
  // The window request is the latest one ESI received. It carries the support character's id as
  // target and the access token saved by store_pilot.
  auto opened = esi.requests().back();
  EXPECT_EQ(opened.path, "/ui/openwindow/information");
  EXPECT_EQ(opened.query, "target_id=2112000001");
  EXPECT_EQ(opened.header("Authorization"), "Bearer token");
  EXPECT_EQ(focused, std::vector<std::string>{"Alt Pilot"});

  // ESI refusing still leaves the player the way by hand.
  esi.on("POST", "/ui/openwindow/information", FakeResponse{.status = 403, .body = "{\"error\":\"no\"}"});
  // The pilot does have the scope here, so the text is the plain instruction without the advice to
  // update access.
  EXPECT_EQ(donate_to_support_character().second,
            "In game, search for Support Pilot, open their info, right-click the portrait and choose Give Money. Thank you!");
}

// Each call sets a single hook and must leave the others alone. If installing replaced the whole
// set, only the last would remain, and the message would lack its "Copied" part or the opened
// window.
TEST_F(SiteCheck, DonationHooksInstalledOneAfterTheOtherAllWork) {
  serve(app_json());
  esi.on("POST", "/universe/names", esi_names("Support Pilot"));
  run_site_check();
  store_pilot(90000002, "Alt Pilot", true, {"esi-ui.open_window.v1"});
  esi.on("POST", "/ui/openwindow/information", FakeResponse{.status = 204});
  std::vector<std::string> copied;
  std::vector<std::string> focused;
  // As the market feature and then the previews feature install theirs.
  install_donation_hooks({.copy_to_clipboard = [&](std::string_view text) { copied.emplace_back(text); return true; }});
  install_donation_hooks({.running_client_names = [] { return std::vector<std::string>{"Alt Pilot"}; }});
  install_donation_hooks({.focus_pilot_client = [&](std::string_view name) { focused.emplace_back(name); }});
  EXPECT_EQ(donate_to_support_character(),
            std::make_pair(true, std::string("Copied \"Support Pilot\". Support Pilot's info is open in Alt Pilot's "
                                             "client: right-click the portrait and choose Give Money. Thank you!")));
  EXPECT_EQ(copied, std::vector<std::string>{"Support Pilot"});
  EXPECT_EQ(focused, std::vector<std::string>{"Alt Pilot"});
}

}  // namespace
}  // namespace brelvix::app
