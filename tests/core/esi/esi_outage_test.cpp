/*
 * Tests the pause that follows when ESI is found down. A call that uses up its four attempts on
 * 503 answers or dropped connections starts a 30 second pause, during which other calls fail at
 * once with a sentence counting down the seconds left. When the time is over, one call may ask
 * again, and its outcome ends the pause or starts a new one. The pause outlives a single client,
 * so the fixture clears it around each test. Time moves only through the recording clock.
 */
#include "core/esi/esi_outage.hpp"

#include <future>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "core/esi/esi_client.hpp"
#include "esi_fixture.hpp"
#include "support/silent_service.hpp"

namespace brelvix::core {
namespace {

using testing::FakeResponse;

constexpr std::string_view DATASOURCE_DOWN = R"({"error": "The datasource tranquility is temporarily unavailable"})";
// The words after "HTTP 503:" are the "error" member of DATASOURCE_DOWN, so the two texts must
// change together. The braces take the seconds left.
constexpr std::string_view DOWN_503 =
    "ESI can't be reached right now and will be asked again in {} s (HTTP 503: The datasource tranquility is "
    "temporarily unavailable).";

std::string down_503(int seconds) { return fmt::format(fmt::runtime(DOWN_503), seconds); }

class EsiOutageTest : public EsiTest {
 protected:
  // Cleared before and after, so that a pause neither comes in from an earlier test nor reaches a
  // later one in the same process.
  EsiOutageTest() { esi_outage_forget(); }
  ~EsiOutageTest() override { esi_outage_forget(); }

