/*
 * Runs an HTTP server on a local port and answers from a table of routes that tests fill. Each
 * request is recorded and counted, matched to a route, revalidated or compressed, held back if
 * asked, and then written out, possibly cut short or stalled. One mutex guards the routes, the
 * logs, the counters and the holding and stopping flags, and one condition variable announces
 * their changes. The various ways to set a route all end in add_route.
 */
#include "support/fake_service.hpp"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "base/text.hpp"

namespace brelvix::testing {
namespace {

ReceivedRequest record_of(const httplib::Request& req) {
  ReceivedRequest seen;
  seen.method = req.method;
  seen.path = req.path;
  // Cut from the raw target, so the query keeps its encoding as sent, while `params` holds the
  // parsed values.
  if (size_t mark = req.target.find('?'); mark != std::string::npos) seen.query = req.target.substr(mark + 1);
  seen.params.insert(req.params.begin(), req.params.end());
  for (const auto& [name, value] : req.headers) seen.headers.emplace_back(name, value);
  seen.body = req.body;
  return seen;
}

// Serves `size` bytes of `bytes` (or of the file) from `offset`; false ends the connection.
httplib::ContentProvider provider_for(const FakeResponse& response, size_t limit) {
  if (!response.body_file.empty()) {
    // The provider is called after this function has returned, and std::function needs a copyable
    // callable. A shared pointer gives it both.
    auto file = std::make_shared<std::ifstream>(response.body_file, std::ios::binary);
    return [file, limit](size_t offset, size_t length, httplib::DataSink& sink) {
      char buffer[65536];
      file->seekg(static_cast<std::streamoff>(offset));
      // Sends at most one buffer and stops at the limit. With a limit of 100000 and an offset of
      // 65536, 34464 bytes remain. Comparing before subtracting keeps the unsigned difference from
      // wrapping.
      size_t want = std::min({length, sizeof buffer, limit > offset ? limit - offset : size_t{0}});
      file->read(buffer, static_cast<std::streamsize>(want));
      size_t got = static_cast<size_t>(file->gcount());
      if (got == 0) return false;
      return sink.write(buffer, got);
    };
  }
  auto bytes = std::make_shared<std::string>(response.body.substr(0, limit));
  return [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
    if (offset >= bytes->size()) return false;
    size_t want = std::min({length, bytes->size() - offset, size_t{65536}});
    return sink.write(bytes->data() + offset, want);
  };
}

size_t body_size(const FakeResponse& response) {
  if (response.body_file.empty()) return response.body.size();
  return static_cast<size_t>(std::filesystem::file_size(response.body_file));
}

std::optional<std::string> header_in(const std::vector<std::pair<std::string, std::string>>& headers,
                                     std::string_view name) {
  // The first header of that name wins when several match.
  for (const auto& [key, value] : headers) {
    if (base::equals_ignore_ascii_case(key, name)) return value;
  }
  return std::nullopt;
}

// True when the comma-separated list names `token`, compared without ASCII case.
bool lists_token(std::string_view list, std::string_view token) {
  size_t at = 0;
  while (at <= list.size()) {
    // Without a further comma, find gives npos, and min turns that into the end of the list. `at`
    // then moves past the end and the loop stops.
    size_t end = std::min(list.find(',', at), list.size());
    std::string_view item = base::trim_ascii(list.substr(at, end - at));
    // Drops parameters after a semicolon, so "br, gzip;q=0.5" names gzip.
    item = item.substr(0, item.find(';'));
    if (base::equals_ignore_ascii_case(base::trim_ascii(item), token)) return true;
    at = end + 1;
  }
  return false;
}

// The answer to a request that already holds the answer's ETag: 304, the headers, no body.
std::optional<FakeResponse> not_modified(const ReceivedRequest& seen, const FakeResponse& response) {
  auto tag = header_in(response.headers, "ETag");
  auto held = seen.header("If-None-Match");
  if (!tag || !held) return std::nullopt;
  // "*" stands for whatever tag the answer has. Otherwise one match in the list is enough: a
  // client holding "a", "b" gets a 304 when the answer's tag is "b".
  if (base::trim_ascii(*held) != "*" && !lists_token(*held, *tag)) return std::nullopt;
  return FakeResponse{.status = 304, .headers = response.headers, .content_type = response.content_type};
}

std::string gzipped(const std::string& bytes) {
  std::string out;
  httplib::detail::gzip_compressor compressor;
  // The whole body goes in as one piece; `true` marks it as the last, so the compressor also
  // writes the end of the stream.
  bool done = compressor.compress(bytes.data(), bytes.size(), true, [&](const char* data, size_t size) {
    out.append(data, size);
    return true;
  });
  if (!done) throw std::runtime_error("the fake service could not gzip a body");
  return out;
}

// The answer as it goes out to this request: revalidated, compressed when asked for.
FakeResponse as_sent(const ReceivedRequest& seen, FakeResponse response) {
  // Revalidation comes before compression, so a 304 gets neither a body nor a Content-Encoding
  // added here.
  if (auto unchanged = not_modified(seen, response)) return *unchanged;
  auto accepted = seen.header("Accept-Encoding");
  if (response.gzip && accepted && lists_token(*accepted, "gzip")) {
    response.body = gzipped(response.body);
    response.headers.emplace_back("Content-Encoding", "gzip");
  }
  return response;
}

// `stall` is called once the first `stall_after` bytes are out; the connection ends after it.
void fill(httplib::Response& res, const FakeResponse& response, const std::function<void()>& stall) {
  res.status = response.status;
  for (const auto& [name, value] : response.headers) res.set_header(name, value);
  // A 304 carries no body, so no content provider is set.
  if (response.status == 304) return;
  size_t size = body_size(response);
  if (response.chunked || response.break_after) {
    // Breaking after 10 bytes of a 1000-byte body makes the limit 10. A value beyond the body's
    // size sends all of it, and the connection still breaks.
    size_t limit = std::min(size, response.break_after.value_or(size));
    bool breaks = response.break_after.has_value();
    auto provider = provider_for(response, limit);
    res.set_chunked_content_provider(response.content_type,
                                     [provider, limit, breaks](size_t offset, httplib::DataSink& sink) {
                                       if (offset < limit) return provider(offset, 65536, sink);
                                       // Returning false without calling done() leaves out the
                                       // closing chunk, which is how the client can tell that the
                                       // body was cut off.
                                       if (breaks) return false;
                                       sink.done();
                                       return true;
                                     });
    return;
  }
  if (response.stall_after) {
    size_t limit = std::min(size, *response.stall_after);
    auto provider = provider_for(response, limit);
    // The full size is announced although only `limit` bytes follow, so the client goes on waiting
    // for the rest. The server thread is held in stall() until the service stops.
    res.set_content_provider(size, response.content_type,
                             [provider, limit, stall](size_t offset, size_t length, httplib::DataSink& sink) {
                               if (offset < limit) return provider(offset, length, sink);
                               stall();
                               return false;
                             });
    return;
  }
  // The announced length may differ from the real one. With 10 bytes announced as 20, the provider
  // runs out at offset 10 and returns false, which ends the connection early.
  res.set_content_provider(response.announced_length.value_or(size), response.content_type,
                           provider_for(response, size));
}

}  // namespace

FakeResponse json_answer(std::string body, int status) {
  return FakeResponse{.status = status, .body = std::move(body), .content_type = "application/json"};
}

std::optional<std::string> ReceivedRequest::header(const std::string& name) const { return header_in(headers, name); }

std::optional<std::string> ReceivedRequest::param(const std::string& name) const {
  auto found = params.find(name);
  if (found == params.end()) return std::nullopt;
  return found->second;
}

FakeService::FakeService() : server_(std::make_unique<httplib::Server>()) {
  // One catch-all handler per method, so that a request body has been read when it runs.
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    ReceivedRequest seen = record_of(req);
    {
      std::lock_guard lock(mutex_);
      // Logged and counted before an answer is looked for, so tests can see a request while it is
      // being held or delayed.
      requests_.push_back(seen);
      peak_in_flight_ = std::max(peak_in_flight_, ++in_flight_);
    }
    changed_.notify_all();
    FakeResponse response = as_sent(seen, answer_for(seen));
    wait_until_answered(response.delay);
    fill(res, response, [this] { wait_until_stopping(); });
    {
      std::lock_guard lock(mutex_);
      // httplib sends the body after this handler returns. The count therefore covers a request
      // until its answer is ready, not until its last byte is out.
      --in_flight_;
    }
    changed_.notify_all();
  };
  server_->Get(".*", handle);
  server_->Post(".*", handle);
  server_->Put(".*", handle);
  server_->Patch(".*", handle);
  server_->Delete(".*", handle);
  server_->Options(".*", handle);
  // One request per connection: a client keeps its connection open after a request, and a
  // kept-alive connection would hold up stopping the server for its keep-alive timeout.
  server_->set_keep_alive_max_count(1);
  // Binding before the thread starts means the port is known, and a failure can be thrown, while
  // there is no thread to join.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the fake service could not bind a port");
  // The constructor then waits until the server runs. Otherwise an early destructor could call
  // stop() before listening began and wait in join() for a server that goes on running.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeService::~FakeService() {
  {
    std::lock_guard lock(mutex_);
    // Set before stop() and join(), since handlers that are held, delayed or stalled wait for this
    // flag and the server cannot finish without them. Changing it under the mutex keeps a waiter
    // from missing the wake-up.
    stopping_ = true;
  }
  changed_.notify_all();
  server_->stop();
  thread_.join();
}

