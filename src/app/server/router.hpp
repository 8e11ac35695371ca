// Exact-path routing: each route is a method and a pattern whose `{name}` segments match one
// path segment and hand its decoded text to the handler. GET routes answer HEAD too; a path
// without a route is 404 and a known path with another method 405 with `allow`. The guard
// wraps every route and the fallback.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/server/http.hpp"
#include "app/server/request_guard.hpp"

namespace brelvix::app {

// What a handler reads from the body; the router refuses a wrong content type or an
// oversized body before the handler runs.
enum class BodyKind { None, Form, Json };

inline constexpr size_t MAX_BODY_BYTES = 2 * 1024 * 1024;
inline constexpr std::string_view BODY_TOO_LARGE = "Failed to buffer the request body: length limit exceeded";

class Router {
 public:
  void add(std::string_view method, std::string_view pattern, RouteHandler handler, BodyKind body = BodyKind::None);

  // The guard, then the route.
  HttpResponse handle(HttpRequest request) const;

  // The route alone, without the guard.
  HttpResponse dispatch(HttpRequest& request) const;

  struct Route {
    std::string method;
    std::string pattern;
    std::vector<std::string> segments;
    RouteHandler handler;
    BodyKind body;
  };
  const std::vector<Route>& routes() const { return routes_; }

 private:
  std::vector<Route> routes_;
};

}  // namespace brelvix::app
