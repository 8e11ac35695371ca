#include "app/server/http_transport.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Only the parts of Asio and Beast that the transport uses: they are slow to compile, and
// Boost 1.74's <boost/asio.hpp> does not even compile in C++23.
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/write.hpp>
#include <fmt/format.h>

#include "app/jobs/worker_pool.hpp"
#include "app/server/request_guard.hpp"
#include "base/text.hpp"
#include "core/log.hpp"
#include "platform/loopback_listener.hpp"

namespace brelvix::app {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr size_t HEADER_BLOCK_LIMIT = 64 * 1024;
constexpr size_t HEADER_FIELD_LIMIT = 100;
// Each deadline covers its whole phase, never one read: a client trickling a byte at a time
// misses it all the same. The header deadline also bounds how long a kept connection sits idle.
constexpr auto HEADER_DEADLINE = std::chrono::seconds(10);
constexpr auto BODY_DEADLINE = std::chrono::seconds(30);
constexpr auto ANSWER_DEADLINE = std::chrono::seconds(30);
// After a failed accept (no descriptors left), so that the loop does not spin on it.
constexpr auto ACCEPT_RETRY = std::chrono::milliseconds(100);

constexpr std::string_view CONTINUE = "HTTP/1.1 100 Continue\r\n\r\n";

std::string_view view(beast::string_view text) { return {text.data(), text.size()}; }

ServeError os_failure(int error) {
  return ServeError{fmt::format("{} (os error {})", std::strerror(error), error), error};
}

// One request as it arrives, straight into our own request: the head's fields in order, their
// names in lower case, then the body, whole or chunked.
class RequestReader final : public http::basic_parser<true> {
 public:
  RequestReader() {
    header_limit(HEADER_BLOCK_LIMIT);
    body_limit(MAX_BODY_BYTES);
  }

  HttpRequest request;

 private:
  void on_request_impl(http::verb, beast::string_view method, beast::string_view target, int,
                       beast::error_code&) override {
    request = HttpRequest::from_target(std::string(view(method)), view(target));
  }
  void on_response_impl(int, beast::string_view, int, beast::error_code&) override {}
  void on_field_impl(http::field name, beast::string_view name_text, beast::string_view value,
                     beast::error_code& error) override {
    if (request.headers.size() == HEADER_FIELD_LIMIT) {
      error = http::error::header_limit;
      return;
    }
    if (name == http::field::transfer_encoding) transfer_coded_ = true;
    request.headers.emplace_back(base::ascii_lower(view(name_text)), std::string(view(value)));
  }
  // A transfer coding that doesn't end in chunked leaves the body's length unknown.
  void on_header_impl(beast::error_code& error) override {
    if (transfer_coded_ && !chunked()) error = http::error::bad_transfer_encoding;
  }
  void on_body_init_impl(const boost::optional<std::uint64_t>& length, beast::error_code&) override {
    if (length) request.body.reserve(*length);
  }
  size_t on_body_impl(beast::string_view body, beast::error_code&) override {
    request.body.append(body.data(), body.size());
    return body.size();
  }
  void on_chunk_header_impl(std::uint64_t, beast::string_view, beast::error_code&) override {}
  size_t on_chunk_body_impl(std::uint64_t, beast::string_view body, beast::error_code& error) override {
    return on_body_impl(body, error);
  }
  void on_finish_impl(beast::error_code&) override {}

  bool transfer_coded_ = false;
};

// An answer the transport gives itself; it leaves with the headers of every other answer.
HttpResponse own_answer(int status) {
  auto reason = http::obsolete_reason(static_cast<http::status>(status));
  HttpResponse response =
      HttpResponse::text(status, status == 413 ? std::string(BODY_TOO_LARGE) : std::string(view(reason)));
  apply_security_headers(response);
  return response;
}

// The answer to a request that could not be read, or none when the client went away.
std::optional<int> refusal_status(const beast::error_code& error) {
  if (error == http::error::end_of_stream || error == http::error::partial_message) return std::nullopt;
  if (error == http::error::header_limit) return 431;
  if (error == http::error::body_limit) return 413;
  if (error.category() == beast::error_code(http::error::bad_method).category()) return 400;
  return std::nullopt;
}

// A handler that throws is answered with 500, and the server goes on.
template <typename Route>
std::invoke_result_t<Route> or_failure(Route route) {
  try {
    return route();
  } catch (const std::exception& error) {
    core::log("brelvix")->warn("request failed: {}", error.what());
  } catch (...) {
    core::log("brelvix")->warn("request failed");
  }
  return own_answer(500);
}

class Connection;

// The listener and its open connections, all run by the one loop thread; handlers run on the
// pool and hand their answers back to the loop. What needs no handler is answered on the loop.
class ConnectionSet {
 public:
  explicit ConnectionSet(const Router& router) : router_(router) {}

  std::expected<void, ServeError> bind(uint16_t port);
  void serve();
  void stop() { loop_.stop(); }