std::string FakeService::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FakeService::on(const std::string& method, const std::string& path, FakeResponse response) {
  on(method, path, std::vector<FakeResponse>{std::move(response)});
}

void FakeService::on(const std::string& method, const std::string& path, std::vector<FakeResponse> responses) {
  on_query(method, path, {}, std::move(responses));
}

void FakeService::on_query(const std::string& method, const std::string& path, QueryMatch query,
                           FakeResponse response) {
  on_query(method, path, std::move(query), std::vector<FakeResponse>{std::move(response)});
}

void FakeService::on_query(const std::string& method, const std::string& path, QueryMatch query,
                           std::vector<FakeResponse> responses) {
  add_route(Route{.method = method, .path = path, .query = std::move(query), .responses = std::move(responses)});
}

void FakeService::on_request(const std::string& method, const std::string& path, FakeHandler handler) {
  add_route(Route{.method = method, .path = path, .handler = std::move(handler)});
}

void FakeService::on_pages(const std::string& method, const std::string& path, std::vector<std::string> pages,
                           QueryMatch query) {
  // Shared, not copied: each request takes a copy of its route's handler, and a region's
  // pages run to tens of megabytes.
  auto serve = [pages = std::make_shared<const std::vector<std::string>>(std::move(pages))](const ReceivedRequest& seen) {
    auto asked = seen.param("page");
    // No page parameter means page 1, but one that is not a number is a 404. With three pages,
    // page=3 takes index 2 and page=4 is a 404.
    auto page = asked ? base::parse_i64(*asked) : std::optional<int64_t>(1);
    if (!page || *page < 1 || *page > static_cast<int64_t>(pages->size())) {
      return json_answer(R"({"error":"Requested page does not exist!"})", 404);
    }
    FakeResponse answer = json_answer((*pages)[static_cast<size_t>(*page - 1)]);
    answer.headers.emplace_back("X-Pages", std::to_string(pages->size()));
    return answer;
  };
  add_route(Route{.method = method, .path = path, .query = std::move(query), .handler = std::move(serve)});
}

