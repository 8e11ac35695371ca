// The previews page's actions through the dashboard's router, asked in-process with the
// session cookie, as the console program answers them (no previews thread), and the settings
// actions against a stand-in previews thread that takes each reload.
#include "app/previews/previews_routes.hpp"

#include <gtest/gtest.h>

#include "app/previews/previews_actions.hpp"
#include "app/server/route_table.hpp"
#include "app/server/session.hpp"
#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/settings.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

using Json = nlohmann::json;

// Stops the build, rather than failing a test, if the function no longer fits the list of features
// that build_router takes.
static_assert(std::is_convertible_v<decltype(&add_previews_routes), FeatureRoutes>);

// Drives the routes through a real router. Members are built in the order they are declared and
// destroyed in reverse, so pool_ exists before router_ is built over it and outlives it. Keep that
// order when adding members.
class PreviewsRoutesTest : public ::testing::Test {
 protected:
  PreviewsRoutesTest() {
    // The members are ready before this body runs, so the configuration is read again with the
    // temporary home and the port already in place.
    core::config_reload();
    ShellSources sources{.pilots = []() -> PilotList { return std::vector<PilotSummary>{}; },
                         .update_note = [] { return std::string(); },
                         .support_name = [] { return std::optional<std::string>(); }};
    router_ = build_router({.pool = pool_, .shell = sources, .features = {add_previews_routes}});
  }

  // Host and origin name the port set in port_, and the cookie carries the current session token,
  // as in a request from the page itself. Returns the whole response, for tests that look at the
  // status or a header.
  HttpResponse ask(std::string method, std::string_view target, std::string body = "") {
    HttpRequest request = HttpRequest::from_target(std::move(method), target);
    request.headers.emplace_back("host", "127.0.0.1:8770");
    request.headers.emplace_back("origin", "http://127.0.0.1:8770");
    request.headers.emplace_back("cookie", "brelvix_token=" + session_token());
    // Has to look at body here, before it is moved into the request.
    if (!body.empty()) request.headers.emplace_back("content-type", "application/x-www-form-urlencoded");
    request.body = std::move(body);
    return router_.handle(std::move(request));
  }
  std::string post(std::string_view path, std::string body) { return ask("POST", path, std::move(body)).body; }
  // ASSERT_TRUE leaves this helper but not the test that called it, so after a failed write the
  // test is marked failed and still runs on.
  void store(const char* document) { ASSERT_TRUE(core::pref_put("previews", Json::parse(document))); }
  // A field that isn't stored reads as null, so a comparison with it fails instead of throwing.
  Json stored(const char* field) { return core::pref_get("previews").value(field, Json()); }

  brelvix::testing::TempHome home_;
  brelvix::testing::ScopedEnv port_{"BRELVIX_PORT", "8770"};
  WorkerPool pool_{2};
  Router router_;
};

