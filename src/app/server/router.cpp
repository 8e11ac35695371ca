/*
 * Finds the route for a method and path and runs it behind the guard. Patterns are split into
 * segments when added and compared with the request's segments in the order of registration. There
 * are two ways in: handle does the whole job, while answer_at_once deals only with what needs no
 * handler work and leaves the rest to its caller. Both end in run, which fills the path
 * parameters, checks the body and calls the handler.
 */
#include "app/server/router.hpp"

#include <stdexcept>

#include "base/url.hpp"

namespace brelvix::app {
namespace {

// "/" gives one empty segment and "/flips/" gives "flips" and "", so a trailing slash makes a
// different path that "/flips" doesn't match.
std::vector<std::string> split_path(std::string_view path) {
  std::vector<std::string> segments;
  if (path.starts_with('/')) path.remove_prefix(1);
  size_t start = 0;
  for (;;) {
    size_t end = path.find('/', start);
    segments.emplace_back(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return segments;
    start = end + 1;
  }
}

// Needs at least one character between the braces; "{}" is an ordinary segment.
bool is_param(std::string_view segment) {
  return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

bool pattern_matches(const std::vector<std::string>& pattern, const std::vector<std::string>& path) {
  if (pattern.size() != path.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A parameter takes any segment but an empty one. Fixed segments are compared with the path as
    // sent, before decoding.
    if (is_param(pattern[i]) ? path[i].empty() : pattern[i] != path[i]) return false;
  }
  return true;
}

bool content_type_is(const HttpRequest& request, std::string_view mime) {
  auto type = request.header("content-type");
  if (!type) return false;
  // Cuts off parameters such as a charset before the exact comparison.
  std::string_view value = type->substr(0, type->find(';'));
  while (value.ends_with(' ')) value.remove_suffix(1);
  return value == mime;
}

// The library-style rejection of a body the handler could not read.
std::optional<HttpResponse> reject_body(const HttpRequest& request, BodyKind body) {
  // Routes that take no body skip the size limit here as well as the type check.
  if (body == BodyKind::None) return std::nullopt;
  if (body == BodyKind::Form && !content_type_is(request, "application/x-www-form-urlencoded")) {
    return HttpResponse::text(415, "Form requests must have `Content-Type: application/x-www-form-urlencoded`");
  }
  if (body == BodyKind::Json && !content_type_is(request, "application/json")) {
    return HttpResponse::text(415, "Expected request with `Content-Type: application/json`");
  }
  if (request.body.size() > MAX_BODY_BYTES) {
    return HttpResponse::text(413, std::string(BODY_TOO_LARGE));
  }
  return std::nullopt;
}

}  // namespace

void Router::add(std::string_view method, std::string_view pattern, RouteHandler handler, BodyKind body,
                 RouteWork work) {
  for (const Route& route : routes_) {
    if (route.method == method && route.pattern == pattern) {
      throw std::logic_error("route registered twice: " + std::string(pattern));
    }
  }
  routes_.push_back({std::string(method), std::string(pattern), split_path(pattern), std::move(handler), body, work});
}

// The first match in order of registration wins, so a fixed path has to be added before a
// parameter pattern that would also take it. A HEAD request is content with a GET route.
const Router::Route* Router::route_for(const std::vector<std::string>& path, std::string_view method) const {
  bool head = method == "HEAD";
  for (const Route& route : routes_) {
    if (pattern_matches(route.segments, path) && (route.method == method || (head && route.method == "GET"))) {
      return &route;
    }
  }
  return nullptr;
}

HttpResponse Router::dispatch(HttpRequest& request) const {
  std::vector<std::string> path = split_path(request.path);
  return run(route_for(path, request.method), path, request);
}

HttpResponse Router::run(const Route* route, const std::vector<std::string>& path, HttpRequest& request) const {
  if (!route) {
    // Gathers the methods of all routes that fit the path, to tell 405 from 404. A path with GET
    // and POST routes, added in that order, answers "GET,HEAD,POST".
    std::string allow;
    for (const Route& other : routes_) {
      if (!pattern_matches(other.segments, path)) continue;
      if (!allow.empty()) allow += ',';
      allow += other.method;
      if (other.method == "GET") allow += ",HEAD";
    }
    if (allow.empty()) return HttpResponse::empty(404);
    HttpResponse response = HttpResponse::empty(405);
    response.set_header("allow", allow);
    return response;
  }
  // A chosen route has as many segments as the path, so one index serves both.
  for (size_t i = 0; i < path.size(); ++i) {
    if (!is_param(route->segments[i])) continue;
    // Decoding after the split keeps an encoded slash inside its segment: "a%2Fb" arrives as the
    // one value "a/b".
    auto decoded = base::percent_decode(path[i]);
    if (!decoded) return HttpResponse::text(400, "Invalid URL: a path segment doesn't decode");
    std::string_view name = route->segments[i];
    // Drops the braces: "{tab}" has five characters, and the three from position 1 are the name.
    request.params.insert_or_assign(std::string(name.substr(1, name.size() - 2)), std::move(*decoded));
  }
  if (auto rejected = reject_body(request, route->body)) return *rejected;
  HttpResponse response = route->handler(request);
  if (request.method == "HEAD") {
    // HEAD answers like GET without the body; the length stays that of the GET answer.
    response.set_header("content-length", std::to_string(response.content().size()));
    response.body.clear();
    response.static_body = {};
  }
  return response;
}

HttpResponse Router::handle(HttpRequest request) const {
  return request_guard(request, [this](HttpRequest& guarded) { return dispatch(guarded); });
}

// An empty result means the request passed the guard but its route is marked as handler work;
// nothing has run yet, and the caller still has to get it answered. Refusals, redirects, 404, 405
// and in-memory routes are answered here.
std::optional<HttpResponse> Router::answer_at_once(HttpRequest& request) const {
  std::optional<HttpResponse> response = guard_answer(request);
  if (!response) {
    std::vector<std::string> path = split_path(request.path);
    const Route* route = route_for(path, request.method);
    if (route && route->work == RouteWork::Handler) return std::nullopt;
    response = run(route, path, request);
  }
  // guard_answer and run leave these headers out, and this way in doesn't go through
  // request_guard, which would add them.
  apply_security_headers(*response);
  return response;
}

}  // namespace brelvix::app
