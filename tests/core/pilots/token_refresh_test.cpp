// Token refresh against the loopback fake SSO, on a manual clock.
#include <thread>

#include <gtest/gtest.h>

#include "base/clock.hpp"
#include "child_process.hpp"
#include "core/config.hpp"
#include "core/pilots/character_store.hpp"
#include "core/pilots/token_refresh.hpp"
#include "platform/file_lock.hpp"
#include "support/fake_sso.hpp"
#include "support/temp_home.hpp"

namespace brelvix::core {
namespace {

using namespace std::chrono_literals;
// Drives fresh_access_token against a fake SSO on a clock the tests move themselves. The call
// returns the stored token while more than a minute is left; otherwise it sends a refresh request
// and writes the new pair to the character file. A test stores a pilot, chooses the next SSO
// answer, asks for a token, then checks the result, the number of requests and the file. Expiry
// times are offsets from kNow, where the manual clock starts; the tests with two callers switch to
// the real clock.
constexpr double kNow = 1'700'000'000;

class RefreshTest : public ::testing::Test {
 protected:
  // Starting at kNow makes expires_in in store_pilot the number of seconds the token has left.
  RefreshTest() : clock_(std::chrono::system_clock::time_point(std::chrono::seconds(int64_t(kNow)))) {}
  void SetUp() override { config_reload(); }

  // A stored pilot; ids differ between tests because the cool-down map lives for the process.
  Character store_pilot(int64_t id, double expires_in, std::string access = "stored-access") {
    Character c;
    c.character_id = id;
    c.name = "Pilot " + std::to_string(id);
    c.refresh_token = "stored-refresh";
    c.owner_hash = "owner-hash-1";
    c.access_token = std::move(access);
    c.expires_at = kNow + expires_in;
    c.account = "Main";
    auto store = load_character_store().value();
    store.upsert(c);
    EXPECT_TRUE(store.save());
    return c;
  }
  Character on_disk(int64_t id) { return load_character_store().value().get(id).value(); }
  // The owner equals the one store_pilot writes, so a refresh passes the owner check unless a test
  // changes the stored value. The exp of 1200 seconds after kNow becomes the new expiry.
  testing::SsoClaims claims_for(int64_t id) {
    return testing::SsoClaims{.character_id = id, .name = "Pilot " + std::to_string(id), .owner = "owner-hash-1",
                              .scopes = {"esi-a.v1", "esi-b.v1"}, .exp = kNow + 1200};
  }

