// The one HTTP client of the system: a small blocking client over libcurl that every outside
// service goes through (static data, ESI, SSO, zKillboard, ...). The caller gives the timeouts,
// the User-Agent and whether redirects may be followed; errors are values with a short text.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::core::http {

struct Header {
  std::string name;
  std::string value;
};
using Headers = std::vector<Header>;

// Zero means no limit.
struct Timeouts {
  std::chrono::milliseconds connect{30000};
  std::chrono::milliseconds overall{0};
  // The longest time without a byte arriving, the wait for the response head included.
  std::chrono::seconds read_inactivity{0};
};

struct Request {
  std::string method = "GET";
  std::string url;
  Headers headers;
  std::string body;
  std::string user_agent;
  Timeouts timeouts;
  // A followed redirect could carry a token to another host, so it is the caller's choice.
  bool follow_redirects = false;
  // Asks for gzip; a byte-exact download (a length check) turns it off.
  bool accept_gzip = true;
  // A body held in memory beyond this fails (downloads to a file have their own cap).
  uint64_t max_body_bytes = uint64_t{256} << 20;
  // libcurl sends a request again when a kept connection turns out closed under it, and the server
  // may have acted on the first copy: a request that must never arrive twice (a token refresh, which
  // spends its refresh token) opens a connection of its own.
  bool own_connection = false;
  // The certificates to verify the server against in place of the system's bundle (a
  // loopback server's own); empty keeps the system's.
  std::filesystem::path ca_file;
};

struct Response {
  long status = 0;
  Headers headers;
  std::string body;

  // The first header of that name, compared without ASCII case.
  std::optional<std::string_view> header(std::string_view name) const;
};

enum class HttpErrorKind {
  Transport,  // no response: connect, TLS, timeout, a connection closed before the head
  Status,     // a response with a status from 400 to 599 (downloads only)
  Body,       // the body broke off part-way or could not be stored
  File,       // the download's file could not be created, flushed or synced
};

struct HttpError {
  HttpErrorKind kind = HttpErrorKind::Transport;
  std::string message;
  long status = 0;
};

// Sends the request and returns the response whatever its status. Requests from one thread
// share that thread's connections: a second request to a host reuses the first one's
// connection when the server kept it open.
std::expected<Response, HttpError> send(const Request& request);

// The error a caller reports for a response of status 400 to 599, none for other statuses.
std::optional<HttpError> status_error(long status, std::string_view url);

struct DownloadProgress {
  uint64_t written = 0;
  std::optional<uint64_t> content_length;
};
using ProgressCallback = std::function<void(const DownloadProgress&)>;

struct DownloadResult {
  long status = 0;
  Headers headers;
  uint64_t written = 0;
  // As the response announced it; a body that ended before it is no error here, the caller
  // compares the two.
  std::optional<uint64_t> content_length;
};

// Streams a successful response's body into a new file at `path`, created exclusively
// (O_EXCL, no link followed, mode 0600) once the status is known to be below 400; the caller
// removes a stale file first. The file is flushed and synced before this returns. A body
// beyond `max_bytes` fails. `progress` is called after each stored chunk.
std::expected<DownloadResult, HttpError> download_to_file(const Request& request, const std::filesystem::path& path,
                                                          uint64_t max_bytes, const ProgressCallback& progress);

}  // namespace brelvix::core::http
