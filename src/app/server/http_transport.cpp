#include "app/server/http_transport.hpp"

#include <cstring>

#include <fmt/format.h>
#include <httplib.h>

#include "base/text.hpp"
#include "platform/loopback_listener.hpp"

namespace brelvix::app {
namespace {

// Actions may block for minutes (a scan, a download); the pool is sized so that a few of
// them never starve page loads.
constexpr size_t WORKER_THREADS = 64;

// Bodies above our own 2 MiB limit still reach the router, which answers them with the
// guard's headers; only far larger ones are cut off by the transport.
constexpr size_t TRANSPORT_BODY_LIMIT = 8 * 1024 * 1024;

ServeError os_failure(int error) {
  return ServeError{fmt::format("{} (os error {})", std::strerror(error), error), error};
}

HttpRequest to_request(const httplib::Request& from) {
  HttpRequest request = HttpRequest::from_target(from.method, from.target);
  for (const auto& [name, value] : from.headers) request.headers.emplace_back(base::ascii_lower(name), value);
  request.body = from.body;
  return request;
}

void write_response(HttpResponse&& from, httplib::Response& to) {
  to.status = from.status;
  std::string content_type;
  for (auto& [name, value] : from.headers) {
    if (name == "content-type") {
      content_type = value;
    } else {
      to.set_header(name, value);
    }
  }
  if (!content_type.empty()) to.set_header("Content-Type", content_type);
  if (from.static_body.data()) {
    std::string_view view = from.static_body;
    to.set_content_provider(view.size(), content_type, [view](size_t offset, size_t length, httplib::DataSink& sink) {
      return sink.write(view.data() + offset, length);
    });
  } else {
    to.body = std::move(from.body);
  }
}

}  // namespace

struct HttpTransport::Impl {
  const Router& router;
  httplib::Server server;
  explicit Impl(const Router& r) : router(r) {}
};

HttpTransport::HttpTransport(const Router& router) : impl_(std::make_unique<Impl>(router)) {
  impl_->server.new_task_queue = [] { return new httplib::ThreadPool(WORKER_THREADS); };
  impl_->server.set_payload_max_length(TRANSPORT_BODY_LIMIT);
  // Every method and path goes to our router. These are routes, not a pre-routing handler:
  // httplib calls that before it has read the body.
  auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    write_response(impl_->router.handle(to_request(request)), response);
  };
  const std::string any_path = ".*";
  impl_->server.Get(any_path, handle);
  impl_->server.Post(any_path, handle);
  impl_->server.Put(any_path, handle);
  impl_->server.Patch(any_path, handle);
  impl_->server.Delete(any_path, handle);
  impl_->server.Options(any_path, handle);
}

HttpTransport::~HttpTransport() { stop(); }

std::expected<void, ServeError> HttpTransport::bind(uint16_t port) {
  // httplib reports a failed bind without the reason, so the same bind is tried first; the
  // probe's socket closes again at once.
  if (auto probe = platform::LoopbackListener::bind(port); !probe) {
    return std::unexpected(os_failure(probe.error().os_error));
  }
  if (!impl_->server.bind_to_port("127.0.0.1", port)) {
    return std::unexpected(ServeError{"couldn't listen on 127.0.0.1:" + std::to_string(port), std::nullopt});
  }
  return {};
}

void HttpTransport::serve() { impl_->server.listen_after_bind(); }

void HttpTransport::stop() { impl_->server.stop(); }

}  // namespace brelvix::app
