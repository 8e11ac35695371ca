// Routes and the request log of a FakeService over its own HTTP, for tests in other languages
// (the browser tests) that drive a fake run by a program of ours. Paths under /__fake/ are the
// fake's own and are left out of the log it reports.
//
//   POST /__fake/routes    a JSON route, or an array of them (see add_fake_route)
//   GET  /__fake/requests  the log as a JSON array of {method, path, query, params, headers, body}
//   GET  /__fake/unrouted  the requests no route answered, in the same form
//   POST /__fake/clear     forgets the log
//   POST /__fake/stop      calls `on_stop`
#pragma once

#include <expected>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/fake_service.hpp"

namespace brelvix::testing {

inline constexpr const char* FAKE_CONTROL_PREFIX = "/__fake/";

// One answer: {"status": 200, "headers": {"Name": "value"}, "json": <any JSON, sent as its text>
// or "body": "text" or "body_base64": "<bytes in standard base64>", "content_type": "...",
// "delay_ms": 0, "gzip": false}; every member may be left out (200, an empty body).
FakeResponse fake_answer_from_json(const nlohmann::json& answer);

// Sets one route on the fake: {"method": "GET", "path": "/…", "query": {"type_id": "34"}, and
// one of "responses": [answers, served in turn], "pages": [JSON values, one per page], or the
// members of one answer}. The error names what is wrong.
std::expected<void, std::string> add_fake_route(FakeService& fake, const nlohmann::json& route);

// The log without the control requests.
nlohmann::json fake_request_log(const FakeService& fake);

void serve_fake_control(FakeService& fake, std::function<void()> on_stop);

}  // namespace brelvix::testing
