/*
 * Sends requests through the router built from the application's route table and checks status,
 * headers and bytes of the built-in assets and of the status endpoint. The fixture gives each
 * request the host and session cookie that go with the port it sets.
 */
#include "app/server/static_assets.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/server/route_table.hpp"
#include "app/server/session.hpp"
#include "base/status_line.hpp"
#include "support/scoped_env.hpp"

namespace brelvix::app {
namespace {

// Members are built in declaration order, so the port variable is set and the pool exists before
// the router is made. The port has to agree with the host header sent in get().
struct Assets : ::testing::Test {
  testing::ScopedEnv port{"BRELVIX_PORT", "8770"};
  WorkerPool pool{2};
  Router router = build_router({.pool = pool, .shell = {}});
  HttpResponse get(std::string_view target) {
    HttpRequest request = HttpRequest::from_target("GET", target);
    request.headers.emplace_back("host", "127.0.0.1:8770");
    request.headers.emplace_back("cookie", "brelvix_token=" + session_token());
    return router.handle(std::move(request));
  }
};

// Names are compared after percent-decoding and with case: "barlow%2D400" finds the file,
// "BSC-400" does not. A null type leaves the content type unchecked, whereas a null cache value
// requires the header to be absent.
TEST_F(Assets, FontsAreServedByExactNameWithTheirCaching) {
  struct Case {
    const char* target;
    int status;
    const char* type;
    const char* cache;
  };
  const Case cases[] = {
      {"/static/fonts/barlow-400.woff2", 200, "font/woff2", "public, max-age=31536000, immutable"},
      {"/static/fonts/barlow%2D400.woff2", 200, "font/woff2", "public, max-age=31536000, immutable"},
      {"/static/fonts/bsc-700.woff2", 200, "font/woff2", "public, max-age=31536000, immutable"},
      {"/static/fonts/OFL.txt", 200, "text/plain; charset=utf-8", nullptr},
      {"/static/fonts/barlow-700.woff2", 404, nullptr, nullptr},
      {"/static/fonts/BSC-400.woff2", 404, nullptr, nullptr},
      {"/static/shell.js", 200, "text/javascript; charset=utf-8", "no-cache"},
      {"/static/style.css", 200, "text/css; charset=utf-8", "no-cache"},
      {"/static/icon.ico", 200, "image/x-icon", nullptr},
      {"/static/other.js", 404, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    auto answer = get(c.target);
    EXPECT_EQ(answer.status, c.status) << c.target;
    if (c.type) {
      EXPECT_EQ(answer.header("content-type"), c.type) << c.target;
    }
    EXPECT_EQ(answer.header("cache-control"), c.cache ? std::optional<std::string_view>(c.cache) : std::nullopt)
        << c.target;
  }
  auto font = get("/static/fonts/barlow-400.woff2");
  EXPECT_EQ(font.content().substr(0, 4), "wOF2");
  // Equal data pointers show more than equal bytes: the response refers to the built-in asset
  // itself.
  EXPECT_EQ(font.content().data(), builtin_asset("barlow-400.woff2").data()) << "served from memory, not copied";
}

// Equal counts of both characters, together with the three lines expected, stand for CRLF endings.
TEST_F(Assets, OflNoticeIsThreeCrLfLines) {
  std::string_view notice = get("/static/fonts/OFL.txt").content();
  EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 3);
  EXPECT_EQ(std::count(notice.begin(), notice.end(), '\r'), 3);
  EXPECT_NE(notice.find("SIL Open Font License"), std::string_view::npos);
}

TEST_F(Assets, StatusAnswersTheNoteAndUpdateAsCompactJson) {
  // The status note is shared by the whole process, so it is cleared at the start and again after
  // use; the last check below also relies on it being empty.
  base::ui_status_set("");
  auto empty = get("/ui/status");
  EXPECT_EQ(empty.body, R"({"note":"","update":""})");
  EXPECT_EQ(empty.header("content-type"), "application/json");
  base::ui_status_set("SDE ready (build 3)");
  // The raw string needs the delimiter j because the note ends in a parenthesis followed by a
  // quote, which would close a plain R"( literal too early.
  EXPECT_EQ(get("/ui/status").body, R"j({"note":"SDE ready (build 3)","update":""})j");
  base::ui_status_set("");

  // The update text comes from a callback given to the router, not from the shared note, so a
  // second router is needed to show it.
  Router with_update = build_router({.pool = pool, .shell = {.update_note = [] { return "Update 1.4.0 available"; }}});
  HttpRequest request = HttpRequest::from_target("GET", "/ui/status");
  request.headers.emplace_back("host", "127.0.0.1:8770");
  request.headers.emplace_back("cookie", "brelvix_token=" + session_token());
  EXPECT_EQ(with_update.handle(std::move(request)).body, R"({"note":"","update":"Update 1.4.0 available"})");
}

}  // namespace
}  // namespace brelvix::app
