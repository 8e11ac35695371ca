// The one gate in front of every route and the router's fallback: a request must come from
// the dashboard's own origin and carry the session token (the health probe alone is exempt);
// a token in the address becomes a cookie; every answer leaves with the security headers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/server/http.hpp"

namespace brelvix::app {

enum class TokenCheck { Accepted, InQuery, Missing };

using RouteHandler = std::function<HttpResponse(HttpRequest&)>;

HttpResponse request_guard(HttpRequest& request, const RouteHandler& next);

// The guard's own answer when it doesn't pass the request on (a refusal, or the redirect that
// turns a token in the address into a cookie), without the security headers; none when it does.
std::optional<HttpResponse> guard_answer(const HttpRequest& request);

bool origin_allowed(std::string_view method, std::optional<std::string_view> host,
                    std::optional<std::string_view> origin, std::optional<std::string_view> referer,
                    std::optional<std::string_view> sec_fetch_site, uint16_t port);

bool is_local_host(uint16_t port, std::string_view text);

TokenCheck check_session_token(const HttpRequest& request, std::string_view token);

// The path and query with every `k` parameter removed; "/" for a path that would lead a browser
// off this server (one that doesn't start with exactly one slash once decoded, a backslash
// counting as a slash), so the token's redirect never carries the new cookie's page elsewhere.
std::string strip_token_param(const HttpRequest& request);

void apply_security_headers(HttpResponse& response);

// The content security policy the pages are served with; images may come from the configured
// image base.
std::string content_security_policy();

}  // namespace brelvix::app
