// The SSO token endpoint as both grants reach it: a form POST with the contact in the
// User-Agent, a 20-second limit and no redirects (one could carry a code or a token to
// another host). Also the two form encodings the sign-in and the refresh use.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/http/http_client.hpp"

namespace brelvix::core {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

// Keeps A-Z, a-z, 0-9 and "-", ".", "_", "~"; every other byte is %XX (a blank is %20).
std::string strict_form_encode(const FormPairs& pairs);

// The WHATWG form serialisation: keeps A-Z, a-z, 0-9 and "*", "-", ".", "_"; a blank is
// "+"; every other byte is %XX.
std::string whatwg_form_encode(const FormPairs& pairs);

// The SSO base address with the endpoint's path.
std::string sso_url(std::string_view path);

// Posts the form body; any status is an answer. The error is the client's message.
std::expected<http::Response, std::string> post_sso_token_form(std::string body);

}  // namespace brelvix::core
