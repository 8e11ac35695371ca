// The real program while ESI accepts connections and never answers: the requests waiting on it
// keep no other request waiting.
#include <gtest/gtest.h>

#include "support/hung_esi_server.hpp"

namespace brelvix::cli {
namespace {

using namespace std::chrono_literals;

constexpr size_t WAITING = 200;

TEST(Serve, AnswersWhatNeedsNoOutsideServiceWhileRequestsWaitOnAHungOne) {
  testing::HungEsiServer server;
  auto waiting = server.start_waiting(WAITING);

  struct Case {
    const char* target;
    bool token;
    int status;
  };
  // The 403 needs no outside service either: a page asked for without the token is refused at
  // once.
  const Case cases[] = {
      {"/health", false, 200}, {"/static/style.css", true, 200}, {"/", false, 403}, {"/industry", true, 200}};
  for (const Case& c : cases) {
    // A one-second limit turns a blocked server into a failed test instead of a stuck one.
    testing::RawConnection connection(server.port(), 1s);
    ASSERT_TRUE(connection.send(testing::raw_request("GET", c.target, server.port(), c.token ? server.token() : "")));
    auto answer = connection.read_answer();
    ASSERT_TRUE(answer) << c.target << " waits behind the requests waiting on ESI";
    EXPECT_EQ(answer->status, c.status) << c.target;
  }
  // Proves that the requests really were held at ESI while the four answers came back.
  EXPECT_GE(server.esi_connections(), WAITING) << "every overview waits on ESI";

  // Once ESI is gone, the held requests have to finish with 200, not with an error.
  server.stop_esi();
  for (size_t i = 0; i < WAITING; ++i) {
    auto answer = waiting[i]->read_answer();
    ASSERT_TRUE(answer) << "overview " << i << " once ESI is gone";
    EXPECT_EQ(answer->status, 200) << i;
  }
  // A new connection shows that the server still works after that.
  testing::RawConnection again(server.port());
  ASSERT_TRUE(again.send(testing::raw_request("GET", "/", server.port(), server.token())));
  auto answer = again.read_answer();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
}

}  // namespace
}  // namespace brelvix::cli