  testing::TempHome home_;
  testing::ScopedEnv client_id_{"EVE_CLIENT_ID", "client-abc"};
  testing::ScopedEnv contact_{"EVE_CONTACT", "me@example.com"};
  testing::FakeSso sso_;
  base::ManualClock clock_;
  // Declared after clock_ and so destroyed before it: the clock is uninstalled while it still
  // exists.
  base::ScopedClock installed_{clock_};
};

struct DueCase {
  double expires_in;
  const char* access;
  bool refreshed;
};
// 61 seconds left is enough and 60 is not. An empty access token is refreshed even with an hour
// left.
constexpr DueCase kDueCases[] = {{61, "stored-access", false}, {60, "stored-access", true},
                                 {-5, "stored-access", true},  {3600, "", true}};

TEST_F(RefreshTest, RefreshesOnlyATokenWithAMinuteOrLessLeft) {
  int64_t id = 100;
  for (const auto& c : kDueCases) {
    store_pilot(++id, c.expires_in, c.access);
    sso_.answer_tokens(claims_for(id));
    // The fake counts over the whole test, so each case looks at the difference.
    size_t before = sso_.token_request_count();
    auto token = fresh_access_token(id);
    ASSERT_TRUE(token) << token.error().message;
    EXPECT_EQ(sso_.token_request_count() - before, c.refreshed ? 1u : 0u) << c.expires_in << " " << c.access;
    EXPECT_EQ(*token == "stored-access", !c.refreshed) << c.expires_in;
  }
}

// A good token is kept between calls only while the character file is the one it came from.
TEST_F(RefreshTest, AKeptTokenFollowsTheCharacterFileAndTheClock) {
  int64_t id = 150;
  store_pilot(id, 3600, "first-access");
  EXPECT_EQ(fresh_access_token(id).value(), "first-access");
  // Same id and same expiry, only another token: a token kept by pilot and time alone would still
  // be "first-access".
  store_pilot(id, 3600, "second-access");
  EXPECT_EQ(fresh_access_token(id).value(), "second-access");

  sso_.answer_tokens(claims_for(id));
  // 3540 of 3600 seconds pass, which leaves exactly the 60 at which a refresh is due.
  clock_.advance(std::chrono::seconds(3600 - 60));
  EXPECT_NE(fresh_access_token(id).value(), "second-access");
  EXPECT_EQ(sso_.token_request_count(), 1u);

  auto store = load_character_store().value();
  store.remove(id);
  ASSERT_TRUE(store.save());
  // The token fetched above is still good by the clock, but the pilot has left the file, so it
  // must not be handed out.
  EXPECT_FALSE(fresh_access_token(id));
}

TEST_F(RefreshTest, StoresTheNewPairAndSendsTheRefreshGrant) {
  store_pilot(200, 0);
  // The empty second argument makes an answer without a refresh token.
  sso_.answer_tokens(claims_for(200), "");
  auto token = fresh_access_token(200);
  ASSERT_TRUE(token) << token.error().message;
  EXPECT_EQ(*token, testing::FakeSso::access_token(claims_for(200)));
  Character stored = on_disk(200);
  EXPECT_EQ(stored.access_token, *token);
  EXPECT_EQ(stored.refresh_token, "stored-refresh") << "an answer without one keeps the stored refresh token";
  EXPECT_EQ(stored.expires_at, kNow + 1200);
  EXPECT_EQ(stored.scopes, (std::vector<std::string>{"esi-a.v1", "esi-b.v1"}));
  EXPECT_EQ(stored.account, "Main");

  auto request = sso_.token_requests().back();
  EXPECT_EQ(request.body, "grant_type=refresh_token&refresh_token=stored-refresh&client_id=client-abc");
  EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(request.header("User-Agent"), "brelvix/0.7.5 (me@example.com)");

  // Brings the clock to the stored expiry, so the next call has to refresh and can take over the
  // rotated refresh token.
  clock_.advance(1200s);
  sso_.answer_tokens(claims_for(200), "rotated");
  ASSERT_TRUE(fresh_access_token(200));
  EXPECT_EQ(on_disk(200).refresh_token, "rotated");
}

TEST_F(RefreshTest, ARefusedRefreshNeedsANewSignIn) {
  store_pilot(300, 0);
  sso_.answer_status(401);
  const std::string expected = "Pilot 300's login has expired or was revoked. Run `brelvix login`.";
  EXPECT_EQ(fresh_access_token(300).error().message, expected);
  // The mark is in the file, so it outlasts this call and can stop the next one before it sends a
  // request.
  EXPECT_TRUE(on_disk(300).needs_relogin);
  EXPECT_EQ(fresh_access_token(300).error().message, expected);
  EXPECT_EQ(sso_.token_request_count(), 1u) << "a pilot that needs a sign-in sends nothing";
}

TEST_F(RefreshTest, AFailedRequestRestsThePilotForAMinute) {
  store_pilot(400, 0);
  sso_.answer_status(500, "down");
  EXPECT_EQ(fresh_access_token(400).error().message, "SSO token request failed (500): down");
  // Halfway through the rest period the call fails with a different message and sends nothing.
  clock_.advance(30s);
  EXPECT_EQ(fresh_access_token(400).error().message, "EVE SSO failed for Pilot 400 just now; retrying shortly.");
  EXPECT_EQ(sso_.token_request_count(), 1u);
  // 30 and 31 seconds make 61, just past the minute.
  clock_.advance(31s);
  sso_.answer_tokens(claims_for(400));
  EXPECT_TRUE(fresh_access_token(400));
  EXPECT_EQ(sso_.token_request_count(), 2u);
  // A server error is no refusal, so the pilot keeps the login and the later refresh succeeds.
  EXPECT_FALSE(on_disk(400).needs_relogin);
}

TEST_F(RefreshTest, OtherFailuresAreReportedAsTheyStand) {
  store_pilot(500, 0);
  sso_.answer_status(200, "not json");
  EXPECT_TRUE(fresh_access_token(500).error().message.starts_with("SSO token response is not JSON: "));
  // Without this the pilot would still be resting after the first failure, and the dropped
  // connection would never be reached.
  clock_.advance(61s);
  sso_.answer_dropped();
  EXPECT_TRUE(fresh_access_token(500).error().message.starts_with("EVE SSO unreachable: "));
  EXPECT_EQ(fresh_access_token(99999).error().message, "That character is no longer logged in. Run `brelvix login`.");

  testing::ScopedEnv no_client("EVE_CLIENT_ID", "");
  config_reload();
  // A new pilot is needed, because 500 is resting after the dropped connection and would get that
  // message instead.
  store_pilot(501, 0);
  EXPECT_EQ(fresh_access_token(501).error().message,
            "EVE_CLIENT_ID is not set. Register an app at https://developers.eveonline.com/applications and put its "
            "Client ID in .env");
}

TEST_F(RefreshTest, AChangedOwnerNeedsANewSignIn) {
  for (const char* stored_owner : {"owner-hash-0", ""}) {
    // The empty owner gets an id of its own, 601, so the first round's failure can't influence the
    // second.
    int64_t id = *stored_owner ? 600 : 601;
    Character c = store_pilot(id, 0);
    c.owner_hash = stored_owner;
    auto store = load_character_store().value();
    // store_pilot always writes "owner-hash-1", so the record is stored again with the owner under
    // test. An empty stored owner counts as a mismatch too.
    store.upsert(c);
    ASSERT_TRUE(store.save());
    sso_.answer_tokens(claims_for(id));
    EXPECT_EQ(fresh_access_token(id).error().message,
              c.name + " appears to have changed accounts. Run `brelvix login` again.")
        << stored_owner;
    EXPECT_TRUE(on_disk(id).needs_relogin);
  }
}

TEST_F(RefreshTest, GivesUpWhenAnotherHolderKeepsTheLockFile) {
  store_pilot(700, 0);
  // Taken in this same process, yet the refresh finds the file locked just as if another program
  // held it.
  auto held = platform::FileLock::try_lock(home_.data() / "characters.json.lock");
  ASSERT_TRUE(held);
  auto started = clock_.monotonic_now();
  EXPECT_EQ(fresh_access_token(700).error().message,
            "Couldn't lock the character file to refresh the login (held by another process); try again shortly.");
  // The wait runs on the manual clock: it lasts ten seconds, less than eleven, and costs the test
  // no real time.
  EXPECT_GE(clock_.monotonic_now() - started, 10s);
  EXPECT_LT(clock_.monotonic_now() - started, 11s);
  EXPECT_EQ(sso_.token_request_count(), 0u);
  EXPECT_TRUE(std::filesystem::exists(home_.data() / "characters.json.lock"));
}

// The next two need real time: the fake answers after a real delay.
TEST_F(RefreshTest, TwoThreadsAskingAtOnceSendOneRequest) {
  base::install_clock(nullptr);
  double now = base::unix_seconds(std::chrono::system_clock::now());
  // store_pilot adds kNow to its argument, so this sets the expiry to the real present and the
  // token is due.
  store_pilot(800, now - kNow);
  testing::SsoClaims claims = claims_for(800);
  claims.exp = now + 1200;
  // The 300 ms keep the first request open while the second thread asks, so the second has to wait
  // for that result instead of sending its own.
  sso_.answer_tokens(claims, "refresh-new", 300ms);
  std::expected<std::string, RefreshError> first, second;
  std::thread a([&] { first = fresh_access_token(800); });
  std::thread b([&] { second = fresh_access_token(800); });
  a.join();
  b.join();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, *second);
  EXPECT_EQ(sso_.token_request_count(), 1u);
  base::install_clock(&clock_);
}

// Run by the test below in a process of its own. The fixture's objects don't exist here, so the
// home and settings come from the inherited environment, and the expected token from the variable
// the parent adds.
TEST(RefreshChild, DISABLED_AsksForAToken) {
  config_reload();
  auto token = fresh_access_token(900);
  ASSERT_TRUE(token) << token.error().message;
  EXPECT_EQ(*token, testing::child_setting("PILOT_CHILD_TOKEN"));
}

TEST_F(RefreshTest, TwoProcessesAskingAtOnceSendOneRequest) {
  base::install_clock(nullptr);
  double now = base::unix_seconds(std::chrono::system_clock::now());
  store_pilot(900, now - kNow);
  testing::SsoClaims claims = claims_for(900);
  claims.exp = now + 1200;
  sso_.answer_tokens(claims, "refresh-new", 500ms);
  // Worked out before the child starts, because it has to be handed over in the child's
  // environment.
  std::string expected = testing::FakeSso::access_token(claims);
  testing::ChildTest child("RefreshChild.DISABLED_AsksForAToken", {{"PILOT_CHILD_TOKEN", expected}});
  // Asks without waiting for the child, so either process may come first; the other must end up
  // with the same token.
  auto token = fresh_access_token(900);
  EXPECT_EQ(child.wait(), 0);
  ASSERT_TRUE(token) << token.error().message;
  EXPECT_EQ(*token, expected);
  // No memory is shared between the two, so the second caller can only have learned the new token
  // through the character file.
  EXPECT_EQ(sso_.token_request_count(), 1u);
  base::install_clock(&clock_);
}

}  // namespace
}  // namespace brelvix::core
