// The one GET to zKillboard and its back-off, against a fake zKillboard on a manual clock: the
// waits per key, Retry-After, the saved copy that outlives a restart, what a request answers
// and when it is tried again.
#include "app/gank/zkb_access.hpp"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "core/config.hpp"
#include "domain/json_access.hpp"
#include "gank_fixture.hpp"

namespace brelvix::app::testing {
namespace {

using std::chrono::seconds;

// Accepts each connection and closes it at once, without a byte of answer.
class DroppingServer {
 public:
  // The socket is bound and listening before the thread starts, so a client can connect as soon as
  // the constructor returns, even if the thread has not reached accept yet.
  DroppingServer() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, which lets the kernel pick a free one, so parallel test runs don't
    // compete for a fixed number.
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    EXPECT_EQ(::listen(fd_, 8), 0);
    // Reads back the port the kernel chose, in network byte order, for url() to use.
    socklen_t length = sizeof where;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&where), &length);
    port_ = ntohs(where.sin_port);
    // The loop ends when accept returns a negative value, which the destructor brings about.
    thread_ = std::thread([this] {
      for (int client; (client = ::accept(fd_, nullptr, nullptr)) >= 0;) {
        ++accepted_;
        ::close(client);
      }
    });
  }
  // On Linux the shutdown wakes a blocked accept with an error, and closing the descriptor alone
  // would not. Without it the join could wait forever, and without the join, destroying a running
  // thread would end the process.
  ~DroppingServer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/kills/"; }
  int accepted() const { return accepted_; }

 private:
  int fd_;
  uint16_t port_ = 0;
  // Atomic because the server thread counts while the test reads.
  std::atomic<int> accepted_{0};
  std::thread thread_;
};

class ZkbAccessTest : public GankTest {
 protected:
  // The wait a failure of the key leaves, read right after it.
  double wait_after(std::string_view key, std::optional<double> retry_after = std::nullopt) {
    gank_record_outcome(key, ZkbOutcome::failure(retry_after));
    return gank_backoff_remaining(key);
  }
  std::string api(std::string_view path) { return api_base_ + std::string(path); }
};

TEST_F(ZkbAccessTest, FailuresInARowDoubleTheWaitUpToTheKeysCap) {
  // Each key has its own base and cap. For the API key 1920 doubled is 3840, cut to 3600; for the
  // feed 480 doubled is 960, cut to 900. The feed starts at its own 30 after the API key has
  // reached its cap, so the keys don't share a count.
  const std::pair<std::string_view, std::vector<double>> cases[] = {
      {ZKB_API_KEY, {60, 120, 240, 480, 960, 1920, 3600, 3600}},
      {ZKB_FEED_KEY, {30, 60, 120, 240, 480, 900, 900}},
  };
  for (const auto& [key, waits] : cases) {
    for (double want : waits) EXPECT_DOUBLE_EQ(wait_after(key), want) << key;
  }
  // A wait that has passed lets requests out, and the next failure still grows from it.
  advance(3601);
  EXPECT_EQ(gank_backoff_remaining(ZKB_API_KEY), 0);
  // An expired wait is not a success: the stored delay is still 3600, so the next failure stays at
  // the cap and does not go back to 60.
  EXPECT_DOUBLE_EQ(wait_after(ZKB_API_KEY), 3600);
  gank_record_outcome(ZKB_API_KEY, ZkbOutcome::success());
  EXPECT_EQ(gank_backoff_remaining(ZKB_API_KEY), 0);
  EXPECT_DOUBLE_EQ(wait_after(ZKB_API_KEY), 60) << "a success starts again at the base";
}

TEST_F(ZkbAccessTest, ARetryAfterLengthensTheWaitUpToADay) {
  // The header can only lengthen the wait: 10, 0 and -5 all leave the base of 60. It is not bound
  // by the key's cap of 3600 but by a day, so 200000 becomes 86400.
  const std::pair<double, double> cases[] = {{300, 300}, {10, 60}, {200000, 86400}, {0, 60}, {-5, 60}};
  for (auto [retry_after, want] : cases) {
    zkb_backoff_forget();
    EXPECT_DOUBLE_EQ(wait_after(ZKB_API_KEY, retry_after), want) << retry_after;
    // Forgetting alone would not reset the case, because a saved wait is read back from the state.
    // The success removes the saved one, so the next case starts at the base again.
    gank_record_outcome(ZKB_API_KEY, ZkbOutcome::success());
  }
  EXPECT_DOUBLE_EQ(wait_after(ZKB_API_KEY, 300), 300);
  EXPECT_DOUBLE_EQ(wait_after(ZKB_API_KEY), 600) << "the next doubles the stored delay";
}

