/*
 * Drives the HTTP client over real loopback sockets, through send() for bodies in memory and
 * download_to_file() for bodies written to disk. FakeService answers by method and path and logs
 * what arrived, while CountingServer keeps connections open and counts them. send() treats an
 * error status as an ordinary response; download_to_file() turns it into an error and leaves no
 * file. A connection is kept per thread and used again, so many tests send several requests in a
 * row and check that nothing of one, finished or cut off, shows in the next.
 */
#include "core/http/http_client.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <httplib.h>

#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "support/fake_service.hpp"
#include "support/loopback_server.hpp"
#include "support/temp_home.hpp"

namespace brelvix::core::http {
namespace {

using testing::FakeResponse;
using testing::FakeService;
using testing::ReceivedRequest;

// Tests change the returned copy where they need other values. The time limits keep a hanging
// transfer from stalling the run for more than about ten seconds.
Request get(const FakeService& fake, const std::string& path) {
  Request request;
  request.url = fake.base_url() + path;
  request.user_agent = "brelvix-test/1 (me@example.com)";
  request.timeouts.connect = std::chrono::seconds(5);
  request.timeouts.overall = std::chrono::seconds(10);
  return request;
}

std::string read_file(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string, so callers compare with text that is
  // not empty.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HttpSend, ReturnsStatusHeadersAndBodyAndSendsWhatTheCallerGave) {
  FakeService fake;
  fake.on("POST", "/things", FakeResponse{.status = 201, .headers = {{"X-Pages", "3"}}, .body = "made"});
  Request request = get(fake, "/things?page=2");
  request.method = "POST";
  request.body = R"({"a":1})";
  request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer t"}};

  auto response = send(request);

  ASSERT_TRUE(response) << response.error().message;
  EXPECT_EQ(response->status, 201);
  EXPECT_EQ(response->body, "made");
  // The server sent X-Pages; the name is matched without regard to case, and a header that was not
  // sent gives an empty optional.
  EXPECT_EQ(response->header("x-pages"), "3");
  EXPECT_EQ(response->header("X-PAGES"), "3");
  EXPECT_FALSE(response->header("ETag"));
  auto seen = fake.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  // The query is logged apart from the path, without its question mark, so the answer set for
  // /things also serves /things?page=2.
  EXPECT_EQ(seen[0].query, "page=2");
  EXPECT_EQ(seen[0].body, R"({"a":1})");
  EXPECT_EQ(seen[0].header("user-agent"), "brelvix-test/1 (me@example.com)");
  EXPECT_EQ(seen[0].header("Authorization"), "Bearer t");
  // The client offers gzip without being asked. The header may list other encodings too, hence the
  // search, and a missing header becomes an empty string in which nothing is found.
  EXPECT_NE(seen[0].header("Accept-Encoding").value_or("").find("gzip"), std::string::npos);
}

// A gzip member holding the text in one stored (uncompressed) deflate block.
std::string gzip(const std::string& text) {
  // The CRC-32 that gzip requires starts from all ones and is inverted at the end.
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : text) {
    crc ^= c;
    // The mask 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
    // polynomial is mixed in only for a set bit.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc = ~crc;
  // Appends the lowest byte first, as gzip and deflate expect: 16 in two bytes becomes 10 00 in
  // hex.
  auto le = [](std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  // The length is given because the literal contains zero bytes; without it the string would end
  // after the third byte.
  std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff\x01", 11);
  auto size = static_cast<uint32_t>(text.size());
  // A stored block carries its length in 16 bits, then the same bits inverted, so the text must
  // stay below 65536 bytes. The 16 bytes of "hello, capsuleer" give 10 00 and ef ff.
  le(out, size, 2);
  le(out, ~size & 0xFFFF, 2);
  out += text;
  // The trailer holds the checksum and the length of the plain text, and a decoder compares both
  // with what it unpacked.
  le(out, crc, 4);
  le(out, size, 4);
  return out;
}

TEST(HttpSend, DecodesAGzipBody) {
  FakeService fake;
  fake.on("GET", "/zipped", FakeResponse{.headers = {{"Content-Encoding", "gzip"}}, .body = gzip("hello, capsuleer")});
  auto response = send(get(fake, "/zipped"));
  ASSERT_TRUE(response) << response.error().message;
  EXPECT_EQ(response->body, "hello, capsuleer");
}

TEST(HttpSend, AnErrorStatusIsAResponseAndStatusErrorNamesIt) {
  FakeService fake;
  fake.on("GET", "/gone", FakeResponse{.status = 404, .body = "nope"});
  auto response = send(get(fake, "/gone?secret=1"));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 404);
  auto error = status_error(response->status, get(fake, "/gone?secret=1").url);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, HttpErrorKind::Status);
  // The message drops the query, so a secret passed there does not end up in error texts.
  EXPECT_EQ(error->message, "HTTP status 404 for " + fake.base_url() + "/gone");
  // A 304 is not an error status, so there is nothing to report.
  EXPECT_FALSE(status_error(304, "x"));
}

TEST(HttpSend, FollowsRedirectsOnlyWhenAllowed) {
  FakeService fake;
  fake.on("GET", "/old", FakeResponse{.status = 302, .headers = {{"Location", "/new"}}});
  fake.on("GET", "/new", FakeResponse{.body = "moved here"});
  Request request = get(fake, "/old");

  // Without the allowance the 302 itself is the response and its target is never asked for.
  auto kept = send(request);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->status, 302);
  EXPECT_EQ(fake.count("GET", "/new"), 0u);

