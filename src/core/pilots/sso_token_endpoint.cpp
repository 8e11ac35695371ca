/*
 * Builds SSO addresses by plain joining, so the path brings its own leading slash, and posts token
 * forms that the caller has already encoded. Only a failed exchange becomes an error; a 400 comes
 * back as a response, which sso_post_refresh then judges by its status.
 */
#include "core/pilots/sso_token_endpoint.hpp"

#include <fmt/format.h>

#include "core/build_settings.hpp"
#include "core/config.hpp"

namespace brelvix::core {
std::string sso_url(std::string_view path) { return service_base_url(Service::Sso) + std::string(path); }

std::expected<http::Response, std::string> post_sso_token_form(std::string body) {
  http::Request request;
  request.method = "POST";
  request.url = sso_url("/v2/oauth/token");
  request.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
  request.body = std::move(body);
  // The contact is read from the configuration for each request, not kept from an earlier one.
  request.user_agent = fmt::format("brelvix/{} ({})", PROGRAM_VERSION, config_read()->contact);
  request.timeouts.overall = std::chrono::seconds(20);
  request.follow_redirects = false;
  // An authorisation code and a refresh token are each good for one exchange.
  request.own_connection = true;
  auto response = http::send(request);
  if (!response) return std::unexpected(response.error().message);
  return *response;
}

}  // namespace brelvix::core
