/*
 * Checks which process is reported as listening on a TCP port. The tests open real sockets, first
 * in this process and then in a forked child, and compare the reported pid with the known one.
 * Each case takes a fresh port, so an earlier listener can't be mistaken for the current one.
 */
#include "platform/listener_owner.hpp"

#include <csignal>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/serve_process.hpp"

namespace brelvix::platform {
namespace {

// A listening socket on the address, closed with the object; the port is the one given.
class Listener {
 public:
  Listener(const char* address, uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &where.sin_addr);
    // A failed bind or listen isn't reported here; the test has to ask listening() before it
    // relies on the socket.
    listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0 && ::listen(fd_, 4) == 0;
  }
  ~Listener() { ::close(fd_); }
  bool listening() const { return listening_; }

 private:
  int fd_;
  bool listening_ = false;
};

TEST(ListenerOwner, FindsThisProcessOnLoopbackAndAnyButNotOtherAddresses) {
  struct OwnerCase {
    const char* address;
    bool ours;
  };
  constexpr OwnerCase cases[] = {{"127.0.0.1", true}, {"0.0.0.0", true}, {"127.0.0.2", false}};
  for (const auto& c : cases) {
    uint16_t port = testing::free_loopback_port();
    Listener listener(c.address, port);
    ASSERT_TRUE(listener.listening()) << c.address;
    auto want = c.ours ? std::optional<uint32_t>(static_cast<uint32_t>(::getpid())) : std::nullopt;
    EXPECT_EQ(find_listening_pid(port), want) << c.address;
  }
  EXPECT_EQ(find_listening_pid(testing::free_loopback_port()), std::nullopt);
}

TEST(ListenerOwner, NamesTheOtherProcessThatHoldsThePort) {
  uint16_t port = testing::free_loopback_port();
  // The pipe makes the parent wait until the child is listening; without it the lookup could run
  // too early and find nobody.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must not return from here, or it would go on to run the remaining tests as a second
  // copy.
  if (child == 0) {
    Listener listener("127.0.0.1", port);
    char ok = listener.listening() ? '1' : '0';
    (void)::write(ready[1], &ok, 1);
    ::pause();
    ::_exit(0);
  }
  char ok = 0;
  // The read blocks until the child has tried to listen, and the byte says whether that worked.
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  EXPECT_EQ(ok, '1');
  EXPECT_EQ(find_listening_pid(port), static_cast<uint32_t>(child));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace brelvix::platform
