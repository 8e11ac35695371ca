// Exact-path routing: each route is a method and a pattern whose `{name}` segments match one
// path segment and hand its decoded text to the handler. GET routes answer HEAD too; a path
// without a route is 404 and a known path with another method 405 with `allow`. The guard
// wraps every route and the fallback.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/server/http.hpp"
#include "app/server/request_guard.hpp"

namespace brelvix::app {

// What a handler reads from the body; the router refuses a wrong content type or an
// oversized body before the handler runs.
enum class BodyKind { None, Form, Json };

// Where a route's answer is made: on a handler thread, or, for a lookup in memory (the health
// probe, the built-in files), at once on the transport's own thread, so that it never waits
// for a handler behind others that wait on an outside service.
enum class RouteWork { Handler, InMemory };

inline constexpr size_t MAX_BODY_BYTES = 2 * 1024 * 1024;
inline constexpr std::string_view BODY_TOO_LARGE = "Failed to buffer the request body: length limit exceeded";

class Router {
 public:
  void add(std::string_view method, std::string_view pattern, RouteHandler handler, BodyKind body = BodyKind::None,
           RouteWork work = RouteWork::Handler);

  // The guard, then the route.
  HttpResponse handle(HttpRequest request) const;

  // What `handle` answers when that needs no handler thread: the guard's own answers, an
  // in-memory route's and the 404 or 405 of a path without a route; none otherwise.
  std::optional<HttpResponse> answer_at_once(HttpRequest& request) const;

  // The route alone, without the guard.
  HttpResponse dispatch(HttpRequest& request) const;

  struct Route {
    std::string method;
    std::string pattern;
    std::vector<std::string> segments;
    RouteHandler handler;
    BodyKind body;
    RouteWork work;
  };
  const std::vector<Route>& routes() const { return routes_; }

 private:
  // The route that answers the method on the path (a GET route answers HEAD), or none.
  const Route* route_for(const std::vector<std::string>& path, std::string_view method) const;
  // The route's answer to the request on the split path; 404 or 405 without a route.
  HttpResponse run(const Route* route, const std::vector<std::string>& path, HttpRequest& request) const;

  std::vector<Route> routes_;
};

}  // namespace brelvix::app