  asio::io_context& loop() { return loop_; }
  std::list<Connection*>::iterator enlist(Connection* connection) {
    return connections_.insert(connections_.end(), connection);
  }
  void forget(std::list<Connection*>::iterator slot) {
    connections_.erase(slot);
    resume_accepting();
  }
  // An idle connection can give way to a new one.
  void went_idle() { resume_accepting(); }
  void handle(std::shared_ptr<Connection> connection, HttpRequest request, bool keep_open);

 private:
  void accept();
  void resume_accepting();
  Connection* longest_idle() const;
  HttpResponse route(HttpRequest request) const;

  const Router& router_;
  asio::io_context loop_;
  tcp::acceptor acceptor_{loop_};
  asio::steady_timer accept_retry_{loop_};
  std::list<Connection*> connections_;
  bool accept_paused_ = false;
  // Last, so that it is joined first, while the loop it posts answers to still stands.
  WorkerPool handlers_{MAX_HANDLER_THREADS};
};

// One client connection: idle, reading a request, waiting for its handler, or answering.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, ConnectionSet& owner)
      : socket_(std::move(socket)), deadline_(owner.loop()), owner_(owner) {}

  void start();
  void answer(HttpResponse response, bool keep_open);
  // Closes the socket at once; whatever is pending ends without effect.
  void close();
  std::optional<Clock::time_point> idle_since() const {
    return phase_ == Phase::Idle ? std::optional(idle_since_) : std::nullopt;
  }

 private:
  enum class Phase { Idle, Reading, Handling, Answering };

  void await_request();
  void read_head();
  void read_body();
  void read_rest_of_body();
  void refuse(const beast::error_code& error);
  void dispatch();
  void arm(Clock::duration within);
  void disarm() { deadline_.expires_at(Clock::time_point::max()); }

  tcp::socket socket_;
  asio::steady_timer deadline_;
  ConnectionSet& owner_;
  std::list<Connection*>::iterator slot_;
  beast::flat_buffer buffer_;
  std::optional<RequestReader> reader_;
  HttpResponse answer_;
  std::optional<http::response<http::span_body<const char>>> message_;
  Phase phase_ = Phase::Idle;
  Clock::time_point idle_since_;
  bool timed_out_ = false;
  bool closed_ = false;
};

void Connection::start() {
  slot_ = owner_.enlist(this);
  // Programs this process starts, ours or a library's (the desktop's web view), must not hold
  // its sockets open.
  platform::keep_from_children(socket_.native_handle());
  beast::error_code ignored;
  // Without it an answer on a kept connection waits for the client's delayed acknowledgement
  // of the one before.
  socket_.set_option(tcp::no_delay(true), ignored);
  await_request();
}

void Connection::await_request() {
  arm(HEADER_DEADLINE);
  if (buffer_.size() > 0) return read_head();
  // An idle connection holds no buffer.
  buffer_.shrink_to_fit();
  phase_ = Phase::Idle;
  idle_since_ = Clock::now();
  owner_.went_idle();
  socket_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](const beast::error_code& error) {
    if (self->closed_) return;
    if (error) return self->close();
    self->read_head();
  });
}

void Connection::read_head() {
  phase_ = Phase::Reading;
  reader_.emplace();
  http::async_read_header(socket_, buffer_, *reader_, [self = shared_from_this()](const beast::error_code& error, size_t) {
    if (self->closed_) return;
    if (error) return self->refuse(error);
    if (self->reader_->is_done()) return self->dispatch();
    self->read_body();
  });
}

void Connection::read_body() {
  arm(BODY_DEADLINE);
  auto expect = reader_->request.header("expect");
  if (!expect || !base::equals_ignore_ascii_case(*expect, "100-continue")) return read_rest_of_body();
  asio::async_write(socket_, asio::buffer(CONTINUE.data(), CONTINUE.size()),
                    [self = shared_from_this()](const beast::error_code& error, size_t) {
                      if (self->closed_) return;
                      if (error) return self->close();
                      self->read_rest_of_body();
                    });
}

void Connection::read_rest_of_body() {
  http::async_read(socket_, buffer_, *reader_, [self = shared_from_this()](const beast::error_code& error, size_t) {
    if (self->closed_) return;
    if (error) return self->refuse(error);
    self->dispatch();
  });
}

void Connection::refuse(const beast::error_code& error) {
  std::optional<int> status = timed_out_ ? 408 : refusal_status(error);
  if (!status) return close();
  answer(own_answer(*status), false);
}

void Connection::dispatch() {
  phase_ = Phase::Handling;
  disarm();
  bool keep_open = reader_->keep_alive();
  HttpRequest request = std::move(reader_->request);
  reader_.reset();
  owner_.handle(shared_from_this(), std::move(request), keep_open);
}

