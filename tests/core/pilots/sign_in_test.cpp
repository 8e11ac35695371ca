// Sign-in against the loopback fake SSO, with the test acting as the browser.
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "base/clock.hpp"
#include "base/status_line.hpp"
#include "core/config.hpp"
#include "core/pilots/add_character_page.hpp"
#include "core/pilots/character_store.hpp"
#include "core/pilots/code_exchange.hpp"
#include "core/pilots/login_attempt.hpp"
#include "core/pilots/loopback_login.hpp"
#include "core/pilots/open_in_browser.hpp"
#include "core/sso_scopes.hpp"
#include "platform/browser.hpp"
#include "platform/loopback_listener.hpp"
#include "support/browser_recorder.hpp"
#include "support/fake_sso.hpp"
#include "support/serve_process.hpp"
#include "support/temp_home.hpp"

namespace brelvix::core {
namespace {

// The value of one query parameter of an address (these values need no decoding).
std::string query_value(const std::string& url, const std::string& name) {
  // The separator before the name and the "=" after it make this match whole names: "code" does
  // not hit "code_challenge=".
  size_t at = url.find("&" + name + "=");
  if (at == std::string::npos) at = url.find("?" + name + "=");
  if (at == std::string::npos) return "";
  // The 2 steps over the separator and the "=".
  size_t start = at + name.size() + 2;
  // For the last parameter find gives npos; npos minus start is still larger than the rest of the
  // text, and substr stops at its end.
  return url.substr(start, url.find('&', start) - start);
}

class SignInTest : public ::testing::Test {
 protected:
  // The port is picked first because the callback address is built from it, and the configuration
  // must see that address before any sign-in starts.
  SignInTest()
      : port_(testing::free_loopback_port()),
        callback_("http://localhost:" + std::to_string(port_) + "/callback"),
        callback_env_("EVE_CALLBACK_URL", callback_.c_str()) {}
  // Runs after the members are built, so the reload sees the variables they set. The status line
  // outlives a test and is emptied, so that a text found later comes from this test.
  void SetUp() override {
    config_reload();
    base::ui_status_set("");
  }

