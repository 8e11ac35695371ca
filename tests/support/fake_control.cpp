/*
 * Turns JSON descriptions into routes and answers of a FakeService and offers that, with the
 * request log, as handlers on the same fake. A posted route goes through add_fake_route, which
 * chooses between pages, a list of responses and a single answer; its error text travels back to
 * become a 400. The log handlers read the fake's records and turn them into JSON. The handlers
 * refer to the fake itself and run on its server threads.
 */
#include "support/fake_control.hpp"

#include <fmt/format.h>

#include "core/pilots/base64.hpp"

namespace brelvix::testing {
namespace {

using nlohmann::json;

// A member of another type counts as missing. For example, {"path": 5} gives the fallback "",
// which add_fake_route then rejects.
std::string text_member(const json& object, const char* key, std::string fallback) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : fallback;
}

std::expected<QueryMatch, std::string> query_of(const json& route) {
  QueryMatch query;
  auto found = route.find("query");
  if (found == route.end()) return query;
  if (!found->is_object()) return std::unexpected("\"query\" is no object");
  for (const auto& [name, value] : found->items()) {
    // Values that are not texts are compared by their JSON text, so 34 and "34" both ask for the
    // parameter value 34.
    query.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
  }
  return query;
}

std::vector<ReceivedRequest> logged(const FakeService& fake) {
  std::vector<ReceivedRequest> seen;
  // requests() returns a copy, so moving its elements out leaves the fake's own log whole.
  for (ReceivedRequest& request : fake.requests()) {
    if (!request.path.starts_with(FAKE_CONTROL_PREFIX)) seen.push_back(std::move(request));
  }
  return seen;
}

FakeResponse control_answer(const std::expected<void, std::string>& done) {
  if (done) return json_answer(R"({"ok":true})");
  return json_answer(json{{"ok", false}, {"error", done.error()}}.dump(), 400);
}

}  // namespace

FakeResponse fake_answer_from_json(const json& answer) {
  FakeResponse response;
  // A member of the wrong type is passed over without an error, here and below, and the response
  // keeps its default.
  if (auto status = answer.find("status"); status != answer.end() && status->is_number_integer()) {
    response.status = status->get<int>();
  }
  if (auto headers = answer.find("headers"); headers != answer.end() && headers->is_object()) {
    for (const auto& [name, value] : headers->items()) {
      response.headers.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
    }
  }
  // The body forms are tried in the order json, body_base64, body. A "json" member that is null
  // still counts and sends the text null.
  if (auto body = answer.find("json"); body != answer.end()) {
    response.body = body->dump();
    response.content_type = "application/json";
  } else if (auto bytes = core::base64_decode(text_member(answer, "body_base64", "")); bytes && !bytes->empty()) {
    response.body = std::move(*bytes);
    response.content_type = "application/octet-stream";
  } else {
    // Base64 that fails to decode, or decodes to nothing, also ends up here.
    response.body = text_member(answer, "body", "");
    response.content_type = "text/plain";
  }
  // Read last, so an explicit type overrides the one that came with the body's form.
  response.content_type = text_member(answer, "content_type", response.content_type);
  if (auto delay = answer.find("delay_ms"); delay != answer.end() && delay->is_number_integer()) {
    response.delay = std::chrono::milliseconds(delay->get<int64_t>());
  }
  if (auto gzip = answer.find("gzip"); gzip != answer.end() && gzip->is_boolean()) response.gzip = gzip->get<bool>();
  return response;
}

