/*
 * Checks routing in two layers: a small hand-made router for matching, methods and bodies, then
 * the router build_router assembles for the app. Calls to dispatch go straight to the routes, so
 * those requests need no host or cookie, while handle and answer_at_once also apply the guard and
 * need both. The tests of the built router therefore fix BRELVIX_PORT first. The last test covers
 * the navigation table, which picks a page's row from its path and tab.
 */
#include "app/server/router.hpp"

#include <set>

#include <gtest/gtest.h>

#include "app/server/nav_table.hpp"
#include "app/server/route_table.hpp"
#include "app/server/session.hpp"
#include "support/scoped_env.hpp"

namespace brelvix::app {
namespace {

// Writes the parameters in the order the router stored them, so one string shows names, decoded
// values and order.
HttpResponse echo_params(HttpRequest& request) {
  std::string body;
  for (const auto& [name, value] : request.params) body += name + "=" + value + ";";
  return HttpResponse::text(200, body);
}

// The two character routes differ only in their number of segments, and /copy has no GET, which
// the 405 checks rely on.
Router sample_router() {
  Router router;
  router.add("GET", "/health", [](HttpRequest&) { return HttpResponse::text(200, "ok"); });
  router.add("POST", "/copy", [](HttpRequest&) { return HttpResponse::text(200, "copied"); });
  router.add("GET", "/character/{character_id}", echo_params);
  router.add("GET", "/character/{character_id}/{tab}", echo_params);
  router.add("POST", "/form", [](HttpRequest& r) { return HttpResponse::text(200, r.body); }, BodyKind::Form);
  return router;
}

HttpResponse dispatch(const Router& router, std::string method, std::string_view target) {
  HttpRequest request = HttpRequest::from_target(std::move(method), target);
  return router.dispatch(request);
}

TEST(Router, MatchesExactPathsAndOneSegmentParameters) {
  Router router = sample_router();
  struct Case {
    const char* method;
    const char* target;
    int status;
    const char* body;
  };
  // A parameter takes exactly one segment that isn't empty, and is decoded after the match:
  // "a%20b" arrives as "a b". %ZZ isn't hex and %FF isn't valid UTF-8 on its own; both match the
  // route and so get 400, not 404.
  const Case cases[] = {
      {"GET", "/health?x=1", 200, "ok"},
      {"GET", "/health/", 404, ""},
      {"GET", "/HEALTH", 404, ""},
      {"GET", "/character/5", 200, "character_id=5;"},
      {"GET", "/character/5/assets", 200, "character_id=5;tab=assets;"},
      {"GET", "/character/a%20b", 200, "character_id=a b;"},
      {"GET", "/character/", 404, ""},
      {"GET", "/character/5/assets/x", 404, ""},
      {"GET", "/character/%ZZ", 400, "Invalid URL: a path segment doesn't decode"},
      {"GET", "/character/%FF", 400, "Invalid URL: a path segment doesn't decode"},
  };
  for (const auto& c : cases) {
    auto answer = dispatch(router, c.method, c.target);
    EXPECT_EQ(answer.status, c.status) << c.target;
    EXPECT_EQ(answer.body, c.body) << c.target;
  }
}

TEST(Router, HeadAnswersLikeGetWithoutBodyAndOtherMethodsGet405) {
  Router router = sample_router();
  auto head = dispatch(router, "HEAD", "/health");
  EXPECT_EQ(head.status, 200);
  // The length still tells what a GET would send, two bytes for "ok", though nothing is sent.
  EXPECT_EQ(head.content(), "");
  EXPECT_EQ(head.header("content-length"), "2");
  auto head_copy = dispatch(router, "HEAD", "/copy");
  EXPECT_EQ(head_copy.status, 405);
  EXPECT_EQ(head_copy.header("allow"), "POST");
  // HEAD is listed although only GET was added, since the router answers it from the GET route.
  EXPECT_EQ(dispatch(router, "POST", "/health").header("allow"), "GET,HEAD");
  EXPECT_EQ(dispatch(router, "GET", "/copy").body, "");
}

TEST(Router, RefusesBodiesOfTheWrongTypeOrSizeBeforeTheHandler) {
  Router router = sample_router();
  // A null type sends no content-type header at all, which is refused like a wrong one.
  auto post = [&](const char* type, std::string body) {
    HttpRequest request = HttpRequest::from_target("POST", "/form");
    if (type) request.headers.emplace_back("content-type", type);
    request.body = std::move(body);
    return router.dispatch(request);
  };
  EXPECT_EQ(post("application/x-www-form-urlencoded; charset=utf-8", "a=1").body, "a=1");
  EXPECT_EQ(post("text/plain", "a=1").status, 415);
  EXPECT_EQ(post(nullptr, "a=1").status, 415);
  // The limit itself is still accepted; one byte more is refused.
  EXPECT_EQ(post("application/x-www-form-urlencoded", std::string(MAX_BODY_BYTES, 'a')).status, 200);
  EXPECT_EQ(post("application/x-www-form-urlencoded", std::string(MAX_BODY_BYTES + 1, 'a')).status, 413);
}

TEST(BuildRouter, GuardsEveryPathIncludingTheFallback) {
  testing::ScopedEnv port("BRELVIX_PORT", "8770");
  WorkerPool pool{2};
  Router router = build_router({.pool = pool, .shell = {}});
  auto get = [&](std::string_view target, bool with_token) {
    HttpRequest request = HttpRequest::from_target("GET", target);
    request.headers.emplace_back("host", "127.0.0.1:8770");
    if (with_token) request.headers.emplace_back("cookie", "brelvix_token=" + session_token());
    return router.handle(std::move(request));
  };
  // Without the token an unknown path gets the guard's 403, so the 404 is seen only by a request
  // that has passed the guard.
  EXPECT_EQ(get("/no-such-page", false).status, 403);
  EXPECT_EQ(get("/no-such-page", true).status, 404);
  EXPECT_EQ(get("/no-such-page", true).header("x-frame-options"), "DENY");
  EXPECT_EQ(get("/health", false).status, 200);
}

TEST(BuildRouter, AnswersAtOnceOnlyWhatNeedsNoHandler) {
  testing::ScopedEnv port("BRELVIX_PORT", "8770");
  WorkerPool pool{1};
  Router router = build_router({.pool = pool, .shell = {}});
  struct Case {
    const char* method;
    const char* target;
    bool token;
    int at_once;  // 0: left to a handler
  };
  // Static files, /health, refusals and unknown paths or methods have their answer ready. A page
  // that exists gives no answer here, also for HEAD, because its handler must run.
  const Case cases[] = {
      {"GET", "/health", false, 200},          {"HEAD", "/static/style.css", true, 200},
      {"GET", "/static/shell.js", true, 200},  {"GET", "/static/fonts/bsc-400.woff2", true, 200},
      {"GET", "/static/style.css", false, 403}, {"GET", "/industry", false, 403},
      {"POST", "/industry", true, 405},        {"GET", "/no-such-page", true, 404},
      {"GET", "/industry", true, 0},           {"HEAD", "/", true, 0},
  };
  for (const Case& c : cases) {
    HttpRequest request = HttpRequest::from_target(c.method, c.target);
    // The same-origin header is needed by the POST row: without it the guard would answer 403
    // before the router could answer 405.
    request.headers = {{"host", "127.0.0.1:8770"}, {"sec-fetch-site", "same-origin"}};
    if (c.token) request.headers.emplace_back("cookie", "brelvix_token=" + session_token());
    auto answer = router.answer_at_once(request);
    EXPECT_EQ(answer ? answer->status : 0, c.at_once) << c.method << " " << c.target;
    if (answer) {
      EXPECT_EQ(answer->header("x-frame-options"), "DENY") << c.target;
    }
  }
}

TEST(BuildRouter, AddsFeatureRoutesWithTheSharedState) {
  testing::ScopedEnv port("BRELVIX_PORT", "8770");
  WorkerPool pool{1};
  const ServerState* seen = nullptr;
  // Runs during build_router. The route's handler keeps its own share of the state, so the state
  // lives as long as the route; `seen` is a bare pointer used only to show that a state was
  // passed.
  FeatureRoutes feature = [&](Router& router, const std::shared_ptr<const ServerState>& state) {
    seen = state.get();
    router.add("GET", "/feature", [state](HttpRequest&) { return render_shell_page(state->shell, {.page_id = "lp"}); });
  };
  Router router = build_router({.pool = pool, .features = {feature}});
  ASSERT_NE(seen, nullptr);
  HttpRequest request = HttpRequest::from_target("GET", "/feature");
  EXPECT_NE(router.dispatch(request).body.find("<title>LP store — Brelvix</title>"), std::string::npos);
}

TEST(NavTable, TabbedRowsOwnTheirTab) {
  struct Case {
    const char* path;
    std::optional<std::string_view> tab;
    const char* slug;  // nullptr: no row
  };
  // A tab with a row of its own picks that row; an unknown or empty one falls back to the row of
  // the path, so "deals" gives "flips". The path must match exactly and come without its query.
  const Case cases[] = {
      {"/flips", std::nullopt, "flips"}, {"/flips", "orders", "orders"}, {"/flips", "deals", "flips"},
      {"/flips", "", "flips"},           {"/", "x", "dashboard"},       {"/lp", "offers", "lp"},
      {"/flips/", std::nullopt, nullptr}, {"/Flips", std::nullopt, nullptr},
      {"/flips?tab=orders", std::nullopt, nullptr}, {"/character/5", std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    const NavEntry* entry = nav_entry_for(c.path, c.tab);
    if (c.slug) {
      ASSERT_NE(entry, nullptr) << c.path;
      EXPECT_EQ(entry->slug, c.slug) << c.path;
    } else {
      EXPECT_EQ(entry, nullptr) << c.path;
    }
  }
  EXPECT_EQ(strip_query("/flips?tab=orders"), "/flips");
  EXPECT_EQ(strip_query("/"), "/");
  EXPECT_EQ(strip_query("?x"), "");
  std::set<std::string_view> routes;
  // Rows that differ only in their query count once, so the number is that of distinct pages and
  // has to change when a page is added or removed.
  for (const NavEntry& entry : NAV_TABLE) routes.insert(strip_query(entry.path));
  EXPECT_EQ(routes.size(), 19u);
}

}  // namespace
}  // namespace brelvix::app
