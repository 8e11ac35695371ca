// A loopback HTTP server for tests of code that calls outside services (static data, ESI,
// SSO, zKillboard, ...). A test declares routes with scripted answers, points the code at
// `base_url()` through the service's environment override, and reads back what arrived.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace brelvix::testing {

struct FakeResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers{};
  std::string body{};
  // Streamed in place of `body` when set: a download.
  std::filesystem::path body_file{};
  std::string content_type = "application/octet-stream";
  // Waited before the head is sent; cut short when the server stops.
  std::chrono::milliseconds delay{0};
  // The Content-Length to claim; when it is more than the body, the connection closes after
  // the body, as a transfer that ended early.
  std::optional<size_t> announced_length{};
  // Sends the body chunked, without a Content-Length.
  bool chunked = false;
  // Sends the body chunked and drops the connection after this many bytes of it (0: right
  // after the head), as a transfer that broke.
  std::optional<size_t> break_after{};
};

struct ReceivedRequest {
  std::string method;
  std::string path;
  std::string query;  // the raw text after "?"
  std::multimap<std::string, std::string> params;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name, compared without ASCII case.
  std::optional<std::string> header(const std::string& name) const;
};

class FakeService {
 public:
  // Listens on a free 127.0.0.1 port before returning.
  FakeService();
  ~FakeService();
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  // "http://127.0.0.1:PORT", without a trailing "/".
  std::string base_url() const;

  // Answers METHOD PATH (exact, without the query) with `response` every time, replacing an
  // earlier route. Requests without a route get 404.
  void on(const std::string& method, const std::string& path, FakeResponse response);
  // Answers with each response in turn, the last one again once the list is used up.
  void on(const std::string& method, const std::string& path, std::vector<FakeResponse> responses);

  std::vector<ReceivedRequest> requests() const;
  size_t count(const std::string& method, const std::string& path) const;
  void clear_requests();

 private:
  struct Route {
    std::vector<FakeResponse> responses;
    size_t next = 0;
  };
  FakeResponse answer_for(const std::string& method, const std::string& path);
  void wait_or_stop(std::chrono::milliseconds delay);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopping_changed_;
  bool stopping_ = false;
  std::map<std::pair<std::string, std::string>, Route> routes_;
  std::vector<ReceivedRequest> requests_;
};

}  // namespace brelvix::testing