void FakeService::add_route(Route route) {
  // Sorting makes the order of the pairs irrelevant, so the same query written in another order
  // replaces the old route.
  std::ranges::sort(route.query);
  std::lock_guard lock(mutex_);
  // The old route's position in its list of responses goes with it, so the new list is served from
  // its start.
  std::erase_if(routes_, [&](const Route& old) {
    return old.method == route.method && old.path == route.path && old.query == route.query;
  });
  routes_.push_back(std::move(route));
}

FakeResponse FakeService::answer_for(const ReceivedRequest& seen) {
  FakeHandler handler;
  {
    std::lock_guard lock(mutex_);
    // Each pair of the route must be among the parameters sent, and one matching value of a
    // repeated parameter is enough. Parameters the route does not name are no obstacle.
    auto asks_only_what_came = [&](const Route& route) {
      return std::ranges::all_of(route.query, [&](const auto& pair) {
        auto [first, last] = seen.params.equal_range(pair.first);
        return std::any_of(first, last, [&](const auto& sent) { return sent.second == pair.second; });
      });
    };
    Route* best = nullptr;
    for (Route& route : routes_) {
      if (route.method != seen.method || route.path != seen.path || !asks_only_what_came(route)) continue;
      // The route with the most pairs wins, and on a tie the one added earlier. Given one route
      // without a query and one for type_id=34, a request with type_id=34&page=2 gets the second
      // and type_id=35 the first.
      if (!best || route.query.size() > best->query.size()) best = &route;
    }
    if (!best || (!best->handler && best->responses.empty())) {
      unrouted_.push_back(seen);
      return FakeResponse{.status = 404, .body = "no route", .content_type = "text/plain"};
    }
    if (!best->handler) {
      // The last response repeats once the list is used up: with two of them, requests get the
      // first, the second, then the second again.
      const FakeResponse& response = best->responses[std::min(best->next, best->responses.size() - 1)];
      ++best->next;
      return response;
    }
    // Copied out so that it runs without the lock. Handlers may call back into this service, as
    // the control routes do, and those methods take the same mutex; the route may also be replaced
    // meanwhile.
    handler = best->handler;
  }
  return handler(seen);
}

