// The transport over real loopback sockets, in this process, in front of a small router behind the
// real guard: framing, the header and body limits, deadlines, kept connections and the restart.
#include "app/server/http_transport.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/server/session.hpp"
#include "support/raw_http.hpp"
#include "support/scoped_env.hpp"
#include "support/serve_process.hpp"

namespace brelvix::app {
namespace {

using testing::RawAnswer;
using testing::RawConnection;

// A route for plain text, one that echoes the decoded body and one that throws, so a test can tell
// what the transport made of a request from the answer alone.
Router small_router() {
  Router router;
  router.add("GET", "/health", [](HttpRequest&) { return HttpResponse::text(200, "ok"); });
  router.add("POST", "/echo", [](HttpRequest& r) { return HttpResponse::text(200, r.body); }, BodyKind::Form);
  router.add("GET", "/throws", [](HttpRequest&) -> HttpResponse { throw std::runtime_error("broken handler"); });
  return router;
}

// The transport on the port, serving on its own thread until the object goes.
class ServedTransport {
 public:
  // Binds on the caller's thread, so the port takes connections before a test sends anything, and
  // a bind that fails throws before a thread exists. The port goes into BRELVIX_PORT as well,
  // because the guard compares Host and Origin with that variable.
  explicit ServedTransport(uint16_t port = testing::free_loopback_port())
      : port_(port), port_env_("BRELVIX_PORT", std::to_string(port).c_str()), transport_(router_) {
    if (auto bound = transport_.bind(port); !bound) throw std::runtime_error(bound.error().message);
    thread_ = std::thread([this] { transport_.serve(); });
  }
  // The stop has to come before the join: serve() runs until it is told to end, and a thread still
  // joinable when its object goes would terminate the process.
  ~ServedTransport() {
    transport_.stop();
    thread_.join();
  }

  // The port is picked at construction, so requests must be built from this value and not from a
  // fixed number.
  uint16_t port() const { return port_; }
  std::string get(std::string_view target) const { return testing::raw_request("GET", target, port_, session_token()); }
  // A form post from the dashboard's page, its head up to the blank line left to `framing`.
  std::string post(std::string_view framing) const {
    // The port fills both Host and Origin, which makes the post pass the guard's origin check.
    // `framing` brings its own line ends and the blank line, and may go on with the body.
    return fmt::format("POST /echo HTTP/1.1\r\nHost: 127.0.0.1:{0}\r\nOrigin: http://127.0.0.1:{0}\r\n"
                       "Cookie: brelvix_token={1}\r\nContent-Type: application/x-www-form-urlencoded\r\n{2}",
                       port_, session_token(), framing);
  }