TEST_F(ZkbAccessTest, AWaitIsSavedAndOutlivesARestart) {
  gank_record_outcome(ZKB_API_KEY, ZkbOutcome::success());
  EXPECT_FALSE(state_written())
      << "a success without a wait writes nothing";
  wait_after(ZKB_FEED_KEY);
  // The saved wait holds the time it ends and the delay that led to it. The delay is needed too,
  // since the next failure doubles it.
  EXPECT_EQ(stored_state().backoff.at("feed"), (domain::BackoffWait{START + 30.0, 30}));
  advance(10);
  // Drops what is held in memory, as a restart would. The wait then comes from the saved state: 30
  // s less the 10 that passed leaves 20.
  zkb_backoff_forget();
  EXPECT_DOUBLE_EQ(gank_backoff_remaining(ZKB_FEED_KEY), 20);
  gank_record_outcome(ZKB_FEED_KEY, ZkbOutcome::success());
  EXPECT_TRUE(stored_state().backoff.empty());
}

TEST_F(ZkbAccessTest, TheKeyIsFeedOnlyForTheWholeFeedBase) {
  // The key is chosen by a plain prefix match on the feed base, so even "x/anything" glued to it
  // counts as feed, while a URL one character short of the base falls to the API key.
  EXPECT_EQ(zkb_backoff_key(feed_base_ + "/sequence.json"), ZKB_FEED_KEY);
  EXPECT_EQ(zkb_backoff_key(feed_base_ + "x/anything"), ZKB_FEED_KEY);
  EXPECT_EQ(zkb_backoff_key(feed_base_.substr(0, feed_base_.size() - 1)), ZKB_API_KEY);
  EXPECT_EQ(zkb_backoff_key(api("/systemID/30000142/")), ZKB_API_KEY);
}

TEST_F(ZkbAccessTest, RetryAfterIsAPlainNumberOfSeconds) {
  // Blanks around the number are dropped, but a date, an empty value or any stray byte after the
  // digits gives no value at all. Zero and negative numbers pass through here; it is the recording
  // of the failure that raises them to the base.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {" 120 ", 120.0},   {"\t2.5", 2.5},  {"300", 300.0}, {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt},
      {"12\xC3\xA9", std::nullopt}, {"1\x01", std::nullopt}, {"", std::nullopt}, {"0", 0.0}, {"-5", -5.0},
  };
  for (auto [header, want] : cases) {
    core::http::Response response;
    response.headers = {{"Retry-After", header}};
    EXPECT_EQ(zkb_retry_after(response), want) << header;
  }
  EXPECT_EQ(zkb_retry_after(core::http::Response{}), std::nullopt);
}

TEST_F(ZkbAccessTest, AnswersJsonNotFoundOrTheFailure) {
  fake_.on("GET", "/api/kills/", json_answer(R"([{"killmail_id":1}])"));
  // The answer has two layers: the outer one holds the failure text, and the inner one is empty
  // when zKillboard answered 404. Both must be checked before the JSON is used.
  auto kills = zkb_get_json(api("/kills/"));
  ASSERT_TRUE(kills && *kills);
  EXPECT_EQ((**kills)[0]["killmail_id"], 1);
  EXPECT_EQ(fake_.requests("GET", "/api/kills/")[0].header("User-Agent"), core::default_user_agent());

  // Leaves a 30 s wait and lets it pass, so the feed request below is really sent. Had the 404 not
  // counted as a success, the next failure would double the stored delay to 60.
  wait_after(ZKB_FEED_KEY);
  advance(31);
  fake_.on("GET", "/feed/5001.json", FakeResponse{.status = 404, .body = "not yet"});
  EXPECT_EQ(zkb_get_json(feed_base_ + "/5001.json"), ZkbAnswer(std::nullopt));
  EXPECT_DOUBLE_EQ(wait_after(ZKB_FEED_KEY), 30) << "the 404 cleared the wait";

  // The 120 in the header is longer than the base of 60, so it becomes the wait.
  fake_.on("GET", "/api/down/", FakeResponse{.status = 503, .headers = {{"Retry-After", " 120 "}}, .body = "busy"});
  EXPECT_EQ(zkb_get_json(api("/down/")), ZkbAnswer(std::unexpected("zKillboard answered 503")));
  EXPECT_DOUBLE_EQ(gank_backoff_remaining(ZKB_API_KEY), 120);
  EXPECT_EQ(fake_.count("GET", "/api/down/"), 1u) << "a bad status is not tried again";
}

TEST_F(ZkbAccessTest, AnAnswerThatIsNotJsonHoldsTheNextRequestBack) {
  fake_.on("GET", "/api/page/", FakeResponse{.body = "<html>", .content_type = "text/html"});
  auto first = zkb_get_json(api("/page/"));
  ASSERT_FALSE(first);
  EXPECT_EQ(first.error(), "zKillboard's answer is not JSON");
  EXPECT_EQ(zkb_get_json(api("/page/")),
            ZkbAnswer(std::unexpected("waiting 60 s before asking again (it was slow or refused)")));
  // 60 less 47.8 leaves 12.2 s, which the text rounds up to 13 so that it never names too short a
  // wait. The other path is refused too, because the wait belongs to the key and not to the URL.
  advance(47.8);
  EXPECT_EQ(zkb_get_json(api("/other/")),
            ZkbAnswer(std::unexpected("waiting 13 s before asking again (it was slow or refused)")));
  EXPECT_EQ(fake_.requests().size(), 1u) << "refused requests are never sent";
  EXPECT_NEAR(gank_backoff_remaining(ZKB_API_KEY), 12.2, 1e-6) << "nor recorded";
}

