// A form post from the dashboard's own page, with the session cookie, for the features' route
// tests that ask their router in-process (port 8770).
#pragma once

#include <string>
#include <string_view>

#include "app/server/http.hpp"
#include "app/server/session.hpp"

namespace brelvix::app {

inline HttpRequest signed_in_form_post(std::string_view target, std::string body,
                                       std::string_view content_type = "application/x-www-form-urlencoded") {
  HttpRequest request = HttpRequest::from_target("POST", target);
  request.headers.emplace_back("host", "127.0.0.1:8770");
  request.headers.emplace_back("origin", "http://127.0.0.1:8770");
  request.headers.emplace_back("cookie", "brelvix_token=" + session_token());
  request.headers.emplace_back("content-type", std::string(content_type));
  request.body = std::move(body);
  return request;
}

}  // namespace brelvix::app