 private:
  // The order of the members matters: the variable is set and the router built before the
  // transport that takes the router, and they go in the reverse order, after the destructor has
  // joined the thread.
  uint16_t port_;
  testing::ScopedEnv port_env_;
  Router router_ = small_router();
  HttpTransport transport_;
  std::thread thread_;
};

// Called for refusals too, so an answer the transport gives before any route runs must carry the
// same headers as a routed one.
void expect_guard_headers(const RawAnswer& answer, std::string_view what) {
  EXPECT_EQ(answer.header("x-frame-options"), "DENY") << what;
  EXPECT_EQ(answer.header("x-content-type-options"), "nosniff") << what;
  EXPECT_EQ(answer.header("referrer-policy"), "same-origin") << what;
  EXPECT_TRUE(answer.header("content-security-policy")) << what;
}

// Codes `body` as chunks of at most `piece` bytes, sizes in hex, closed by the empty chunk.
// "a=1&b=two" in pieces of 4 becomes chunks of 4, 4 and 1 bytes, then 0. A `piece` of 0 would
// never advance.
std::string chunked(std::string_view body, size_t piece) {
  std::string out;
  for (size_t at = 0; at < body.size(); at += piece) {
    std::string_view part = body.substr(at, piece);
    out += fmt::format("{:x}\r\n{}\r\n", part.size(), part);
  }
  return out + "0\r\n\r\n";
}

// A head of `lines` extra header lines that never ends.
std::string many_lines(size_t lines) {
  // No blank line is added, so the caller decides where the head ends, usually by inserting these
  // lines into a finished request.
  std::string head;
  for (size_t i = 0; i < lines; ++i) head += fmt::format("X-Line-{}: a\r\n", i);
  return head;
}

TEST(HttpTransport, RefusesLooseFramingAndReadsChunkedBodiesWithinTheLimit) {
  ServedTransport served;
  // One byte over the limit, the smallest body that has to be refused.
  std::string big(MAX_BODY_BYTES + 1, 'a');
  struct Case {
    const char* what;
    std::string request;
    int status;
    std::string body;  // checked when not empty
  };
  // The first group leaves the length of the body in doubt and gets 400; the next is clear but too
  // long and gets 413, declared or chunked. Two equal lengths leave no doubt and pass. The
  // 65536-byte pieces show that the limit counts the sum of the chunks, not one chunk.
  const Case cases[] = {
      {"a length that is no number", served.post("Content-Length: abc\r\n\r\n"), 400, ""},
      {"a negative length", served.post("Content-Length: -1\r\n\r\n"), 400, ""},
      {"two lengths that differ", served.post("Content-Length: 3\r\nContent-Length: 4\r\n\r\na=1"), 400, ""},
      {"a length beside a coding", served.post("Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\na=1"), 400, ""},
      {"a coding beside a length", served.post("Transfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\na=1"), 400, ""},
      {"a coding that isn't chunked", served.post("Transfer-Encoding: gzip\r\n\r\na=1"), 400, ""},
      {"a header line without a colon", served.post("Content-Length: 3\r\nNo colon here\r\n\r\na=1"), 400, ""},
      {"a declared body over the limit", served.post(fmt::format("Content-Length: {}\r\n\r\n", big.size())), 413,
       std::string(BODY_TOO_LARGE)},
      {"a declared body over the limit that expects 100 Continue",
       served.post("Content-Length: 9437184\r\nExpect: 100-continue\r\n\r\n"), 413, ""},
      {"a chunked body over the limit", served.post("Transfer-Encoding: chunked\r\n\r\n" + chunked(big, 65536)), 413,
       ""},
      {"a chunked body", served.post("Transfer-Encoding: chunked\r\n\r\n" + chunked("a=1&b=two", 4)), 200,
       "a=1&b=two"},
      {"the same length twice", served.post("Content-Length: 3\r\nContent-Length: 3\r\n\r\na=1"), 200, "a=1"},
      {"a handler that throws", served.get("/throws"), 500, ""},
  };
  for (const Case& c : cases) {
    RawConnection connection(served.port());
    // Sent from a thread of its own: a refused request is never read to its end.
    std::thread sender([&] { connection.send(c.request); });
    // Read while the sender still runs: with both in turn on one thread, a send that fills the
    // socket buffers would block and the answer never be read.
    std::optional<RawAnswer> answer = connection.read_answer();
    // Joined before the first ASSERT, which returns from the test on failure and would destroy a
    // thread that is still joinable.
    sender.join();
    ASSERT_TRUE(answer) << c.what;
    EXPECT_EQ(answer->status, c.status) << c.what;
    if (!c.body.empty()) {
      EXPECT_EQ(answer->body, c.body) << c.what;
    }
    expect_guard_headers(*answer, c.what);
    // After a refused framing or an unread body the server can't tell where the next request
    // starts, so the connection has to close. The 500 is left out, since its request was read
    // whole.
    if (c.status == 400 || c.status == 413) {
      EXPECT_TRUE(connection.wait_closed()) << c.what;
    }
  }
}

TEST(HttpTransport, SendsContinueOnlyForABodyWithinTheLimit) {
  ServedTransport served;
  RawConnection connection(served.port());
  // Only the head goes out. The body waits for the interim answer, as a client that expects 100
  // Continue does.
  ASSERT_TRUE(connection.send(served.post("Content-Length: 3\r\nExpect: 100-continue\r\n\r\n")));
  auto interim = connection.read_answer();
  ASSERT_TRUE(interim);
  EXPECT_EQ(interim->status, 100);
  ASSERT_TRUE(connection.send("a=1"));
  // The second answer on the same connection is the real one, and its body shows that the three
  // bytes sent late were joined to their head.
  auto answer = connection.read_answer();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "a=1");
}

TEST(HttpTransport, RefusesAHeaderBlockOverItsLimitsAndReadsNoFurther) {
  ServedTransport served;
  struct Case {
    const char* what;
    std::string extra;
    int status;
  };
  // The limit counts fields together with the two that get() sends: 98 extra lines make 100 and
  // pass, 99 make 101 and fail. The single long field goes over by size instead of by number.
  const Case cases[] = {
      {"100 fields", many_lines(98), 200},  // with the host and the cookie
      {"101 fields", many_lines(99), 431},
      {"a field of 64 KiB", "X-Long: " + std::string(64 * 1024, 'a') + "\r\n", 431},
      {"400,000 lines", many_lines(400'000), 431},
  };
  for (const Case& c : cases) {
    std::string request = served.get("/health");
    // The request ends in a line end and a blank line, so two characters before its end is the
    // place just ahead of the blank line, still inside the head.
    request.insert(request.size() - 2, c.extra);
    RawConnection connection(served.port());
    std::thread sender([&] { connection.send(request); });
    auto answer = connection.read_answer();
    sender.join();
    ASSERT_TRUE(answer) << c.what;
    EXPECT_EQ(answer->status, c.status) << c.what;
    expect_guard_headers(*answer, c.what);
    if (c.status == 431) {
      EXPECT_TRUE(connection.wait_closed()) << c.what;
    }
  }
}

size_t resident_bytes() {
  // The line gives kilobytes after a label of six characters; stoul skips the blanks and stops at
  // the unit. The result is 0 when no such line is found.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stoul(line.substr(6)) * 1024;
  }
  return 0;
}

TEST(HttpTransport, HugeHeaderBlocksAtOnceLeaveTheMemoryAsItWas) {
  ServedTransport served;
  std::string request = served.get("/health");
  request.insert(request.size() - 2, many_lines(400'000));
  // One client's whole exchange on a connection of its own. No answer comes back as 0, which
  // matches no status, so a dropped connection fails the check. The request is shared by
  // reference, so the clients add no copies of it to the measured memory.
  auto refuse_one = [&] {
    RawConnection connection(served.port());
    std::thread sender([&] { connection.send(request); });
    auto answer = connection.read_answer();
    sender.join();
    return answer ? answer->status : 0;
  };
  // A first refusal before the measurement, so that what the process allocates once on first use
  // is already counted in `before`.
  ASSERT_EQ(refuse_one(), 431);
  size_t before = resident_bytes();
  // Sized in advance, so each thread writes to an element of its own that doesn't move, and no
  // lock is needed.
  std::vector<int> statuses(32);
  std::vector<std::thread> clients;
  for (int& status : statuses) clients.emplace_back([&] { status = refuse_one(); });
  for (std::thread& client : clients) client.join();
  size_t after = resident_bytes();
  for (int status : statuses) EXPECT_EQ(status, 431);
  // One request is about 7 MB, so 32 of them held in memory would add over 220 MB. A growth below
  // 16 MiB shows that the server drops the lines instead of collecting them.
  EXPECT_LT(after, before + 16 * 1024 * 1024) << "grew from " << before << " to " << after;
}

TEST(HttpTransport, ClosesTricklingHeadsAtTheirDeadlineAndAnswersOthersMeanwhile) {
  ServedTransport served;
  std::string head = served.get("/health");
  // The insert puts the new field before the blank line and the resize then cuts that blank line's
  // two characters, so the head stops in the middle of the field. It is over 100 bytes long, which
  // at a byte a second keeps the connections busy for more than 100 seconds.
  head.insert(head.size() - 2, "X-Trickle: " + std::string(100, 'a'));
  head.resize(head.size() - 2);  // never ends
  std::vector<std::unique_ptr<RawConnection>> trickling;
  for (int i = 0; i < 100; ++i) trickling.push_back(std::make_unique<RawConnection>(served.port()));
  std::vector<bool> timed_out(trickling.size(), false);
  size_t open = trickling.size();
  // A byte a second each, well past the header deadline when no deadline holds.
  for (size_t second = 0; second < head.size() && open > 0; ++second) {
    for (size_t i = 0; i < trickling.size(); ++i) {
      if (!trickling[i]) continue;
      // A timeout of 0 only asks whether something has arrived, so one silent connection doesn't
      // hold up the other 99 in this round.
      pollfd ready{trickling[i]->fd(), POLLIN, 0};
      if (::poll(&ready, 1, 0) == 1) {
        auto answer = trickling[i]->read_answer();
        // Counts only when the full 408 came, with the guard's header, and the close followed.
        timed_out[i] = answer && answer->status == 408 && answer->header("x-frame-options") == "DENY" &&
                       trickling[i]->wait_closed();
        trickling[i].reset();
        --open;
      } else if (!trickling[i]->send(head.substr(second, 1))) {
        // A connection that breaks without an answer is no longer open but keeps its false in
        // `timed_out`, so the last loop reports it.
        trickling[i].reset();
        --open;
      }
    }
    // By the third round the trickling connections have sent three bytes each. The normal request
    // gets five seconds, so a server that handled connections one by one would fail here.
    if (second == 2) {
      RawConnection normal(served.port(), std::chrono::seconds(5));
      ASSERT_TRUE(normal.send(served.get("/health")));
      auto answer = normal.read_answer();
      ASSERT_TRUE(answer) << "a normal request waits behind the trickling ones";
      EXPECT_EQ(answer->body, "ok");
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  EXPECT_EQ(open, 0u);
  for (size_t i = 0; i < timed_out.size(); ++i) EXPECT_TRUE(timed_out[i]) << "connection " << i;
}

// This process's end of the server's side of the connection: the socket on the server's port
// whose peer is the client's address.
int server_end_of(const RawConnection& client, uint16_t server_port) {
  // The server runs in this process, so its accepted socket is among the process's own
  // descriptors. The client's port tells it from the server's other connections.
  sockaddr_in mine{};
  socklen_t length = sizeof mine;
  ::getsockname(client.fd(), reinterpret_cast<sockaddr*>(&mine), &length);
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::stoi(entry.path().filename().string());
    sockaddr_in local{}, peer{};
    socklen_t local_length = sizeof local, peer_length = sizeof peer;
    // Skips descriptors that aren't IPv4 sockets, sockets on other ports, which include the
    // client's own end, and the listening socket, which has no peer.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_length) != 0 || local.sin_family != AF_INET ||
        ntohs(local.sin_port) != server_port ||
        ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_length) != 0) {
      continue;
    }
    if (peer.sin_port == mine.sin_port) return fd;
  }
  return -1;
}

TEST(HttpTransport, AnswersRequestsInARowOnAKeptConnectionWithoutDelay) {
  ServedTransport served;
  RawConnection connection(served.port());
  // The HEAD sits between GETs on purpose: its answer announces two bytes and sends none, so the
  // reader must be told not to wait for them, and the next GET shows that both sides are still in
  // step.
  for (const char* method : {"GET", "HEAD", "GET", "GET"}) {
    ASSERT_TRUE(connection.send(testing::raw_request(method, "/health", served.port())));
    auto answer = connection.read_answer(std::string_view(method) == "HEAD");
    ASSERT_TRUE(answer) << method;
    EXPECT_EQ(answer->status, 200) << method;
    EXPECT_EQ(answer->header("content-length"), "2") << method;
    EXPECT_EQ(answer->body, std::string_view(method) == "HEAD" ? "" : "ok") << method;
  }
  int server_end = server_end_of(connection, served.port());
  ASSERT_GE(server_end, 0);
  // Read from the server's socket, since the option acts on the side that sends. Without it small
  // answers on a kept connection can wait for the client's delayed acknowledgement.
  int no_delay = 0;
  socklen_t length = sizeof no_delay;
  ASSERT_EQ(::getsockopt(server_end, IPPROTO_TCP, TCP_NODELAY, &no_delay, &length), 0);
  EXPECT_NE(no_delay, 0);
}

TEST(HttpTransport, ClosesTheConnectionIdleLongestForOneBeyondTheCap) {
  ServedTransport served;
  std::vector<std::unique_ptr<RawConnection>> kept;
  // Runs one past the cap. Waiting for each answer before opening the next makes the connections
  // idle in the order of `kept`, so the front one has been idle longest.
  for (size_t i = 0; i <= MAX_CONNECTIONS; ++i) {
    kept.push_back(std::make_unique<RawConnection>(served.port()));
    ASSERT_TRUE(kept.back()->send(served.get("/health")));
    auto answer = kept.back()->read_answer();
    ASSERT_TRUE(answer) << "connection " << i;
    EXPECT_EQ(answer->body, "ok");
  }
  EXPECT_TRUE(kept.front()->wait_closed());
  // The second oldest still answers, so only one connection was given up for the newcomer.
  ASSERT_TRUE(kept[1]->send(served.get("/health")));
  auto answer = kept[1]->read_answer();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, "ok");
}

TEST(HttpTransport, StartsAgainAtOnceOnThePortItServedKeptConnectionsOn) {
  // Port and connections live outside the inner block, so the clients are still open when the
  // first server goes and the server is the side that closes first.
  uint16_t port = 0;
  std::vector<std::unique_ptr<RawConnection>> kept;
  {
    ServedTransport first;
    port = first.port();
    for (int i = 0; i < 6; ++i) {
      kept.push_back(std::make_unique<RawConnection>(port));
      ASSERT_TRUE(kept.back()->send(first.get("/health")));
      ASSERT_TRUE(kept.back()->read_answer());
    }
  }
  for (auto& connection : kept) EXPECT_TRUE(connection->wait_closed());
  // Binds while the old connections may still be in TCP's closing states on this port, which a
  // plain bind on Linux would refuse.
  ServedTransport again(port);
  RawConnection connection(port);
  ASSERT_TRUE(connection.send(again.get("/health")));
  auto answer = connection.read_answer();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, "ok");
}

TEST(HttpTransport, FailsWithTheReasonOnAPortAnotherProgramListensOn) {
  // With SO_REUSEADDR on the other socket too, Linux still refuses a port that is being listened
  // on, so the option must not hide the conflict.
  for (bool reuse : {false, true}) {
    int other = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    if (reuse) ::setsockopt(other, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The port stays 0, so the kernel picks a free one, and getsockname below writes it back into
    // `address`.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(other, 1), 0);
    ::getsockname(other, reinterpret_cast<sockaddr*>(&address), &length);
    Router router = small_router();
    HttpTransport transport(router);
    auto bound = transport.bind(ntohs(address.sin_port));
    ::close(other);
    ASSERT_FALSE(bound) << "reuse " << reuse;
    // The number is for code and the message for people; 98 is EADDRINUSE on Linux, so the text
    // holds on that platform only.
    EXPECT_EQ(bound.error().os_error, EADDRINUSE);
    EXPECT_EQ(bound.error().message, "Address already in use (os error 98)");
  }
}

}  // namespace
}  // namespace brelvix::app