  request.follow_redirects = true;
  auto followed = send(request);
  ASSERT_TRUE(followed);
  EXPECT_EQ(followed->status, 200);
  EXPECT_EQ(followed->body, "moved here");
  // The headers are those of the final answer alone; the first hop's Location must not be mixed
  // in.
  EXPECT_FALSE(followed->header("Location"));
}

TEST(HttpSend, TransportFailuresAreErrors) {
  std::string refused_url;
  {
    // Borrows the address of a service that is gone when the block ends, so the later connection
    // attempt finds nobody listening.
    FakeService gone;
    refused_url = gone.base_url() + "/x";
  }
  FakeService fake;
  fake.on("GET", "/slow", FakeResponse{.body = "late", .delay = std::chrono::seconds(5)});
  // This body breaks off at its start and counts as a Transport failure; the download that breaks
  // after 50000 bytes further down is a Body failure.
  fake.on("GET", "/broken", FakeResponse{.body = "abc", .break_after = 0});
  Request slow = get(fake, "/slow");
  // The answer takes five seconds, so this limit must end the request well before it comes.
  slow.timeouts.overall = std::chrono::milliseconds(200);
  Request refused = get(fake, "/x");
  refused.url = refused_url;
  Request injected = get(fake, "/x");
  // Sent as it stands, the line break would end this header and begin a second Host header, so the
  // request has to be refused.
  injected.headers = {{"X-Evil", "a\r\nHost: elsewhere"}};
  Request bad_scheme = get(fake, "/x");
  // A file URL would read from the local disk, so only the scheme decides that this request fails.
  bad_scheme.url = "file:///etc/passwd";

  for (const Request& request : {slow, refused, get(fake, "/broken"), injected, bad_scheme}) {
    auto response = send(request);
    ASSERT_FALSE(response) << request.url;
    EXPECT_EQ(response.error().kind, HttpErrorKind::Transport) << request.url;
    EXPECT_FALSE(response.error().message.empty());
  }
  // The request with the line break is the only one in the list aimed at /x on the running
  // service, so a count of zero shows that it was refused before anything was sent.
  EXPECT_EQ(fake.count("GET", "/x"), 0u);
}

TEST(HttpSend, ABodyBeyondTheCallersCapFails) {
  FakeService fake;
  fake.on("GET", "/big", FakeResponse{.body = std::string(5000, 'b')});
  Request request = get(fake, "/big");
  // The cap is inclusive: a body of 5000 bytes fails at 4999 and passes at 5000.
  request.max_body_bytes = 4999;
  auto response = send(request);
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().kind, HttpErrorKind::Body);
  request.max_body_bytes = 5000;
  EXPECT_TRUE(send(request));
}