TEST_F(PreviewsRoutesTest, WithoutThePreviewsThreadSettingsAreSavedForTheDesktopApp) {
  store(R"({"keys":{"Alpha":"Ctrl+1"},"width":300,"layout":"free"})");
  // %2B is an escaped plus; a bare plus in a form means a blank. The next_key is fine, but the bad
  // key for Alpha turns the whole form away, so neither is stored.
  EXPECT_EQ(post("/previews/settings", "next_key=Ctrl%2BAlt%2BF5&key:Alpha=F99"),
            R"({"message":"Not a key combination: F99 (try Ctrl+Alt+F5 or Ctrl+Shift+1).","ok":false})");
  EXPECT_EQ(core::pref_get("previews"), Json::parse(R"({"keys":{"Alpha":"Ctrl+1"},"width":300,"layout":"free"})"))
      << "nothing stored";

  EXPECT_EQ(post("/previews/settings", "width=160"), R"({"message":"Saved. Previews run in the desktop app.","ok":true})");
  EXPECT_EQ(stored("width"), 160);
  EXPECT_EQ(stored("layout"), "free") << "a choice the form doesn't send stays";
  EXPECT_EQ(stored("enabled"), false) << "an unticked box";
  EXPECT_EQ(stored("keys"), Json::parse(R"({"Alpha":"Ctrl+1"})")) << "a client the form doesn't name keeps its key";
  // This is the default and not the value from the first form, which named the same key but stored
  // nothing.
  EXPECT_EQ(stored("next_key"), "Ctrl+Alt+F5");
  EXPECT_EQ(post("/previews/settings", "prev_key=&width=200"), R"({"message":"Saved. Previews run in the desktop app.","ok":true})");
  EXPECT_EQ(stored("next_key"), "Ctrl+Alt+F5") << "a key the form doesn't send stays";
  EXPECT_EQ(stored("prev_key"), "") << "an emptied key means none";

  // A choice the page doesn't offer, or a form without its fields, stores nothing.
  Json before = core::pref_get("previews");
  // One choice that isn't offered spoils the form: width=300 is fine in itself, yet the empty or
  // unknown layout beside it keeps it from being saved. A number that can't be used, such as
  // width=9999, fails here because nothing else in the form can be read; beside a valid layout, as
  // in the cases below, it is passed over.
  for (const char* body : {"width=300&layout=", "width=300&layout=maybe", "active_colour=red", "height=1e308", "x=1",
                           "width=-1&height=1e308", "width=9999"}) {
    EXPECT_EQ(post("/previews/settings", body),
              R"({"message":"Nothing was saved: that form's fields didn't read.","ok":false})")
        << body;
    EXPECT_EQ(core::pref_get("previews"), before) << body;
  }

  struct Case {
    const char* body;
    int width;
    const char* layout;
  };
  // The cases build on each other, so their order matters. The width is 200 from the earlier post
  // and stays 200 through abc and 100, becomes 640, then 300. In the last body the plus decodes to
  // a blank, so " 300" is read as 300, and layout, not sent, stays free.
  const Case cases[] = {{"width=abc&layout=strip", 200, "strip"},
                        {"width=100&layout=free", 200, "free"},
                        {"width=640&layout=free", 640, "free"},
                        {"width=+300", 300, "free"}};
  for (const Case& c : cases) {
    post("/previews/settings", c.body);
    EXPECT_EQ(stored("width"), c.width) << c.body;
    EXPECT_EQ(stored("layout"), c.layout) << c.body;
  }
}

TEST_F(PreviewsRoutesTest, ClientHotkeysMergeIntoTheStoredOnes) {
  store(R"({"keys":{"Alpha":"Ctrl+1","Bravo":"Ctrl+2"}})");
  // %3A is the colon in the field name key:Alpha. Bravo isn't named in the form and keeps its key.
  post("/previews/settings", "next_key=&key%3AAlpha=Ctrl%2B3");
  EXPECT_EQ(stored("keys"), Json::parse(R"({"Alpha":"Ctrl+3","Bravo":"Ctrl+2"})"));
  // The plus decodes to a blank, and a key of blanks counts as emptied: Alpha leaves the map
  // instead of staying with an empty value.
  post("/previews/settings", "next_key=&key%3AAlpha=+");
  EXPECT_EQ(stored("keys"), Json::parse(R"({"Bravo":"Ctrl+2"})"));
}

