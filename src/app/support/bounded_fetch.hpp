// GET requests of the updater and the site check: no redirect is followed (its answer is the
// answer), and a body past the caller's limit is told apart from other failures.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "core/http/http_client.hpp"

namespace brelvix::app {

struct FetchFailure {
  bool too_big = false;
  std::string message;  // the HTTP client's text
};

struct FetchOptions {
  std::string user_agent;
  std::chrono::milliseconds timeout{120000};
  core::http::Headers headers{};
  uint64_t max_bytes = 0;
};

// The body of a GET, a failure for no answer, a status from 400 to 599 or a body beyond
// `max_bytes`.
std::expected<std::string, FetchFailure> fetch_bounded(std::string_view url, const FetchOptions& options);

}  // namespace brelvix::app