  // What the browser gets from the callback listener, once it listens.
  httplib::Result visit(const std::string& query) {
    httplib::Client browser("127.0.0.1", port_);
    // A good code is answered only after the token exchange has ended, so the browser has to be
    // patient.
    browser.set_read_timeout(30);
    for (int attempt = 0;; ++attempt) {
      auto answer = browser.Get("/callback?" + query);
      // Only a failed connection is tried again, since it can mean that the listener is not up
      // yet. With 100 pauses of 50 ms that takes about five seconds, then the last failure is
      // returned.
      if (answer || answer.error() != httplib::Error::Connection || attempt == 100) return answer;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  testing::TempHome home_;
  testing::ScopedEnv client_id_{"EVE_CLIENT_ID", "client-abc"};
  testing::ScopedEnv contact_{"EVE_CONTACT", "me@example.com"};
  // Members are built in the order they are declared: port_ feeds callback_, and callback_ feeds
  // callback_env_. Moving one of them up would read a member that does not exist yet.
  uint16_t port_;
  std::string callback_;
  testing::ScopedEnv callback_env_;
  testing::FakeSso sso_;
  testing::BrowserRecorder browser_;
};

TEST_F(SignInTest, TheAuthorisationAddressCarriesSevenPairsInOrder) {
  auto attempt = LoginAttempt::create("Main").value();
  // 43 and 22 characters are what 32 and 16 bytes take in base64 without padding.
  EXPECT_EQ(attempt.code_verifier.size(), 43u);
  EXPECT_EQ(attempt.state.size(), 22u);
  EXPECT_EQ(attempt.callback_url, callback_);
  std::string scopes;
  // Scopes are joined by "%20", not "+", with no separator before the first.
  for (std::string_view scope : SSO_SCOPES) scopes += (scopes.empty() ? "" : "%20") + std::string(scope);
  EXPECT_EQ(build_authorize_url(attempt),
            sso_.base_url() + "/v2/oauth/authorize?response_type=code&redirect_uri=http%3A%2F%2Flocalhost%3A" +
                std::to_string(port_) + "%2Fcallback&client_id=client-abc&scope=" + scopes + "&code_challenge=" +
                pkce_challenge(attempt.code_verifier) + "&code_challenge_method=S256&state=" + attempt.state);
  // The address check above uses pkce_challenge on the expected side as well, so a fixed pair is
  // needed to pin the function itself.
  EXPECT_EQ(pkce_challenge("dBjftJeZ4CVP-mJ92K9S9lFvLS2A1KmqbPwHdeHHYg4"), "m9bWpSJCIxBlgGPvbQp3qX7zi12U02VwDOQH0hfSzAo");
  // A second attempt must get a state of its own, since the state ties a callback to its attempt.
  EXPECT_NE(LoginAttempt::create("").value().state, attempt.state);
}

TEST_F(SignInTest, ThePanelSignsAPilotInThroughTheCallback) {
  std::mutex mutex;
  std::condition_variable navigated;
  std::string navigated_to;
  // Stores the path under the lock and wakes the waiting test. It refers to local variables, so it
  // has to be uninstalled before they go out of scope.
  install_desktop_navigator([&](std::string_view path) {
    std::lock_guard lock(mutex);
    navigated_to = path;
    navigated.notify_all();
  });
  base::ui_status_set("Loaded </script><b>");
  sso_.answer_tokens(testing::SsoClaims{.character_id = 2112, .name = "Ana Ace", .owner = "o1", .scopes = {"s"}, .exp = 4e9});

  // The panel comes back while the sign-in is still open, and the visits below complete it.
  std::string panel = render_add_character_page("Main").value();
  std::string url = browser_.wait_for_url();
  ASSERT_FALSE(url.empty());
  std::string state = query_value(url, "state");
  // Inside the href the "&" of the address must be written "&amp;", so the link is compared up to
  // its first separator only.
  EXPECT_NE(panel.find("<p><a href=\"" + url.substr(0, url.find('&')) + "&amp;"), std::string::npos);
  EXPECT_NE(panel.find("Open the login page</a>"), std::string::npos);
  EXPECT_NE(panel.find("<p class=\"muted small\">Account label: Main</p>"), std::string::npos);
  EXPECT_NE(panel.find("var before = \"Loaded \\u003c/script>\\u003cb>\";"), std::string::npos) << panel;

  // A wrong state, an error in place of a code, and a missing code are each refused, and none of
  // them ends the attempt: the good visit after the loop still succeeds.
  for (const std::string& refused : {std::string("code=abc&state=wrong"), "error=access_denied&state=" + state, "state=" + state}) {
    auto answer = visit(refused);
    ASSERT_TRUE(answer) << refused;
    EXPECT_EQ(answer->status, 400) << refused;
    EXPECT_EQ(answer->body, CALLBACK_MISMATCH) << refused;
  }
  // state is given twice and the last one counts, so this request is accepted despite the wrong
  // first value.
  auto answer = visit("state=wrong&code=the-code&state=" + state);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_NE(answer->body.find("You can close this tab and return to Brelvix."), std::string::npos);
  EXPECT_EQ(answer->get_header_value("Content-Security-Policy"), "default-src 'none'; style-src 'unsafe-inline'");
  {
    std::unique_lock lock(mutex);
    // The navigation may come after the browser's answer. The predicate also covers a call made
    // before the wait begins, whose wake-up would otherwise be missed.
    navigated.wait_for(lock, std::chrono::seconds(5), [&] { return !navigated_to.empty(); });
  }
  install_desktop_navigator(nullptr);
  EXPECT_EQ(navigated_to, "/");
  EXPECT_EQ(base::ui_status_get(), "Logged in Ana Ace.");

  auto requests = sso_.token_requests();
  // One request in total shows that the refused visits never reached the token exchange.
  ASSERT_EQ(requests.size(), 1u);
  // The verifier is taken from the request itself, as the text after the last "=", so this pins
  // the order and the other fields; the next check ties that verifier to the challenge in the
  // address.
  EXPECT_EQ(requests[0].body, "grant_type=authorization_code&code=the-code&client_id=client-abc&code_verifier=" +
                                  requests[0].body.substr(requests[0].body.rfind('=') + 1));
  EXPECT_EQ(pkce_challenge(requests[0].body.substr(requests[0].body.rfind('=') + 1)), query_value(url, "code_challenge"));

  Character pilot = load_character_store().value().get(2112).value();
  EXPECT_TRUE(pilot.main) << "the first pilot becomes main";
  EXPECT_EQ(pilot.account, "Main");
  EXPECT_EQ(pilot.refresh_token, "refresh-new");
  // Reads the raw file, because loading the store unseals the tokens and would hide whether they
  // were written in clear.
  std::ifstream file(home_.data() / "characters.json");
  std::string text{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(text.find("refresh-new"), std::string::npos);
  EXPECT_EQ(text.find(pilot.access_token), std::string::npos);
  EXPECT_NE(text.find("\"refresh_token\": \"dpapi:"), std::string::npos);
}

TEST_F(SignInTest, ARejectedCodeEndsTheSignInAndTellsTheBrowser) {
  sso_.answer_status(400);
  auto attempt = LoginAttempt::create("").value();
  // Copied now, because the attempt is moved into the login thread.
  std::string state = attempt.state;
  std::expected<std::string, std::string> result;
  // The login blocks until its callback arrives, so it needs a thread of its own while the test
  // plays the browser.
  std::thread login([&] { result = run_loopback_login(std::move(attempt), false); });
  auto answer = visit("code=c&state=" + state);
  // Joined before the first check: result belongs to the other thread until then, and leaving the
  // test with a joinable thread would end the program.
  login.join();
  EXPECT_EQ(result.error(), "EVE SSO rejected the login (400 Bad Request).");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 400);
  EXPECT_EQ(answer->body, "EVE SSO rejected the login (400 Bad Request).");
  EXPECT_EQ(base::ui_status_get(), "");
}

TEST_F(SignInTest, GivesUpAfterFiveMinutesOrWhenThePortIsTaken) {
  {
    // Nothing here moves the clock by hand, so the waiting itself must advance it, and the five
    // minutes pass without real delay. The inner scope removes this clock before the port check.
    base::ManualClock clock;
    base::ScopedClock installed(clock);
    EXPECT_EQ(run_loopback_login(LoginAttempt::create("").value(), false).error(),
              "Timed out waiting for the EVE login to finish.");
    EXPECT_GT(clock.monotonic_now().time_since_epoch(), std::chrono::seconds(300));
  }
  // The test holds the port itself, so the login's own attempt to listen must fail.
  auto taken = platform::LoopbackListener::bind(port_);
  ASSERT_TRUE(taken);
  EXPECT_EQ(run_loopback_login(LoginAttempt::create("").value(), false).error(),
            "Couldn't listen on localhost:" + std::to_string(port_) + " for the login callback: Address already in use");
}

TEST_F(SignInTest, SigningInAgainKeepsMainRoleAndAccount) {
  auto claims = [](int64_t id) { return testing::SsoClaims{.character_id = id, .name = "P" + std::to_string(id)}; };
  sso_.answer_tokens(claims(1));
  // The first pilot stored becomes main, which the last check relies on when it expects pilot 2
  // not to be.
  ASSERT_EQ(exchange_login_code("c", "v", "Main").value(), "P1");
  sso_.answer_tokens(claims(2));
  ASSERT_EQ(exchange_login_code("c", "v", "Alt").value(), "P2");
  auto store = load_character_store().value();
  store.set_account_role(1, std::nullopt, "trader").value();
  ASSERT_TRUE(store.save());
  sso_.answer_tokens(claims(1));
  // Signs the first pilot in again with an empty label, which must keep "Main" and not erase it.
  ASSERT_EQ(exchange_login_code("c", "v", "").value(), "P1");
  // The exchange saved through a store of its own, so this copy is out of date and has to be
  // loaded again.
  store = load_character_store().value();
  EXPECT_TRUE(store.get(1)->main);
  EXPECT_EQ(store.get(1)->role, "trader");
  EXPECT_EQ(store.get(1)->account, "Main");
  EXPECT_FALSE(store.get(2)->main);
}

TEST_F(SignInTest, WithoutAClientIdThePanelSaysSo) {
  testing::ScopedEnv none("EVE_CLIENT_ID", "");
  // The client id was read in SetUp, so the emptied variable has no effect until a reload.
  config_reload();
  // The panel holds just the message: the label "<x>" does not appear in it, escaped or not.
  EXPECT_EQ(render_add_character_page("<x>").value(),
            "<section class=\"panel\"><header><h2>Add a character</h2></header><div class=\"scroll\"><p class=\"bad\">"
            "EVE_CLIENT_ID is not set. Put it in the app .env (developers.eveonline.com).</p></div></section>");
}

TEST_F(SignInTest, OpensOnlyAbsoluteWebAddresses) {
  // Covers other schemes, a missing host, a space, a scheme in capitals, a relative path and a
  // trailing newline.
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "http://", "https:///x", "http://a b",
                              "HTTP://x", "/relative", "http://x\n"}) {
    EXPECT_EQ(open_in_browser(refused).error(), "Couldn't open the page in your browser (not an http or https address).")
        << refused;
  }
  ASSERT_TRUE(open_in_browser("https://login.eveonline.com/x?y=1"));
  EXPECT_EQ(browser_.wait_for_url(), "https://login.eveonline.com/x?y=1");
}

struct PortCase {
  const char* url;
  std::optional<uint16_t> port;
};
// Without a port, http means 80, and a leading "+" is accepted. An empty port, 65536, which is one
// above the largest uint16_t, and -1 are errors. A host other than localhost is no obstacle to
// reading the port.
constexpr PortCase kPortCases[] = {
    {"http://localhost/callback", 80},      {"http://localhost:8765/callback", 8765},
    {"http://localhost:+8765/callback", 8765}, {"http://example.com:9000/x", 9000},
    {"http://localhost:/callback", std::nullopt}, {"http://localhost:65536/", std::nullopt},
    {"http://localhost:-1/", std::nullopt},
};

TEST(CallbackAddress, ReadsThePort) {
  for (const auto& c : kPortCases) {
    auto port = callback_port(c.url);
    if (c.port) EXPECT_EQ(port.value(), *c.port) << c.url;
    else EXPECT_EQ(port.error(), std::string("Bad callback port in ") + c.url) << c.url;
  }
  // Without a scheme the address is refused as a whole, with a different message, though it ends
  // in a valid port.
  EXPECT_EQ(callback_port("localhost:8765").error(), "Bad callback URL localhost:8765");
}

struct DecodeCase {
  const char* text;
  const char* decoded;
};
// %41, %6a and %4A are "A", "j" and "J", so hex digits of either case work. Broken or cut-off
// escapes stay as they are. %ff gives a lone byte that is not valid UTF-8 and turns into U+FFFD,
// the bytes EF BF BD.
constexpr DecodeCase kDecodeCases[] = {
    {"a+b", "a b"}, {"%41%6a%4A", "AjJ"}, {"%zz", "%zz"}, {"ab%4", "ab%4"}, {"%", "%"}, {"%ff", "\xEF\xBF\xBD"},
};

TEST(CallbackRequest, DecodesItsParameters) {
  for (const auto& c : kDecodeCases) EXPECT_EQ(percent_decode_component(c.text), c.decoded) << c.text;
  // "+" becomes a space and %2B a real plus, so "a%2Bb+c" gives "a+b c". "flag" has no "=" and is
  // dropped, and the second state replaces the first.
  auto params = callback_parameters("GET /cb?state=one&code=a%2Bb+c&flag&state=two HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(params, (std::map<std::string, std::string>{{"state", "two"}, {"code", "a+b c"}}));
  EXPECT_TRUE(callback_parameters("GET /favicon.ico HTTP/1.1\r\n").empty());
  EXPECT_TRUE(callback_parameters("").empty());
}

TEST(SharedApplication, NeedsABuiltInIdAndSavesAnEmptyOne) {
  // Called without an id, it falls back on the built-in one, which is empty in this build, and
  // stops before a saver is needed.
  EXPECT_EQ(use_shared_sso_application("me").message, "This build has no shared EVE application.");
  std::vector<std::string> seen;
  install_eve_application_saver([&](std::string_view id, std::string_view contact, std::string_view callback) {
    seen = {std::string(id), std::string(contact), std::string(callback)};
    // An empty contact is reported as a failure, so one saver serves both the good and the refused
    // call.
    return EveApplicationOutcome{contact.empty(), "saver said"};
  });
  auto used = use_shared_sso_application("me@example.com", "0123456789abcdef0123456789abcdef");
  EXPECT_FALSE(used.failed);
  EXPECT_EQ(used.message,
            "Now using the shared EVE application. Press Update on EVE once per account: logins from your own "
            "application don't carry over.");
  // The saver gets an empty id, not the shared one passed in, and an empty callback address.
  EXPECT_EQ(seen, (std::vector<std::string>{"", "me@example.com", ""}));
  auto refused = use_shared_sso_application("", "0123456789abcdef0123456789abcdef");
  EXPECT_TRUE(refused.failed);
  // On failure the saver's message is passed on; on success it gives way to the fixed text above.
  EXPECT_EQ(refused.message, "saver said");
  // The saver refers to the local variable seen and must not outlive it.
  install_eve_application_saver(nullptr);
}

}  // namespace
}  // namespace brelvix::core