TEST_F(PreviewsRoutesTest, ShowAndOrderChangeTheStoredLists) {
  brelvix::testing::write_pilots(home_, {brelvix::testing::signed_in_pilot(91, "A", {}),
                                         brelvix::testing::signed_in_pilot(92, "B", {}),
                                         brelvix::testing::signed_in_pilot(93, "C", {})});
  store(R"({"hidden":["X","Y","X"],"order":["A","C","B"]})");
  EXPECT_EQ(post("/previews/show", "key=X&show=0"), R"({"message":"Saved.","ok":true})");
  // Hiding drops the old copies of the name and adds it once at the end, so X, Y, X becomes Y, X.
  EXPECT_EQ(stored("hidden"), Json::parse(R"(["Y","X"])"));
  store(R"({"hidden":["X","Y","X"]})");
  post("/previews/show", "key=X&show=1");
  // Showing takes out both copies of X, not just the first.
  EXPECT_EQ(stored("hidden"), Json::parse(R"(["Y"])"));
  // The checkbox's script sends "1" or "0": anything else is no request of the page.
  for (const char* body : {"key=Y&show=", "key=Y", "key=Y&show=true"}) {
    EXPECT_EQ(ask("POST", "/previews/show", body).status, 422) << body;
    EXPECT_EQ(stored("hidden"), Json::parse(R"(["Y"])")) << body;
  }
  store(R"({"order":["A","C","B"]})");
  EXPECT_EQ(post("/previews/order", "names=B%0AA"), R"({"message":"Order saved.","ok":true})");
  // The form names B and A and leaves out C. The two places A and B held, first and third, are
  // filled in the form's order, and C keeps the middle: A, C, B becomes B, C, A.
  EXPECT_EQ(stored("order"), Json::parse(R"(["B","C","A"])"));
  EXPECT_EQ(order_form_lines("a\r\nb\r\n\r\nc"), (std::vector<std::string>{"a", "b", "c"}));
  // A carriage return is dropped just where it stands right before a line feed. At the start of a
  // line or at the very end it stays, and blanks around a name stay too.
  EXPECT_EQ(order_form_lines(" a \n\rb\r"), (std::vector<std::string>{" a ", "\rb\r"}));
  // A valid show value doesn't make up for the missing key.
  EXPECT_EQ(ask("POST", "/previews/show", "show=0").status, 422);
}