TEST_F(ZkbAccessTest, ARefusalAnsweredWithStatus200IsAFailureWithZkillboardsText) {
  // Only an object with an "error" member is a refusal. Its text is passed on as it is, and an
  // error that is no string is passed on as JSON text. A list is taken as an answer even if its
  // entries have such a member.
  const std::pair<const char*, ZkbAnswer> kCases[] = {
      {R"({"error":"Invalid type or value: systemID=abc"})",
       ZkbAnswer(std::unexpected("Invalid type or value: systemID=abc"))},
      {R"({"error":{"code":7}})", ZkbAnswer(std::unexpected(R"({"code":7})"))},
      {R"({"killmail_id":1})", ZkbAnswer(json{{"killmail_id", 1}})},
      {R"([{"error":"a list is kills"}])", ZkbAnswer(json::array({{{"error", "a list is kills"}}}))},
  };
  for (const auto& [body, want] : kCases) {
    zkb_backoff_forget();
    gank_record_outcome(ZKB_API_KEY, ZkbOutcome::success());
    fake_.on("GET", "/api/asked/", FakeResponse{.headers = {{"Retry-After", "300"}}, .body = body});
    EXPECT_EQ(zkb_get_json(api("/asked/")), want) << body;
    EXPECT_DOUBLE_EQ(gank_backoff_remaining(ZKB_API_KEY), want ? 0 : 60) << body << ": a 200's Retry-After is not read";
  }
}

TEST_F(ZkbAccessTest, ADroppedConnectionIsTriedOnceMoreTwoSecondsLater) {
  DroppingServer dropping;
  // The pause before the second try moves the manual clock, so the two seconds can be checked
  // without waiting for them.
  auto before = clock_.monotonic_now();
  auto answer = zkb_get_json(dropping.url());
  ASSERT_FALSE(answer);
  EXPECT_FALSE(answer.error().empty());
  EXPECT_EQ(dropping.accepted(), 2);
  EXPECT_EQ(clock_.monotonic_now() - before, seconds(2));
  // Two connections were dropped but only one failure is recorded; two would have left 120.
  EXPECT_DOUBLE_EQ(gank_backoff_remaining(ZKB_API_KEY), 60);
}

TEST_F(ZkbAccessTest, AFeedPackageReadWithSimdjsonAnswersAsTheJsonReading) {
  struct Case {
    int status;
    std::string body;
    std::optional<int64_t> id;  // of a JSON answer
    std::string error;  // of a failure, which holds the feed back 30 s
  };
  // Both readings must agree on the hard inputs: a byte order mark is skipped, an integer too
  // large for 64 bits does not spoil the document, and a trailing comma makes it invalid. A 404
  // gives neither an id nor an error.
  const Case cases[] = {
      {200, R"({"killmail_id": 7, "zkb": {"labels": ["ganked"]}})", 7, ""},
      {200, "\xEF\xBB\xBF{\"killmail_id\": 8}", 8, ""},
      {200, R"({"killmail_id": 9, "big": 123456789012345678901234567890})", 9, ""},
      {404, "not yet", std::nullopt, ""},
      {500, "down", std::nullopt, "zKillboard answered 500"},
      {200, "<html>", std::nullopt, "zKillboard's answer is not JSON"},
      {200, R"({"killmail_id": 10,})", std::nullopt, "zKillboard's answer is not JSON"},
  };
  // Shared by all the cases, and it outlives the elements read through it. The id is copied out of
  // each element before the next read.
  core::JsonDomReader reader;
  int n = 0;
  for (const Case& c : cases) {
    std::string path = fmt::format("/feed/{}.json", ++n);
    fake_.on("GET", path, FakeResponse{.status = c.status, .body = c.body});
    for (bool simdjson : {true, false}) {
      // Clears the wait that a failing reading left; otherwise the next request would be refused
      // without being sent.
      gank_record_outcome(ZKB_FEED_KEY, ZkbOutcome::success());
      std::optional<int64_t> id;
      std::string error;
      if (simdjson) {
        // The feed base already ends in "/feed", so those five characters are cut from the path:
        // "/feed/1.json" becomes "/1.json".
        auto answer = zkb_get_element(feed_base_ + path.substr(5), reader);
        if (!answer) error = answer.error();
        if (answer && *answer) id = domain::JsonAccess<simdjson::dom::element>::integer((**answer)["killmail_id"].value());
      } else {
        auto answer = zkb_get_json(feed_base_ + path.substr(5));
        if (!answer) error = answer.error();
        if (answer && *answer) id = domain::json_integer(**answer, "killmail_id");
      }
      EXPECT_EQ(id, c.id) << c.body << (simdjson ? " (simdjson)" : "");
      EXPECT_EQ(error, c.error) << c.body << (simdjson ? " (simdjson)" : "");
      EXPECT_DOUBLE_EQ(gank_backoff_remaining(ZKB_FEED_KEY), c.error.empty() ? 0 : 30) << c.body;
    }
  }
}

}  // namespace
}  // namespace brelvix::app::testing