void Connection::answer(HttpResponse response, bool keep_open) {
  if (closed_) return;
  phase_ = Phase::Answering;
  arm(ANSWER_DEADLINE);
  answer_ = std::move(response);
  auto& message = message_.emplace();
  message.result(static_cast<unsigned>(answer_.status));
  for (const auto& [name, value] : answer_.headers) message.insert(name, value);
  std::string_view content = answer_.content();
  message.body() = {content.data(), content.size()};
  // A HEAD answer already names the length of the GET answer it stands for.
  if (!answer_.header("content-length")) message.content_length(content.size());
  message.keep_alive(keep_open);
  // The head and the body leave in one write.
  http::async_write(socket_, message, [self = shared_from_this(), keep_open](const beast::error_code& error, size_t) {
    if (self->closed_) return;
    self->message_.reset();
    self->answer_ = {};
    if (error || !keep_open) return self->close();
    self->await_request();
  });
}

void Connection::close() {
  if (closed_) return;
  closed_ = true;
  beast::error_code ignored;
  socket_.shutdown(tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  disarm();
  owner_.forget(slot_);
}

void Connection::arm(Clock::duration within) {
  deadline_.expires_after(within);
  deadline_.async_wait([weak = weak_from_this()](const beast::error_code& error) {
    auto self = weak.lock();
    // A wait that was cancelled, or overtaken by a later deadline, leaves the connection alone.
    if (error || !self || self->closed_ || self->deadline_.expiry() > Clock::now()) return;
    if (self->phase_ != Phase::Reading) return self->close();
    // The pending read ends, and its refusal is the timeout's.
    self->timed_out_ = true;
    beast::error_code ignored;
    self->socket_.cancel(ignored);
  });
}

std::expected<void, ServeError> ConnectionSet::bind(uint16_t port) {
  auto listener = platform::LoopbackListener::bind(port, asio::socket_base::max_listen_connections);
  if (!listener) return std::unexpected(os_failure(listener.error().os_error));
  beast::error_code error;
  acceptor_.assign(tcp::v4(), listener->descriptor(), error);
  if (error) return std::unexpected(os_failure(error.value()));
  // The acceptor closes it from now on.
  (void)std::move(*listener).release();
  return {};
}

void ConnectionSet::serve() {
  auto keep_running = asio::make_work_guard(loop_);
  accept();
  loop_.run();
  beast::error_code ignored;
  acceptor_.close(ignored);
  while (!connections_.empty()) connections_.front()->close();
}

void ConnectionSet::accept() {
  if (connections_.size() >= MAX_CONNECTIONS && !longest_idle()) {
    accept_paused_ = true;
    return;
  }
  acceptor_.async_accept([this](const beast::error_code& error, tcp::socket socket) {
    if (!acceptor_.is_open()) return;
    if (error) {
      accept_retry_.expires_after(ACCEPT_RETRY);
      accept_retry_.async_wait([this](const beast::error_code& cancelled) {
        if (!cancelled) accept();
      });
      return;
    }
    if (connections_.size() >= MAX_CONNECTIONS) {
      if (Connection* idle = longest_idle()) idle->close();
    }
    std::make_shared<Connection>(std::move(socket), *this)->start();
    accept();
  });
}

void ConnectionSet::resume_accepting() {
  if (!accept_paused_) return;
  accept_paused_ = false;
  accept();
}

Connection* ConnectionSet::longest_idle() const {
  Connection* longest = nullptr;
  for (Connection* connection : connections_) {
    if (connection->idle_since() && (!longest || *connection->idle_since() < *longest->idle_since())) {
      longest = connection;
    }
  }
  return longest;
}

void ConnectionSet::handle(std::shared_ptr<Connection> connection, HttpRequest request, bool keep_open) {
  if (auto at_once = or_failure([&] { return router_.answer_at_once(request); })) {
    return connection->answer(std::move(*at_once), keep_open);
  }
  handlers_.post([this, connection = std::move(connection), request = std::move(request), keep_open]() mutable {
    HttpResponse response = route(std::move(request));
    // The pool thread lets go of the connection here, so that it always ends on the loop.
    asio::post(loop_, [connection = std::move(connection), response = std::move(response), keep_open]() mutable {
      connection->answer(std::move(response), keep_open);
    });
  });
}

HttpResponse ConnectionSet::route(HttpRequest request) const {
  return or_failure([&] { return router_.handle(std::move(request)); });
}

}  // namespace

struct HttpTransport::Impl {
  explicit Impl(const Router& router) : connections(router) {}
  ConnectionSet connections;
};

HttpTransport::HttpTransport(const Router& router) : impl_(std::make_unique<Impl>(router)) {}

HttpTransport::~HttpTransport() { stop(); }

std::expected<void, ServeError> HttpTransport::bind(uint16_t port) { return impl_->connections.bind(port); }

void HttpTransport::serve() { impl_->connections.serve(); }

void HttpTransport::stop() { impl_->connections.stop(); }

}  // namespace brelvix::app