TEST(HttpSend, NoOptionOfOneRequestReachesTheNextOnTheSameThread) {
  // For each case, first alters the request that might leave something behind and second alters
  // the one that follows. check sees only the second request and its response.
  struct Case {
    const char* name;
    std::function<void(Request&)> first;
    std::function<void(Request&)> second;
    std::function<void(const ReceivedRequest&, const Response&)> check;
  };
  auto nothing = [](Request&) {};
  const Case cases[] = {
      {"a header", [](Request& r) { r.headers = {{"X-First", "1"}}; }, nothing,
       [](const ReceivedRequest& seen, const Response&) { EXPECT_FALSE(seen.header("X-First")); }},
      {"a method", [](Request& r) { r.method = "DELETE"; }, nothing,
       [](const ReceivedRequest& seen, const Response&) { EXPECT_EQ(seen.method, "GET"); }},
      {"a body",
       [](Request& r) {
         r.method = "POST";
         r.body = "first body";
       },
       nothing,
       [](const ReceivedRequest& seen, const Response&) {
         // A POST left over from the first request would show here as the method or as its body.
         EXPECT_EQ(seen.method, "GET");
         EXPECT_EQ(seen.body, "");
       }},
      {"a HEAD", [](Request& r) { r.method = "HEAD"; }, nothing,
       [](const ReceivedRequest&, const Response& response) { EXPECT_EQ(response.body, "second"); }},
      {"a User-Agent", [](Request& r) { r.user_agent = "first-agent/1"; }, [](Request& r) { r.user_agent.clear(); },
       [](const ReceivedRequest& seen, const Response&) { EXPECT_NE(seen.header("User-Agent"), "first-agent/1"); }},
      {"gzip", nothing, [](Request& r) { r.accept_gzip = false; },
       [](const ReceivedRequest& seen, const Response&) { EXPECT_FALSE(seen.header("Accept-Encoding")); }},
      {"a redirect allowance",
       [](Request& r) {
         // Replaces everything from the last slash on, so /first becomes /old and the service's
         // address stays.
         r.url.replace(r.url.rfind('/'), std::string::npos, "/old");
         r.follow_redirects = true;
       },
       [](Request& r) { r.url.replace(r.url.rfind('/'), std::string::npos, "/old"); },
       [](const ReceivedRequest& seen, const Response& response) {
         // The first request followed /old to /new. The second asks for /old without that
         // allowance, so it has to stop at the 302.
         EXPECT_EQ(seen.path, "/old");
         EXPECT_EQ(response.status, 302);
       }},
  };
  for (const Case& c : cases) {
    FakeService fake;
    // HEAD gets no answer of its own; any status is a response to send(), so the check on the
    // first request asks only that one came back.
    for (const char* method : {"GET", "POST", "DELETE"}) fake.on(method, "/first", FakeResponse{.body = "first"});
    fake.on("GET", "/second", FakeResponse{.body = "second"});
    fake.on("GET", "/old", FakeResponse{.status = 302, .headers = {{"Location", "/new"}}});
    fake.on("GET", "/new", FakeResponse{.body = "moved"});
    Request first = get(fake, "/first");
    c.first(first);
    ASSERT_TRUE(send(first)) << c.name;
    // With the log emptied, the one request seen afterwards is the second.
    fake.clear_requests();
    Request second = get(fake, "/second");
    c.second(second);

    auto response = send(second);

    ASSERT_TRUE(response) << c.name << ": " << response.error().message;
    auto seen = fake.requests();
    ASSERT_EQ(seen.size(), 1u) << c.name;
    SCOPED_TRACE(c.name);
    c.check(seen[0], *response);
  }
}

// Keeps connections open between requests and tells them apart by the client's port.
class CountingServer {
 public:
  // The step over the cap allows half of this, 50000 bytes, so its transfer is cut off with data
  // still to come.
  static constexpr size_t BIG = 100000;

