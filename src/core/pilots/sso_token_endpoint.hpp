// The SSO token endpoint as both grants reach it: a form POST with the contact in the
// User-Agent, a 20-second limit and no redirects (one could carry a code or a token to
// another host).
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "base/form_encoding.hpp"
#include "core/http/http_client.hpp"

namespace brelvix::core {

using FormPairs = base::QueryPairs;

// The SSO base address with the endpoint's path.
std::string sso_url(std::string_view path);

// Posts the form body; any status is an answer. The error is the client's message.
std::expected<http::Response, std::string> post_sso_token_form(std::string body);

}  // namespace brelvix::core
