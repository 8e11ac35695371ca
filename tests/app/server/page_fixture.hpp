// A router with fixture pilots and sources, asked in-process with the session cookie.
#pragma once

#include <string_view>

#include "app/server/route_table.hpp"
#include "app/server/session.hpp"
#include "support/scoped_env.hpp"

namespace brelvix::app {

// Two accounts, one of them needing escaping, and a pilot without an account.
inline std::vector<PilotSummary> fixture_pilots() {
  return {
      {90000001, "Ava Kestrel", "Main & Co", "trader", true},
      {90000002, "Bo <Tank>", "Main & Co", "", false},
      {90000003, "Cy Rook", "alt acct", "missions", false},
      {90000004, "Dee Free", "", "", false},
  };
}

// A form post from the dashboard's own page, with the session cookie.
inline HttpResponse signed_in_form_post(const Router& router, std::string_view target, std::string body) {
  HttpRequest request = HttpRequest::from_target("POST", target);
  request.headers.emplace_back("host", "127.0.0.1:8770");
  request.headers.emplace_back("origin", "http://127.0.0.1:8770");
  request.headers.emplace_back("cookie", "brelvix_token=" + session_token());
  request.headers.emplace_back("content-type", "application/x-www-form-urlencoded");
  request.body = std::move(body);
  return router.handle(std::move(request));
}

struct PageFixture {
  testing::ScopedEnv port{"BRELVIX_PORT", "8770"};
  WorkerPool pool{2};
  std::vector<PilotSummary> pilots;
  std::optional<std::string> support_name;
  ScreenFunction screens;

  Router router() {
    ShellSources shell{
        .pilots = [this]() -> PilotList { return pilots; },
        .update_note = [] { return std::string(); },
        .support_name = [this] { return support_name; },
    };
    return build_router({.pool = pool, .shell = shell, .render_screen = screens});
  }

  HttpResponse get(std::string_view target) {
    HttpRequest request = HttpRequest::from_target("GET", target);
    request.headers.emplace_back("host", "127.0.0.1:8770");
    request.headers.emplace_back("cookie", "brelvix_token=" + session_token());
    return router().handle(std::move(request));
  }
};

}  // namespace brelvix::app