  CountingServer() {
    auto server = std::make_unique<httplib::Server>();
    // Far more requests than a test sends on one connection, so the server does not close one on
    // account of this limit and blur the count.
    server->set_keep_alive_max_count(100);
    server->Get("/small", [this](const httplib::Request& req, httplib::Response& res) {
      note(req);
      res.set_content("small", "text/plain");
    });
    server->Get("/big", [this](const httplib::Request& req, httplib::Response& res) {
      note(req);
      res.set_content(std::string(BIG, 'b'), "text/plain");
    });
    // Answers only once the server goes, long after the client gave up.
    server->Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
      note(req);
      std::unique_lock lock(mutex_);
      // The condition is tested before sleeping and after each wake-up, so a handler that starts
      // late or wakes for no reason behaves the same.
      stopping_changed_.wait(lock, [this] { return stopping_; });
      res.set_content("late", "text/plain");
    });
    server_.emplace(std::move(server));
  }
  ~CountingServer() {
    {
      // Set under the lock so that a handler cannot miss it between testing the flag and going to
      // sleep. This body runs before server_ is destroyed, so a handler held in /slow is released
      // before the server has to stop.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    stopping_changed_.notify_all();
  }

  int port() const { return server_->port(); }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port()) + path; }
  size_t connections() const {
    std::lock_guard lock(mutex_);
    return client_ports_.size();
  }

 private:
  // Runs on the server's threads, hence the lock. Several requests over one connection come from
  // the same port and count once in the set.
  void note(const httplib::Request& req) {
    std::lock_guard lock(mutex_);
    client_ports_.insert(req.remote_port);
  }

  // Mutable so that the const connections() can lock it.
  mutable std::mutex mutex_;
  std::condition_variable stopping_changed_;
  bool stopping_ = false;
  std::set<int> client_ports_;
  // Last, so that it stops before the state its handlers use goes.
  std::optional<testing::LoopbackServer> server_;
};

TEST(HttpSend, RequestsOfOneThreadShareAConnectionThatNoCutOffTransferPoisons) {
  // The over the cap and timed out steps abandon an answer midway. Their connection cannot carry
  // another request, so the next step needs a new one.
  enum class Step { Small, SmallOnItsOwn, Big, BigOverTheCap, SlowTimedOut, BigDownloaded };
  struct Case {
    const char* name;
    std::vector<std::vector<Step>> threads;  // run side by side, each its steps in turn
    size_t connections;
  };
  // In the last case the middle request opens a connection of its own and the third goes back to
  // the first one, which makes two and not three. Two threads do not share, so each brings its
  // own.
  const Case cases[] = {
      {"two GETs on one thread", {{Step::Small, Step::Big}}, 1},
      {"a download, then a GET", {{Step::BigDownloaded, Step::Small}}, 1},
      {"a GET over its size cap, then a GET", {{Step::BigOverTheCap, Step::Big}}, 2},
      {"a GET that timed out, then a GET", {{Step::SlowTimedOut, Step::Small}}, 2},
      {"two threads", {{Step::Small, Step::Small}, {Step::Big, Step::Small}}, 2},
      {"a GET on its own connection between two GETs", {{Step::Small, Step::SmallOnItsOwn, Step::Small}}, 2},
  };
  std::filesystem::path dir = testing::make_temp_dir("brelvix-http-");
  for (const Case& c : cases) {
    // A new server for each case starts the count at zero.
    CountingServer server;
    std::vector<std::thread> threads;
    // Each thread ends, and lets its connection go, before the server stops.
    for (size_t t = 0; t < c.threads.size(); ++t) {
      // The index is copied because the loop goes on changing it; the rest is captured by
      // reference and outlives the threads, which are joined below. A failed ASSERT returns from
      // this lambda only and skips that thread's remaining steps.
      threads.emplace_back([&, t] {
        for (Step step : c.threads[t]) {
          Request request;
          request.timeouts.connect = std::chrono::seconds(5);
          request.timeouts.overall = std::chrono::seconds(10);
          switch (step) {
            case Step::Small:
            case Step::SmallOnItsOwn: {
              request.url = server.url("/small");
              request.own_connection = step == Step::SmallOnItsOwn;
              auto response = send(request);
              ASSERT_TRUE(response) << c.name << ": " << response.error().message;
              EXPECT_EQ(response->body, "small") << c.name;
              break;
            }
            case Step::Big:
            case Step::BigOverTheCap: {
              request.url = server.url("/big");
              if (step == Step::BigOverTheCap) request.max_body_bytes = CountingServer::BIG / 2;
              auto response = send(request);
              // The same address must succeed without the cap and fail with it.
              ASSERT_EQ(response.has_value(), step == Step::Big) << c.name;
              if (response) {
                EXPECT_EQ(response->body, std::string(CountingServer::BIG, 'b')) << c.name;
              }
              break;
            }
            case Step::SlowTimedOut: {
              request.url = server.url("/slow");
              request.timeouts.overall = std::chrono::milliseconds(100);
              EXPECT_FALSE(send(request)) << c.name;
              break;
            }
            case Step::BigDownloaded: {
              request.url = server.url("/big");
              // The thread's index keeps downloads of different threads apart. An old file is
              // removed first because a download does not write to a path that already exists.
              std::filesystem::path file = dir / ("thread-" + std::to_string(t));
              std::filesystem::remove(file);
              auto done = download_to_file(request, file, 1 << 20, nullptr);
              ASSERT_TRUE(done) << c.name << ": " << done.error().message;
              EXPECT_EQ(done->written, CountingServer::BIG) << c.name;
              break;
            }
          }
        }
      });
    }
    // Joining first makes the count final and ends the clients before the server is destroyed.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(server.connections(), c.connections) << c.name;
  }
  std::filesystem::remove_all(dir);
}

