#include "app/support/bounded_fetch.hpp"

namespace brelvix::app {

std::expected<std::string, FetchFailure> fetch_bounded(std::string_view url, const FetchOptions& options) {
  core::http::Request request;
  request.url = std::string(url);
  request.headers = options.headers;
  request.user_agent = options.user_agent;
  request.timeouts.connect = options.timeout;
  request.timeouts.overall = options.timeout;
  request.follow_redirects = false;
  // Byte-exact limits: compressed transfer could hide a larger body.
  request.accept_gzip = false;
  // One byte more than allowed shows that the body is too big.
  request.max_body_bytes = options.max_bytes + 1;
  auto response = core::http::send(request);
  if (!response) {
    // The client tells a body over its cap only by this text; a cut-off transfer is another failure.
    if (response.error().kind == core::http::HttpErrorKind::Body &&
        response.error().message.starts_with("the response is larger than")) {
      return std::unexpected(FetchFailure{true, response.error().message});
    }
    return std::unexpected(FetchFailure{false, response.error().message});
  }
  if (auto error = core::http::status_error(response->status, url)) {
    return std::unexpected(FetchFailure{false, error->message});
  }
  if (response->body.size() > options.max_bytes) return std::unexpected(FetchFailure{true, "the body is too big"});
  return std::move(response->body);
}

}  // namespace brelvix::app
