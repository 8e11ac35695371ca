// The mission helper's routes through the dashboard's router, asked in-process with the session
// cookie.
#include "app/missions/missions_routes.hpp"

#include "app/missions/mission_marks.hpp"
#include "app/server/route_table.hpp"
#include "app/server/session.hpp"
#include "core/settings.hpp"
#include "missions_fixture.hpp"

namespace brelvix::app {
namespace {

// Fails at compile time if the function's signature no longer fits the router's feature list.
static_assert(std::is_convertible_v<decltype(&add_missions_routes), FeatureRoutes>);

class MissionsRoutesTest : public MissionsTest {
 protected:
  MissionsRoutesTest() {
    // Fixed, empty answers for the page shell, so that these routes need no signed-in pilot.
    ShellSources sources{.pilots = []() -> PilotList { return std::vector<PilotSummary>{}; },
                         .update_note = [] { return std::string(); },
                         .support_name = [] { return std::optional<std::string>(); }};
    router_ = build_router({.pool = pool_, .shell = sources, .features = {add_missions_routes}});
  }

  HttpResponse ask(std::string method, std::string_view target, std::string body = "") {
    HttpRequest request = HttpRequest::from_target(std::move(method), target);
    // The host and origin must agree with the port set in port_, and the cookie must carry this
    // process's token, for the request to count as the dashboard's own.
    request.headers.emplace_back("host", "127.0.0.1:8770");
    request.headers.emplace_back("origin", "http://127.0.0.1:8770");
    request.headers.emplace_back("cookie", "brelvix_token=" + session_token());
    // The body is tested here because it is moved into the request on the next line.
    if (!body.empty()) request.headers.emplace_back("content-type", "application/x-www-form-urlencoded");
    request.body = std::move(body);
    return router_.handle(std::move(request));
  }

  testing::ScopedEnv port_{"BRELVIX_PORT", "8770"};
  // Declared before router_, which is built with a reference to the pool, so that the pool is
  // destroyed after it.
  WorkerPool pool_{2};
  Router router_;
};

TEST_F(MissionsRoutesTest, MarkReturnsToTheGuideOrTabItCameFrom) {
  struct Case { const char* body; int status; const char* location; };
  // A missing or empty tab leads back to the lookup tab. The title is decoded from the form and
  // encoded again for the redirect, so "A%26B" survives the round trip as one value. An empty
  // title is accepted when the field is present, but then the redirect has no page part. A 422
  // answer has no location.
  constexpr Case kCases[] = {
      {"title=The+Blockade&mark=fav", 303, "/missions?tab=lookup&page=The%20Blockade&note=Mark%20saved."},
      {"title=The+Blockade&mark=clear&tab=", 303, "/missions?tab=lookup&page=The%20Blockade&note=Mark%20saved."},
      {"title=A%26B&mark=clear&tab=fav", 303, "/missions?tab=fav&page=A%26B&note=Mark%20saved."},
      {"title=&mark=skip&tab=skip", 303, "/missions?tab=skip&note=Mark%20saved."},
      {"mark=fav", 422, ""},
      {"title=a&title=b", 422, ""},
      // The guide's three buttons are the only marks; nothing else clears one.
      {"title=The+Blockade&mark=", 422, ""},
      {"title=The+Blockade&mark=maybe", 422, ""},
      {"title=The+Blockade", 422, ""},
  };
  for (auto c : kCases) {
    HttpResponse answer = ask("POST", "/missions/mark", c.body);
    EXPECT_EQ(answer.status, c.status) << c.body;
    EXPECT_EQ(answer.header("location").value_or(""), c.location) << c.body;
  }
  // One entry is left after all the cases: The Blockade was cleared by the second, A&B never had a
  // mark, and the refused requests stored nothing. The handler itself would treat an unknown mark
  // as a clear, so the route has to refuse it first.
  EXPECT_EQ(core::pref_get(MISSION_MARKS_KEY),
            nlohmann::json::parse(R"({"":{"at":"2026-12-21","mark":"skip","note":""}})"));
}

TEST_F(MissionsRoutesTest, MarkThatCannotBeStoredSaysWhy) {
  // SQLite can't open a folder as a database, so storing the mark fails. The answer is still a
  // redirect to the guide, with the reason in the note and bad=1 to mark it as an error.
  std::filesystem::create_directories(home_.data() / "brelvix.db");  // a folder where the database should be
  HttpResponse answer = ask("POST", "/missions/mark", "title=X&mark=fav");
  ASSERT_EQ(answer.status, 303);
  std::string location(answer.header("location").value_or(""));
  EXPECT_TRUE(location.starts_with("/missions?tab=lookup&page=X&note=")) << location;
  EXPECT_TRUE(location.ends_with("&bad=1")) << location;
}

TEST_F(MissionsRoutesTest, SuggestionsOfShortTextsAskNothing) {
  // The first query decodes to "ab" between blanks, too short once trimmed. A missing q is treated
  // like an empty one, and all three get an empty JSON list with status 200.
  for (const char* target : {"/missions/suggest?q=%20ab%20", "/missions/suggest", "/missions/suggest?q="}) {
    HttpResponse answer = ask("GET", target);
    EXPECT_EQ(answer.status, 200) << target;
    EXPECT_EQ(answer.header("content-type").value_or(""), "application/json") << target;
    EXPECT_EQ(answer.body, R"({"names":[]})") << target;
  }
  EXPECT_EQ(wiki_.requests().size(), 0u);
}

}  // namespace
}  // namespace brelvix::app