// The sockets of this process connected to `port` on loopback, by descriptor.
std::vector<int> sockets_connected_to(int port) {
  std::vector<int> found;
  // Linux lists the open descriptors of a process here, each entry named by its number.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::stoi(entry.path().filename().string());
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    // The call fails for anything that is not a connected socket, the descriptor of the directory
    // being read included, and those are passed over. The server's own ends live in this process
    // too, but their peer is the client's port, so they do not match.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0 && peer.sin_family == AF_INET &&
        ntohs(peer.sin_port) == port) {
      found.push_back(fd);
    }
  }
  return found;
}

TEST(HttpSend, AKeptConnectionIsNotInheritedByStartedPrograms) {
  CountingServer server;
  // A new thread begins without a kept connection, and the check runs inside it because the
  // connection goes when the thread ends.
  std::thread([&] {
    Request request;
    request.url = server.url("/small");
    ASSERT_TRUE(send(request));
    std::vector<int> kept = sockets_connected_to(server.port());
    ASSERT_EQ(kept.size(), 1u);
    // With this flag the kernel closes the descriptor on exec, so a started program does not hold
    // the connection open.
    EXPECT_TRUE(::fcntl(kept[0], F_GETFD) & FD_CLOEXEC);
  }).join();
}

class HttpDownload : public ::testing::Test {
 protected:
  std::filesystem::path dir_ = testing::make_temp_dir("brelvix-http-");
  // Built from dir_, which must therefore be declared first. Only the path is set here, since a
  // download has to create the file itself.
  std::filesystem::path target_ = dir_ / "file.bin";
  ~HttpDownload() override { std::filesystem::remove_all(dir_); }
};

TEST_F(HttpDownload, StreamsTheBodyIntoANewPrivateFileWithProgress) {
  FakeService fake;
  std::string body(200000, 'x');
  fake.on("GET", "/big", FakeResponse{.body = body});
  std::vector<DownloadProgress> seen;

  auto done = download_to_file(get(fake, "/big"), target_, 1 << 20, [&](const DownloadProgress& p) { seen.push_back(p); });

  ASSERT_TRUE(done) << done.error().message;
  EXPECT_EQ(done->status, 200);
  EXPECT_EQ(done->written, body.size());
  // The length the server announced, reported apart from the number of bytes written.
  EXPECT_EQ(done->content_length, body.size());
  EXPECT_EQ(read_file(target_), body);
  struct stat info {};
  ASSERT_EQ(::stat(target_.c_str(), &info), 0);
  // The mask leaves the permission bits alone: the owner may read and write, others have no
  // access.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_FALSE(seen.empty());
  // The last progress call must report the whole body, however many calls came before it.
  EXPECT_EQ(seen.back().written, body.size());
  EXPECT_EQ(seen.back().content_length, body.size());
}

