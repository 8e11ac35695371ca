// A loopback HTTP server for tests of code that calls outside services (ESI, SSO, Fuzzwork,
// zKillboard, EVE-Scout, the wiki, the image server, static data). One fake can stand for all of
// them at once: point every service's environment override at `base_url()`, declare the answers,
// and read back what arrived.
//
//   FakeService fake;
//   fake.on("GET", "/status/", json_answer(R"({"players":1})"));              // every request
//   fake.on("GET", "/tick/", {json_answer("1"), json_answer("2")});          // in turn, then "2" again
//   fake.on_query("GET", "/markets/10000002/history/", {{"type_id", "34"}}, json_answer("[...]"));
//   fake.on_query("GET", "/api.php", {{"action", "parse"}, {"page", "Gurista Outpost"}}, answer);
//   fake.on_pages("GET", "/markets/10000002/orders/", {"[...]", "[...]"});   // `page`, with X-Pages
//   fake.on_request("POST", "/v2/oauth/token", [](const ReceivedRequest& r) { ... });
//
// A request is answered by the route of its method and exact path whose query pairs are all in
// the request, the one naming the most pairs winning (a route without pairs is the fallback);
// with no such route it gets 404. Setting a route again for the same method, path and pairs
// replaces it. An answer carrying an `ETag` header is sent as 304 without a body to a request
// whose `If-None-Match` names that tag. `Retry-After`, the ESI error-limit headers and any other
// header are just `headers` of the answer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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
  // Sends this many bytes of the body under its whole Content-Length, then nothing more until
  // the server stops, as a slow host in the middle of a download.
  std::optional<size_t> stall_after{};
  // Sends `body` gzip-compressed with `Content-Encoding: gzip` to a request whose
  // Accept-Encoding names gzip, and plain to any other.
  bool gzip = false;
};

// A JSON answer with the status.
FakeResponse json_answer(std::string body, int status = 200);

struct ReceivedRequest {
  std::string method;
  std::string path;
  std::string query;  // the raw text after "?"
  // The query's pairs, decoded (for a form post, the form's pairs too).
  std::multimap<std::string, std::string> params;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name, compared without ASCII case.
  std::optional<std::string> header(const std::string& name) const;
  // The first value of the query or form pair of that name.
  std::optional<std::string> param(const std::string& name) const;
};

// Query pairs a route asks for, such as {{"type_id", "34"}, {"page", "2"}}.
using QueryMatch = std::vector<std::pair<std::string, std::string>>;
// Works out the answer from the request; runs on the server's threads.
using FakeHandler = std::function<FakeResponse(const ReceivedRequest&)>;

class FakeService {
 public:
  // Listens on a free 127.0.0.1 port before returning.
  FakeService();
  ~FakeService();
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  // "http://127.0.0.1:PORT", without a trailing "/".
  std::string base_url() const;

  // Answers METHOD PATH (exact, without the query) with `response` every time.
  void on(const std::string& method, const std::string& path, FakeResponse response);
  // Answers with each response in turn, the last one again once the list is used up.
  void on(const std::string& method, const std::string& path, std::vector<FakeResponse> responses);
  // The same, only for requests whose query holds every pair of `query`.
  void on_query(const std::string& method, const std::string& path, QueryMatch query, FakeResponse response);
  void on_query(const std::string& method, const std::string& path, QueryMatch query,
                std::vector<FakeResponse> responses);
  // Answers with what the handler makes of each request.
  void on_request(const std::string& method, const std::string& path, FakeHandler handler);
  // ESI's paging: page N (the `page` pair; no pair is page 1) answers pages[N-1] as JSON with
  // `X-Pages` set to the number of pages; a page past the end gets 404. `query` narrows the
  // pages to requests with those pairs as well, such as one `type_id`.
  void on_pages(const std::string& method, const std::string& path, std::vector<std::string> pages,
                QueryMatch query = {});

  // Every request since the start or the last clear, in the order they arrived.
  std::vector<ReceivedRequest> requests() const;
  std::vector<ReceivedRequest> requests(const std::string& method, const std::string& path) const;
  size_t count(const std::string& method, const std::string& path) const;
  // The requests of any method whose path starts with `prefix`, such as one pilot's.
  size_t count_under(std::string_view prefix) const;
  // Forgets the requests and the peak of requests in flight.
  void clear_requests();
  // The requests no route answered (they got 404 "no route"), in the order they came.
  std::vector<ReceivedRequest> unrouted() const;

  // Requests that arrived and have not been answered yet, and the most there were at one time.
  size_t in_flight() const;
  size_t peak_in_flight() const;
  // From hold_answers() to release_answers(), every request waits unanswered (counted in
  // flight), so a test can see how many a caller keeps open at once.
  void hold_answers();
  void release_answers();
  // True once `count` requests are in flight at the same time, false after the timeout.
  bool wait_for_in_flight(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  struct Route {
    std::string method;
    std::string path;
    QueryMatch query;
    std::vector<FakeResponse> responses;  // served in turn when there is no handler
    FakeHandler handler;
    size_t next = 0;
  };
  void add_route(Route route);
  FakeResponse answer_for(const ReceivedRequest& seen);
  void wait_until_answered(std::chrono::milliseconds delay);
  void wait_until_stopping();

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  bool holding_ = false;
  std::vector<Route> routes_;
  std::vector<ReceivedRequest> requests_;
  std::vector<ReceivedRequest> unrouted_;
  size_t in_flight_ = 0;
  size_t peak_in_flight_ = 0;
};

}  // namespace brelvix::testing