  EsiClient client() {
    auto made = EsiClient::anonymous();
    EXPECT_TRUE(made) << made.error().display_text();
    return std::move(*made);
  }
  // There is no Retry-After header, so the retries wait the plain 1, 2 and 4 seconds.
  void answer_down(const std::string& path) { fake_.on("GET", path, FakeResponse{503, {}, std::string(DATASOURCE_DOWN)}); }
};

TEST_F(EsiOutageTest, AnswersOf503PauseEveryCallUntilAnAnswerComes) {
  answer_down("/status/");
  answer_down("/characters/7/");
  EsiClient esi = client();

  // The call that finds ESI down retries as always, then fails with the pause's sentence.
  auto first = esi.get("/status/");
  ASSERT_FALSE(first);
  EXPECT_TRUE(first.error().esi_down);
  // The full 30 seconds are left: the pause counts from the last failed attempt, not from the
  // start of the call, which was 7 seconds of waits earlier.
  EXPECT_EQ(first.error().display_text(), down_503(30));
  EXPECT_EQ(clock_.waits(), (std::vector<double>{1.0, 2.0, 4.0}));
  EXPECT_EQ(fake_.count("GET", "/status/"), 4u);

  // Inside the pause every call, of any route and method, fails at once and sends nothing.
  clock_.advance(std::chrono::seconds(12));
  auto read = esi.get("/characters/7/");
  ASSERT_FALSE(read);
  // 12 of the 30 seconds have passed, so 18 are left.
  EXPECT_EQ(read.error().display_text(), down_503(18));
  EXPECT_EQ(read.error().path, "/characters/7/");
  auto posted = esi.post_json("/ui/autopilot/waypoint/", nullptr);
  ASSERT_FALSE(posted);
  EXPECT_EQ(posted.error().display_text(), down_503(18));
  // Still the four attempts of the first call. Neither the read nor the post reached the service.
  EXPECT_EQ(fake_.requests().size(), 4u);
  EXPECT_EQ(clock_.waits().size(), 3u);

  // A page may ask what the pause is without taking the call that asks again.
  EXPECT_EQ(esi_down_sentence(), down_503(18));
  // 12 + 19 = 31 seconds, just past the pause. No call has asked yet, and reading the sentence
  // must leave that turn to the next call.
  clock_.advance(std::chrono::seconds(19));
  EXPECT_EQ(esi_down_sentence(),
            "ESI can't be reached right now and is being asked again (HTTP 503: The datasource tranquility is "
            "temporarily unavailable).");

  // After the wait one call asks again; ESI still down starts the pause again.
  EXPECT_EQ(esi.get("/characters/7/").error().display_text(), down_503(30));
  // The call that asked again made all four attempts. These are its first requests, since the
  // earlier read was refused unsent.
  EXPECT_EQ(fake_.count("GET", "/characters/7/"), 4u);
  EXPECT_EQ(esi.get("/status/").error().display_text(), down_503(30));
  // Unchanged since the very first call: the new pause refused this one.
  EXPECT_EQ(fake_.count("GET", "/status/"), 4u);

  // ESI answers again: the first call after the wait ends the pause.
  fake_.on("GET", "/status/", FakeResponse{200, {}, R"({"players":1})"});
  fake_.on("GET", "/characters/7/", FakeResponse{200, {}, R"({"name":"Ava"})"});
  // The clock must pass the second pause, which began when the asking call failed.
  clock_.advance(std::chrono::seconds(31));
  ASSERT_TRUE(esi.get("/status/"));
  EXPECT_FALSE(esi_down_sentence());
  ASSERT_TRUE(esi.get("/characters/7/"));
  // Four failed attempts before, plus this one that was answered.
  EXPECT_EQ(fake_.count("GET", "/characters/7/"), 5u);
}

TEST_F(EsiOutageTest, AConnectionClosedWithoutAnAnswerPausesWithItsReason) {
  testing::SilentService hanging_up(testing::Silence::HangUp);
  testing::ScopedEnv esi_url("BRELVIX_ESI_URL", hanging_up.base_url().c_str());
  EsiClient esi = client();

  auto first = esi.get("/status/");
  ASSERT_FALSE(first);
  EXPECT_EQ(hanging_up.requests(), 4u);
  const std::string sentence = first.error().display_text();
  // The reason in the brackets comes from the transport and may differ by platform, so only the
  // text around it is fixed.
  EXPECT_TRUE(sentence.starts_with("ESI can't be reached right now and will be asked again in 30 s (")) << sentence;
  EXPECT_TRUE(sentence.ends_with(").")) << sentence;

  auto second = esi.get_all_pages_json("/markets/10000002/orders/");
  ASSERT_FALSE(second);
  // The whole sentence matches, seconds included, because the clock hasn't moved between the two
  // calls. Paged reads obey the same pause.
  EXPECT_EQ(second.error().display_text(), sentence);
  EXPECT_EQ(hanging_up.requests(), 4u);
  EXPECT_EQ(clock_.waits().size(), 3u);
}

TEST_F(EsiOutageTest, WhileOneCallAsksAgainTheOthersAreRefused) {
  answer_down("/status/");
  EsiClient esi = client();
  ASSERT_FALSE(esi.get("/status/"));
  clock_.advance(std::chrono::seconds(31));

  fake_.on("GET", "/status/", FakeResponse{200, {}, "{}"});
  // Answers must be held before the asking call starts, otherwise it could finish and end the
  // pause before the other call is tried.
  fake_.hold_answers();
  auto asking = std::async(std::launch::async, [&esi] { return esi.get("/status/"); });
  // Waits until the request has reached the service. Only then is it certain that the other thread
  // has taken the turn to ask, and that "/other/" comes second.
  ASSERT_TRUE(fake_.wait_for_in_flight(1));
  auto refused = esi.get("/other/");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display_text(),
            "ESI can't be reached right now and is being asked again (HTTP 503: The datasource tranquility is "
            "temporarily unavailable).");
  // The release must come before asking.get(), which would otherwise wait for an answer that is
  // still held.
  fake_.release_answers();
  ASSERT_TRUE(asking.get());
  fake_.on("GET", "/other/", FakeResponse{200, {}, "{}"});
  EXPECT_TRUE(esi.get("/other/"));
}

// A sentence kept from when ESI was found down reads as the sentence of the moment while ESI is
// down; once it counts as up the text is left as it is.
TEST_F(EsiOutageTest, KeptSentencesReadAsTheSentenceOfTheMoment) {
  answer_down("/status/");
  ASSERT_FALSE(client().get("/status/"));
  const std::string kept = down_503(30);
  clock_.advance(std::chrono::seconds(12));
  // Each sentence inside a longer text is replaced where it stands, and the text around it stays.
  // Other errors, and a text that only begins like the sentence, come back unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {kept, down_503(18)},
      {"Ava: " + kept + " Bo: " + kept + " PLEX history: boom.", "Ava: " + down_503(18) + " Bo: " + down_503(18) + " PLEX history: boom."},
      {"ESI 500 on /x: boom", "ESI 500 on /x: boom"},
      {"ESI can't be reached right now and ", "ESI can't be reached right now and "},
  };
  for (const auto& [text, now] : cases) EXPECT_EQ(with_esi_down_sentence_of_now(text), now) << text;
  // Reporting an answer for this base URL ends the pause without a request, so the kept text then
  // retains its old 30 seconds.
  esi_outage_answered(fake_.base_url());
  EXPECT_EQ(with_esi_down_sentence_of_now(kept), kept);
}

TEST_F(EsiOutageTest, ARouteThatFailsAloneFindsESIUp) {
  struct Case {
    const char* name;
    std::vector<FakeResponse> script;
  };
  // A 504 speaks for one slow route and not for ESI as a whole. In the second case the script's
  // last answer repeats, so one 503 is followed by 504s, and that mix doesn't start a pause
  // either.
  const std::vector<Case> cases = {
      {"504 on every attempt", {FakeResponse{504}}},
      {"503 then 504s", {FakeResponse{503}, FakeResponse{504}}},
      {"500", {FakeResponse{500, {}, R"({"error":"boom"})"}}},
      {"404", {FakeResponse{404}}},
  };
  for (const Case& c : cases) {
    std::string slow = unique_path("/slow/");
    fake_.on("GET", slow, c.script);
    fake_.on("GET", "/status/", FakeResponse{200, {}, "{}"});
    EsiClient esi = client();
    auto failed = esi.get(slow);
    ASSERT_FALSE(failed) << c.name;
    EXPECT_FALSE(failed.error().esi_down) << c.name;
    // "/status/" is shared by all cases, so its count grows from case to case and is compared with
    // the value just before. One more request proves that the call was sent and not refused.
    size_t before = fake_.count("GET", "/status/");
    EXPECT_TRUE(esi.get("/status/")) << c.name;
    EXPECT_EQ(fake_.count("GET", "/status/"), before + 1) << c.name;
  }
}

}  // namespace
}  // namespace brelvix::core
