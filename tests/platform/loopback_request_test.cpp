/*
 * Checks a bare request to a port on this machine against the three ways it can end. A full answer
 * is returned as raw text with its headers, a port without a listener gives nullopt, and a server
 * that accepts but stays silent gives an empty string. Short timeouts keep the last case quick.
 */
#include "platform/loopback_request.hpp"

#include <chrono>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/fake_service.hpp"
#include "support/serve_process.hpp"

namespace brelvix::platform {
namespace {

using namespace std::chrono;

// The second value is the read wait that the silent server test measures.
constexpr LoopbackTimeouts kTimeouts{milliseconds(300), milliseconds(500)};

uint16_t port_of(const testing::FakeService& service) {
  // Takes what follows the last colon, so an address ending in :8080 gives 8080.
  return static_cast<uint16_t>(std::stoi(service.base_url().substr(service.base_url().rfind(':') + 1)));
}

TEST(LoopbackRequest, ReadsTheWholeAnswerUntilTheServerCloses) {
  testing::FakeService service;
  service.on("GET", "/health", testing::FakeResponse{.body = "ok", .content_type = "text/plain"});
  // Connection: close asks the server to hang up after its answer, which is how the end of the
  // answer is known.
  auto answer = loopback_request(port_of(service), "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", kTimeouts);
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(answer->starts_with("HTTP/1.1 200")) << *answer;
  EXPECT_TRUE(answer->ends_with("\r\n\r\nok")) << *answer;
}

TEST(LoopbackRequest, NoListenerIsNoAnswer) {
  EXPECT_EQ(loopback_request(testing::free_loopback_port(), "GET / HTTP/1.1\r\n\r\n", kTimeouts), std::nullopt);
}

TEST(LoopbackRequest, ASilentServerCostsOneReadTimeout) {
  // Accepted by the backlog, never read from or answered.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  uint16_t port = testing::free_loopback_port();
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(port);
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
  ASSERT_EQ(::listen(fd, 4), 0);
  auto start = steady_clock::now();
  auto answer = loopback_request(port, "GET / HTTP/1.1\r\n\r\n", kTimeouts);
  auto took = steady_clock::now() - start;
  ::close(fd);
  // An empty string, unlike nullopt, says that a server was there but sent nothing.
  EXPECT_EQ(answer, std::string());
  // The bounds sit around the 500 ms read timeout: a little under it for coarse timers, and well
  // below what several waits in a row would add up to.
  EXPECT_GE(took, milliseconds(450));
  EXPECT_LT(took, milliseconds(1500));
}

}  // namespace
}  // namespace brelvix::platform