std::expected<void, std::string> add_fake_route(FakeService& fake, const json& route) {
  if (!route.is_object()) return std::unexpected("a route is a JSON object");
  std::string method = text_member(route, "method", "GET");
  std::string path = text_member(route, "path", "");
  if (!path.starts_with("/")) return std::unexpected("a route needs a \"path\" starting with /");
  auto query = query_of(route);
  if (!query) return std::unexpected(query.error());
  // "pages" is looked at first and wins over "responses" when a route has both. Members such as
  // "status" or "headers" have no effect on a paged route.
  if (auto pages = route.find("pages"); pages != route.end()) {
    if (!pages->is_array()) return std::unexpected("\"pages\" is no array");
    std::vector<std::string> bodies;
    for (const json& page : *pages) bodies.push_back(page.dump());
    fake.on_pages(method, path, std::move(bodies), std::move(*query));
    return {};
  }
  std::vector<FakeResponse> responses;
  if (auto list = route.find("responses"); list != route.end()) {
    // An empty list is refused because the fake treats a route without responses or handler as
    // unrouted.
    if (!list->is_array() || list->empty()) return std::unexpected("\"responses\" is no array of answers");
    for (const json& answer : *list) responses.push_back(fake_answer_from_json(answer));
  } else {
    // The route object itself is read as the answer, so "status" or "json" may stand beside
    // "method" and "path".
    responses.push_back(fake_answer_from_json(route));
  }
  fake.on_query(method, path, std::move(*query), std::move(responses));
  return {};
}

namespace {

json log_of(const std::vector<ReceivedRequest>& requests) {
  json log = json::array();
  for (const ReceivedRequest& request : requests) {
    json params = json::object();
    for (const auto& [name, value] : request.params) {
      // A repeated parameter keeps its first value: for a=1&a=2 this gives "1", while "query"
      // still shows both. Repeated headers of the same spelling keep the last one.
      if (!params.contains(name)) params[name] = value;
    }
    json headers = json::object();
    for (const auto& [name, value] : request.headers) headers[name] = value;
    log.push_back({{"method", request.method},
                   {"path", request.path},
                   {"query", request.query},
                   {"params", params},
                   {"headers", headers},
                   {"body", request.body}});
  }
  return log;
}

}  // namespace

json fake_request_log(const FakeService& fake) { return log_of(logged(fake)); }

void serve_fake_control(FakeService& fake, std::function<void()> on_stop) {
  std::string prefix = FAKE_CONTROL_PREFIX;
  fake.on_request("POST", prefix + "routes", [&fake](const ReceivedRequest& request) {
    // With exceptions turned off, bad JSON yields a discarded value, which the next line can
    // answer with a 400.
    json routes = json::parse(request.body, nullptr, false);
    if (routes.is_discarded()) return control_answer(std::unexpected("the body is no JSON"));
    if (!routes.is_array()) routes = json::array({routes});
    for (const json& route : routes) {
      // Routes are added one at a time, so those ahead of a rejected one stay set.
      if (auto added = add_fake_route(fake, route); !added) {
        return control_answer(std::unexpected(fmt::format("{}: {}", added.error(), route.dump())));
      }
    }
    return control_answer({});
  });
  fake.on_request("GET", prefix + "requests", [&fake](const ReceivedRequest&) {
    // Logged requests may hold bytes that are not UTF-8. The replace handler substitutes them,
    // where a strict dump would throw.
    return json_answer(fake_request_log(fake).dump(-1, ' ', false, json::error_handler_t::replace));
  });
  fake.on_request("GET", prefix + "unrouted", [&fake](const ReceivedRequest&) {
    return json_answer(log_of(fake.unrouted()).dump(-1, ' ', false, json::error_handler_t::replace));
  });
  fake.on_request("POST", prefix + "clear", [&fake](const ReceivedRequest&) {
    // This request is logged before its handler runs, so it is cleared too. It is still in flight,
    // however, so the peak restarts at one or more.
    fake.clear_requests();
    return control_answer({});
  });
  fake.on_request("POST", prefix + "stop", [on_stop = std::move(on_stop)](const ReceivedRequest&) {
    // Runs on a server thread before the answer goes out. The callback must not destroy the fake,
    // whose destructor waits for the server to finish and so for this very handler.
    on_stop();
    return control_answer({});
  });
}

}  // namespace brelvix::testing