void FakeService::wait_until_answered(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  // A hold comes first and the delay starts only after its release, so the two add up. Stopping
  // ends both waits.
  changed_.wait(lock, [this] { return stopping_ || !holding_; });
  if (delay.count() > 0) changed_.wait_for(lock, delay, [this] { return stopping_; });
}

void FakeService::wait_until_stopping() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return stopping_; });
}

std::vector<ReceivedRequest> FakeService::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<ReceivedRequest> FakeService::unrouted() const {
  std::lock_guard lock(mutex_);
  return unrouted_;
}

std::vector<ReceivedRequest> FakeService::requests(const std::string& method, const std::string& path) const {
  std::vector<ReceivedRequest> seen;
  // This overload takes the lock itself and returns a copy, so the lock must not be held here, and
  // moving elements out does not touch the log.
  for (ReceivedRequest& request : requests()) {
    if (request.method == method && request.path == path) seen.push_back(std::move(request));
  }
  return seen;
}

size_t FakeService::count(const std::string& method, const std::string& path) const {
  return requests(method, path).size();
}

size_t FakeService::count_under(std::string_view prefix) const {
  std::lock_guard lock(mutex_);
  // Counts in place under the lock, which spares copying the logged bodies.
  return static_cast<size_t>(std::ranges::count_if(
      requests_, [&](const ReceivedRequest& request) { return request.path.starts_with(prefix); }));
}

void FakeService::clear_requests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
  unrouted_.clear();
  // Restarts from the requests still being answered and not from zero, so the peak cannot fall
  // below the current count.
  peak_in_flight_ = in_flight_;
}

size_t FakeService::in_flight() const {
  std::lock_guard lock(mutex_);
  return in_flight_;
}

size_t FakeService::peak_in_flight() const {
  std::lock_guard lock(mutex_);
  return peak_in_flight_;
}

void FakeService::hold_answers() {
  std::lock_guard lock(mutex_);
  // Holds requests that have yet to reach wait_until_answered; those already past it go out as
  // usual.
  holding_ = true;
}

void FakeService::release_answers() {
  {
    std::lock_guard lock(mutex_);
    holding_ = false;
  }
  // Wakes all the held requests, each of which then serves its own delay.
  changed_.notify_all();
}

bool FakeService::wait_for_in_flight(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // Arrivals notify this condition, so the wait ends as soon as enough requests are in flight, and
  // false means the time ran out. Without hold_answers, quick requests may come and go before they
  // are counted together.
  return changed_.wait_for(lock, timeout, [&] { return in_flight_ >= count; });
}

}  // namespace brelvix::testing