TEST_F(PreviewsRoutesTest, TheThreadsActionsAnswerThatPreviewsRunInTheDesktopApp) {
  const char* desktop_only = R"({"message":"Previews only run in the desktop app.","ok":false})";
  EXPECT_EQ(post("/previews/arrange", "monitor=1"), desktop_only);
  EXPECT_EQ(ask("POST", "/previews/reset").body, desktop_only);
  // The number is read before asking whether previews run: these get 422, while monitor=1 above
  // got the desktop app message.
  for (const char* body : {"monitor=-1", "monitor=two", "monitor=", "x=1"}) {
    EXPECT_EQ(ask("POST", "/previews/arrange", body).status, 422) << body;
  }
  EXPECT_EQ(post("/previews/focus", "name=Nobody"), R"({"message":"That pilot's client is not open.","ok":false})");
}

TEST_F(PreviewsRoutesTest, OpeningAPilotFromAPreviewGoesToItsPageOrBack) {
  brelvix::testing::write_pilots(home_, {brelvix::testing::signed_in_pilot(2112000007, "Jane Doe", {})});
  struct Case {
    const char* target;
    const char* location;
  };
  // The name has to match in letter case too. An unknown or absent name leads back to the previews
  // page with the same 303 and no error.
  const Case cases[] = {{"/previews/open?name=Jane%20Doe", "/character/2112000007"},
                        {"/previews/open?name=jane%20doe", "/previews"},
                        {"/previews/open?name=Nobody", "/previews"},
                        {"/previews/open", "/previews"}};
  for (const Case& c : cases) {
    HttpResponse answer = ask("GET", c.target);
    EXPECT_EQ(answer.status, 303) << c.target;
    EXPECT_EQ(answer.header("location").value_or(""), c.location) << c.target;
  }
}

// A previews thread that takes every command at once, as the desktop program's does.
class RunningPreviews {
 public:
  // Does the reload inside the wake call, on the caller's thread, so the wait for it is over at
  // once and no real thread is needed. A thread id other than 0 marks the previews as running. The
  // callback holds this, so the object must stay where it is while shared can be woken.
  explicit RunningPreviews(std::vector<std::string> failed) {
    shared.ui_thread_id.store(1);
    shared.wake.replace([this, failed] {
      for (const PreviewCommand& command : shared.commands.take()) {
        if (command.kind != PreviewCommand::Kind::Reload) continue;
        // The list goes in before the count rises, so whoever sees the new count also finds the
        // new list.
        shared.failed_hotkeys.replace(failed);
        shared.reload_count.fetch_add(1);
      }
    });
  }
  PreviewsShared shared;
};

TEST_F(PreviewsRoutesTest, InTheDesktopAppTheAnswerWaitsForTheReloadAndNamesTakenKeys) {
  RunningPreviews clear({});
  EXPECT_EQ(handle_preview_settings_form({{"width", "200"}}, clear.shared), (PreviewsAnswer{true, "Saved."}));
  EXPECT_EQ(clear.shared.reload_count.load(), 1u);
  RunningPreviews taken({"Ctrl+Alt+F6", "Ctrl+1"});
  // The handler called directly with an empty form still saves and asks for a reload, and taken
  // keys don't turn the save into a failure.
  EXPECT_EQ(handle_preview_settings_form({}, taken.shared),
            (PreviewsAnswer{true, "Saved. Another program already uses Ctrl+Alt+F6, Ctrl+1: pick another."}));
  ASSERT_TRUE(handle_preview_list_edit("X", false, taken.shared));
  ASSERT_TRUE(preview_move_in_order({}, taken.shared));
  // The form, the list edit and the reordering ask for one reload each, which makes 3.
  EXPECT_EQ(taken.shared.reload_count.load(), 3u);
}

TEST_F(PreviewsRoutesTest, AReloadTheThreadNeverTakesIsWaitedFor2sAtMost) {
  base::ManualClock clock;
  base::ScopedClock installed(clock);
  PreviewsShared shared;
  // Previews count as running, but nothing takes the queue, so reload_count never moves and the
  // wait goes to its limit.
  shared.ui_thread_id.store(1);
  shared.failed_hotkeys.replace({"Ctrl+1"});
  auto start = clock.monotonic_now();
  EXPECT_EQ(handle_preview_settings_form({}, shared),
            (PreviewsAnswer{true, "Saved. Another program already uses Ctrl+1: pick another."}))
      << "the list as it stood";
  // Nothing in the test moves the manual clock, so the waiting itself does, and the two seconds
  // cost no real time.
  EXPECT_EQ(clock.monotonic_now() - start, std::chrono::seconds(2));
  // Giving up on the wait leaves the command in the queue for the thread to take later.
  EXPECT_EQ(shared.commands.copy(), std::vector<PreviewCommand>{{PreviewCommand::Kind::Reload}});
}

TEST_F(PreviewsRoutesTest, InTheDesktopAppArrangeAndResetOnlyQueueTheirCommand) {
  // The routes work on this state shared by the whole program, so the test has to use it too and
  // leave it as it was found.
  PreviewsShared& shared = previews_shared();
  shared.ui_thread_id.store(1);
  EXPECT_EQ(post("/previews/arrange", "monitor=1"), R"({"message":"Previews lined up on screen 1.","ok":true})");
  // %2B7 decodes to "+7", which is read as 7. Whether such a screen exists isn't asked here, as
  // the command is merely queued.
  EXPECT_EQ(post("/previews/arrange", "monitor=%2B7"), R"({"message":"Previews lined up on screen 7.","ok":true})");
  EXPECT_EQ(ask("POST", "/previews/reset").body,
            R"({"message":"Positions forgotten: previews placed again.","ok":true})");
  // take empties the queue as well, so no command is left over for another test.
  EXPECT_EQ(shared.commands.take(), (std::vector<PreviewCommand>{{PreviewCommand::Kind::ArrangeOnMonitor, 1},
                                                                 {PreviewCommand::Kind::ArrangeOnMonitor, 7},
                                                                 {PreviewCommand::Kind::ForgetPositions}}));
  // Left at 1, later tests in the same run would find previews running and wait for a thread that
  // isn't there.
  shared.ui_thread_id.store(0);
}

}  // namespace
}  // namespace brelvix::app
