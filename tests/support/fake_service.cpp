#include "support/fake_service.hpp"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "base/text.hpp"

namespace brelvix::testing {
namespace {

ReceivedRequest record_of(const httplib::Request& req) {
  ReceivedRequest seen;
  seen.method = req.method;
  seen.path = req.path;
  if (size_t mark = req.target.find('?'); mark != std::string::npos) seen.query = req.target.substr(mark + 1);
  seen.params.insert(req.params.begin(), req.params.end());
  for (const auto& [name, value] : req.headers) seen.headers.emplace_back(name, value);
  seen.body = req.body;
  return seen;
}

// Serves `size` bytes of `bytes` (or of the file) from `offset`; false ends the connection.
httplib::ContentProvider provider_for(const FakeResponse& response, size_t limit) {
  if (!response.body_file.empty()) {
    auto file = std::make_shared<std::ifstream>(response.body_file, std::ios::binary);
    return [file, limit](size_t offset, size_t length, httplib::DataSink& sink) {
      char buffer[65536];
      file->seekg(static_cast<std::streamoff>(offset));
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

void fill(httplib::Response& res, const FakeResponse& response) {
  res.status = response.status;
  for (const auto& [name, value] : response.headers) res.set_header(name, value);
  size_t size = body_size(response);
  if (response.chunked || response.break_after) {
    size_t limit = std::min(size, response.break_after.value_or(size));
    bool breaks = response.break_after.has_value();
    auto provider = provider_for(response, limit);
    res.set_chunked_content_provider(response.content_type,
                                     [provider, limit, breaks](size_t offset, httplib::DataSink& sink) {
                                       if (offset < limit) return provider(offset, 65536, sink);
                                       if (breaks) return false;
                                       sink.done();
                                       return true;
                                     });
    return;
  }
  res.set_content_provider(response.announced_length.value_or(size), response.content_type,
                           provider_for(response, size));
}

}  // namespace

std::optional<std::string> ReceivedRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (base::equals_ignore_ascii_case(key, name)) return value;
  }
  return std::nullopt;
}

FakeService::FakeService() : server_(std::make_unique<httplib::Server>()) {
  // One catch-all handler per method, so that a request body has been read when it runs.
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(record_of(req));
    }
    FakeResponse response = answer_for(req.method, req.path);
    wait_or_stop(response.delay);
    fill(res, response);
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
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the fake service could not bind a port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeService::~FakeService() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopping_changed_.notify_all();
  server_->stop();
  thread_.join();
}

std::string FakeService::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FakeService::on(const std::string& method, const std::string& path, FakeResponse response) {
  on(method, path, std::vector<FakeResponse>{std::move(response)});
}

void FakeService::on(const std::string& method, const std::string& path, std::vector<FakeResponse> responses) {
  std::lock_guard lock(mutex_);
  routes_[{method, path}] = Route{std::move(responses), 0};
}

FakeResponse FakeService::answer_for(const std::string& method, const std::string& path) {
  std::lock_guard lock(mutex_);
  auto found = routes_.find({method, path});
  if (found == routes_.end() || found->second.responses.empty()) {
    return FakeResponse{.status = 404, .body = "no route", .content_type = "text/plain"};
  }
  Route& route = found->second;
  const FakeResponse& response = route.responses[std::min(route.next, route.responses.size() - 1)];
  ++route.next;
  return response;
}

void FakeService::wait_or_stop(std::chrono::milliseconds delay) {
  if (delay.count() <= 0) return;
  std::unique_lock lock(mutex_);
  stopping_changed_.wait_for(lock, delay, [this] { return stopping_; });
}

std::vector<ReceivedRequest> FakeService::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

size_t FakeService::count(const std::string& method, const std::string& path) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(requests_.begin(), requests_.end(), [&](const ReceivedRequest& seen) {
    return seen.method == method && seen.path == path;
  }));
}

void FakeService::clear_requests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

}  // namespace brelvix::testing