TEST_F(HttpDownload, ABodyThatEndsBeforeItsLengthIsReportedNotFailed) {
  FakeService fake;
  fake.on("GET", "/short", FakeResponse{.body = std::string(600, 'y'), .announced_length = 1000});
  auto done = download_to_file(get(fake, "/short"), target_, 1 << 20, nullptr);
  // A short body is a success here, so a caller who needs the whole file must compare written with
  // content_length: 600 against 1000.
  ASSERT_TRUE(done) << done.error().message;
  EXPECT_EQ(done->written, 600u);
  EXPECT_EQ(done->content_length, 1000u);
}

TEST_F(HttpDownload, FailuresLeaveNoFile) {
  struct Case {
    const char* name;
    FakeResponse response;
    uint64_t cap;
    HttpErrorKind kind;
  };
  const Case cases[] = {
      {"error status", FakeResponse{.status = 503, .body = "busy"}, 1 << 20, HttpErrorKind::Status},
      {"broken body", FakeResponse{.body = std::string(100000, 'z'), .break_after = 50000}, 1 << 20,
       HttpErrorKind::Body},
      {"over the cap", FakeResponse{.body = std::string(5000, 'z')}, 4000, HttpErrorKind::Body},
  };
  // The cases share one target path. A file left by one of them would make the next fail with the
  // File kind instead of its own.
  for (const Case& c : cases) {
    FakeService fake;
    fake.on("GET", "/f", c.response);
    auto done = download_to_file(get(fake, "/f"), target_, c.cap, nullptr);
    ASSERT_FALSE(done) << c.name;
    EXPECT_EQ(done.error().kind, c.kind) << c.name << ": " << done.error().message;
    EXPECT_FALSE(std::filesystem::exists(target_)) << c.name;
  }
}

TEST_F(HttpDownload, ARequestFromInsideTheProgressCallbackRunsOnItsOwn) {
  FakeService fake;
  fake.on("GET", "/big", FakeResponse{.body = std::string(200000, 'x')});
  fake.on("GET", "/inner", FakeResponse{.body = "inner"});
  std::vector<std::string> inner_bodies;

  // The callback runs while the outer transfer is still using the thread's kept connection, so the
  // inner send() must not disturb it.
  auto done = download_to_file(get(fake, "/big"), target_, 1 << 20, [&](const DownloadProgress&) {
    auto inner = send(get(fake, "/inner"));
    // On failure the error text is stored instead, so the comparison below shows the reason.
    inner_bodies.push_back(inner ? inner->body : inner.error().message);
  });

  ASSERT_TRUE(done) << done.error().message;
  EXPECT_EQ(read_file(target_), std::string(200000, 'x'));
  ASSERT_FALSE(inner_bodies.empty());
  for (const std::string& body : inner_bodies) EXPECT_EQ(body, "inner");
  // Once the download is over, ordinary requests on this thread must work as before.
  auto after = send(get(fake, "/inner"));
  ASSERT_TRUE(after) << after.error().message;
  EXPECT_EQ(after->body, "inner");
}

TEST_F(HttpDownload, NeverWritesThroughAFileOrLinkAlreadyThere) {
  FakeService fake;
  fake.on("GET", "/f", FakeResponse{.body = "new"});
  std::filesystem::path victim = dir_ / "victim";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // download starts.
  std::ofstream(victim) << "keep";
  std::filesystem::create_symlink(victim, target_);

  auto done = download_to_file(get(fake, "/f"), target_, 1 << 20, nullptr);

  // An open that followed the link would replace the text in victim. The download fails instead
  // and leaves the link alone, since it removes only what it created.
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().kind, HttpErrorKind::File);
  EXPECT_EQ(read_file(victim), "keep");
  EXPECT_TRUE(std::filesystem::is_symlink(target_));
}

}  // namespace
}  // namespace brelvix::core::http
