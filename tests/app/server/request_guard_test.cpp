#include "app/server/request_guard.hpp"

#include <gtest/gtest.h>

#include "app/server/session.hpp"
#include "support/scoped_env.hpp"

namespace brelvix::app {
namespace {

using testing::ScopedEnv;

constexpr uint16_t kPort = 8770;
const std::string kOwn = "http://127.0.0.1:8770";

// The headers the decision reads, with nullptr for a header that wasn't sent.
struct OriginCase {
  const char* method;
  const char* host;
  const char* origin;
  const char* referer;
  const char* site;
  bool allowed;
};
// The host must match exactly, port and letter case included. After that sec-fetch-site outranks
// Origin, and Origin outranks Referer: a foreign Origin passes beside "same-origin", but fails
// beside a good Referer. With none of the three, a GET passes and a POST doesn't.
constexpr OriginCase kOriginCases[] = {
    {"GET", "127.0.0.1:8770", nullptr, nullptr, nullptr, true},
    {"GET", "localhost:8770", nullptr, nullptr, "none", true},
    {"GET", "127.0.0.1", nullptr, nullptr, nullptr, false},
    {"GET", "127.0.0.1:08770", nullptr, nullptr, nullptr, false},
    {"GET", "LOCALHOST:8770", nullptr, nullptr, nullptr, false},
    {"GET", nullptr, nullptr, nullptr, nullptr, false},
    {"GET", "127.0.0.1:8770", nullptr, nullptr, "cross-site", false},
    {"GET", "127.0.0.1:8770", nullptr, nullptr, "same-site", false},
    {"GET", "127.0.0.1:8770", "http://127.0.0.1:8770", nullptr, nullptr, true},
    {"GET", "127.0.0.1:8770", "https://127.0.0.1:8770/", nullptr, nullptr, false},
    {"GET", "127.0.0.1:8770", "null", nullptr, nullptr, false},
    {"GET", "127.0.0.1:8770", nullptr, "http://127.0.0.1:8770/lp?x", nullptr, true},
    {"GET", "127.0.0.1:8770", nullptr, "http://127.0.0.1/", nullptr, false},
    {"HEAD", "127.0.0.1:8770", "http://evil.example", "http://127.0.0.1:8770/", nullptr, false},
    {"POST", "127.0.0.1:8770", nullptr, nullptr, nullptr, false},
    {"POST", "127.0.0.1:8770", nullptr, nullptr, "same-origin", true},
    {"POST", "127.0.0.1:8770", "http://evil.example", nullptr, "same-origin", true},
    {"POST", "127.0.0.1:8770", "http://localhost:8770", nullptr, "none", true},
    {"POST", "127.0.0.1:8770", nullptr, "http://127.0.0.1:8771/", nullptr, false},
};

// Keeps an absent header apart from an empty one, and never builds a view from a null pointer.
std::optional<std::string_view> opt(const char* text) {
  return text ? std::optional<std::string_view>(text) : std::nullopt;
}

TEST(OriginAllowed, FollowsTheDecisionTable) {
  for (const auto& c : kOriginCases) {
    EXPECT_EQ(origin_allowed(c.method, opt(c.host), opt(c.origin), opt(c.referer), opt(c.site), kPort), c.allowed)
        << c.method << " host=" << (c.host ? c.host : "-") << " origin=" << (c.origin ? c.origin : "-")
        << " referer=" << (c.referer ? c.referer : "-") << " site=" << (c.site ? c.site : "-");
  }
}

// Carries a good Host and nothing else, so each test adds just the headers it is about.
HttpRequest request(std::string method, std::string_view target) {
  HttpRequest r = HttpRequest::from_target(std::move(method), target);
  r.headers.emplace_back("host", "127.0.0.1:8770");
  return r;
}

// The variable is set before a test body runs and restored after it, and `calls` starts at 0 for
// each test, as gtest builds a new fixture every time.
struct Guarded : ::testing::Test {
  ScopedEnv port{"BRELVIX_PORT", "8770"};
  int calls = 0;
  // Takes the request by value, so a test can send one request and go on using it as the base for
  // variants.
  HttpResponse run(HttpRequest r) {
    return request_guard(r, [this](HttpRequest& passed) {
      ++calls;
      return HttpResponse::text(200, "route:" + passed.path + "?" + passed.query);
    });
  }
};

TEST_F(Guarded, HealthNeedsNoTokenButStillTheOrigin) {
  EXPECT_EQ(run(request("GET", "/health")).status, 200);
  auto foreign = request("GET", "/health");
  foreign.headers.emplace_back("origin", "http://evil.example");
  auto answer = run(foreign);
  EXPECT_EQ(answer.status, 403);
  EXPECT_EQ(answer.body, "Cross-origin request blocked");
  // Only the first request reached the route; the foreign one was answered by the guard, even on a
  // path that needs no token.
  EXPECT_EQ(calls, 1);
}

TEST_F(Guarded, TokenInTheAddressBecomesACookie) {
  const std::string& token = session_token();
  ASSERT_EQ(token.size(), 64u);
  struct Case {
    std::string target;
    const char* location;
  };
  // Each k parameter goes, also a second one with another value, and the others stay:
  // "/?a=1&k=TOKEN&k=x" leads to "/?a=1". A trailing "&" leaves an empty query, hence "/?". The
  // path is sent back still encoded, so "/a%2Fb" isn't turned into two segments.
  const Case cases[] = {{"/?k=" + token, "/"},
                        {"/lp?k=" + token + "&tab=offers", "/lp?tab=offers"},
                        {"/?a=1&k=" + token + "&k=x", "/?a=1"},
                        {"/?k=" + token + "&", "/?"},
                        {"/a%2Fb?k=" + token, "/a%2Fb"},
                        // Only a path of this server: a browser reads the rest as another host.
                        {"//evil.example/?k=" + token, "/"},
                        {"/\\evil.example/?k=" + token, "/"},
                        {"/%2f%2fevil.example?k=" + token, "/"},
                        {"/%2F%5Cevil.example?k=" + token + "&tab=x", "/"},
                        {"/%5C/evil.example?k=" + token, "/"},
                        {"/%09/evil.example?k=" + token, "/"},
                        {"/%ZZ?k=" + token, "/"}};
  for (const auto& c : cases) {
    auto r = request("GET", c.target);
    // The value a browser sends for an address opened from outside any page, which is how a link
    // with the token arrives.
    r.headers.emplace_back("sec-fetch-site", "none");
    auto answer = run(r);
    EXPECT_EQ(answer.status, 302) << c.target;
    EXPECT_EQ(answer.header("location"), c.location) << c.target;
    EXPECT_EQ(answer.header("set-cookie"), "brelvix_token=" + token + "; HttpOnly; SameSite=Strict; Path=/");
    EXPECT_EQ(answer.header("x-frame-options"), "DENY");
  }
  // The guard answers the redirect itself; the route is only reached by the request that follows
  // with the cookie.
  EXPECT_EQ(calls, 0);
}

TEST_F(Guarded, AcceptsTheCookieOrHeaderAndRefusesEverythingElse) {
  const std::string& token = session_token();
  struct Case {
    std::string header;
    std::string value;
    std::string target;
    int status;
  };
  // The cookie wins over a wrong k in the address. Its name is case-sensitive and its value is
  // taken with any quotes; blanks around it are dropped, but not those in the header of its own. A
  // token one character short fails, K isn't k, and static files need the token as well.
  const Case cases[] = {
      {"cookie", "theme=dark;  brelvix_token=" + token + " ", "/lp?k=wrong", 200},
      {"cookie", "Brelvix_token=" + token, "/lp", 403},
      {"cookie", "brelvix_token=\"" + token + "\"", "/lp", 403},
      {"x-brelvix-token", token, "/lp", 200},
      {"x-brelvix-token", " " + token, "/lp", 403},
      {"x-other", "", "/lp?k=" + token.substr(1), 403},
      {"x-other", "", "/lp?K=" + token, 403},
      {"x-other", "", "/static/shell.js", 403},
  };
  for (const auto& c : cases) {
    auto r = request("GET", c.target);
    r.headers.emplace_back(c.header, c.value);
    auto answer = run(r);
    EXPECT_EQ(answer.status, c.status) << c.header << ": " << c.value << " " << c.target;
    if (c.status == 403) {
      EXPECT_EQ(answer.body, "This app session isn't authorised. Reopen the app.");
    } else {
      EXPECT_EQ(answer.body, "route:/lp?" + r.query) << "the k parameter stays in the address";
    }
  }
}

TEST_F(Guarded, FormPostsNeedTheirOriginEvenWithTheToken) {
  // Holds a good token but says nothing of its origin, which a POST must do. Either header added
  // below is enough on its own.
  auto post = request("POST", "/copy");
  post.headers.emplace_back("x-brelvix-token", session_token());
  EXPECT_EQ(run(post).body, "Cross-origin request blocked");
  auto from_page = post;
  from_page.headers.emplace_back("origin", kOwn);
  EXPECT_EQ(run(from_page).status, 200);
  auto same_origin = post;
  same_origin.headers.emplace_back("sec-fetch-site", "same-origin");
  EXPECT_EQ(run(same_origin).status, 200);
}

TEST_F(Guarded, ASecondHostOrOriginIsRefusedWhicheverComesFirst) {
  const std::string own_host = "127.0.0.1:8770";
  struct Case {
    std::string name;
    std::string good;
    std::string evil;
  };
  // Each name is sent twice, in both orders, since a check that read only the first value or only
  // the last would pass one of them.
  const Case cases[] = {{"host", own_host, "evil.example:8770"}, {"origin", kOwn, "http://evil.example"}};
  for (const char* method : {"GET", "POST"}) {
    for (const Case& c : cases) {
      for (bool evil_first : {false, true}) {
        HttpRequest r = HttpRequest::from_target(method, "/lp");
        // Replaces the whole list, and the cookie and the other headers are good, so the repeated
        // header is the only reason left for the 400.
        r.headers = {{"cookie", "brelvix_token=" + session_token()},
                     {"content-type", "application/x-www-form-urlencoded"}};
        // The other of the two, once and good.
        if (c.name == "host") r.headers.emplace_back("origin", kOwn);
        else r.headers.emplace_back("host", own_host);
        r.headers.emplace_back(c.name, evil_first ? c.evil : c.good);
        r.headers.emplace_back(c.name, evil_first ? c.good : c.evil);
        auto answer = run(r);
        EXPECT_EQ(answer.status, 400) << method << " " << c.name << (evil_first ? " evil first" : " good first");
        EXPECT_EQ(answer.header("x-frame-options"), "DENY");
      }
    }
  }
  EXPECT_EQ(calls, 0);
}

TEST_F(Guarded, NonAsciiOriginCountsAsAbsent) {
  auto r = request("GET", "/health");
  // The two escaped bytes are outside ASCII, so the value is ignored and the GET is judged as one
  // without an Origin. The plain ASCII foreign origin on this path gets 403.
  r.headers.emplace_back("origin", "http://\xc3\xa9vil.example");
  EXPECT_EQ(run(r).status, 200);
}

TEST_F(Guarded, EveryAnswerCarriesTheSecurityHeaders) {
  // One path is answered by the route and the other refused for want of a token, so the headers
  // are checked on both outcomes.
  for (auto target : {"/health", "/lp"}) {
    auto answer = run(request("GET", target));
    EXPECT_EQ(answer.header("x-content-type-options"), "nosniff");
    EXPECT_EQ(answer.header("referrer-policy"), "same-origin");
    EXPECT_EQ(answer.header("content-security-policy"), content_security_policy());
  }
  // The full text is compared, so any change of the policy has to be made here too. It names the
  // default image host and so needs BRELVIX_IMAGE_URL not to be set to another usable base.
  EXPECT_EQ(content_security_policy(),
            "default-src 'self'; script-src 'self' 'unsafe-inline'; style-src 'self' 'unsafe-inline'; "
            "img-src 'self' https://images.evetech.net; font-src 'self'; connect-src 'self'; object-src 'none'; "
            "base-uri 'none'; form-action 'self'; frame-ancestors 'none'");
}

TEST_F(Guarded, ThePolicyAllowsImagesFromTheConfiguredImageBase) {
  struct Case {
    const char* env;
    const char* allowed;
  };
  // Only the origin of a usable base enters the policy, without its path. Plain http passes here
  // for the loopback address but not for example.com, and a semicolon, which would start a new
  // directive, or an escape in the host brings back the default.
  const Case cases[] = {
      {"http://127.0.0.1:45123", "http://127.0.0.1:45123"},
      {"https://cdn.example:8443/eve/images/", "https://cdn.example:8443"},
      {"http://example.com:8080", "https://images.evetech.net"},
      {"https://cdn.example;script-src", "https://images.evetech.net"},
      {"https://cdn.example%20x/", "https://images.evetech.net"},
  };
  for (const auto& c : cases) {
    testing::ScopedEnv images("BRELVIX_IMAGE_URL", c.env);
    // The closing semicolon makes sure that nothing follows the origin in the directive.
    std::string img_src = std::string("img-src 'self' ") + c.allowed + ";";
    EXPECT_NE(content_security_policy().find(img_src), std::string::npos) << c.env;
    EXPECT_EQ(run(request("GET", "/health")).header("content-security-policy"), content_security_policy()) << c.env;
  }
}

struct PortCase {
  const char* env;
  uint16_t want;
};
// A plus sign and leading zeros are read as part of the number; blanks, a minus, trailing letters
// and a lone plus aren't. 65535 is the largest port, and 65536 falls back instead of wrapping
// round to 0.
constexpr PortCase kPortCases[] = {{"+8080", 8080}, {"08080", 8080}, {" 8080", 8770}, {"8080 ", 8770},
                                   {"-1", 8770},    {"65536", 8770}, {"80a", 8770},   {"", 8770},
                                   {"+", 8770},     {"65535", 65535}};

TEST(DashboardPort, ReadsOnlyAPlainDecimalPort) {
  for (auto c : kPortCases) {
    ScopedEnv e("BRELVIX_PORT", c.env);
    EXPECT_EQ(dashboard_port(), c.want) << c.env;
  }
  // A variable that isn't there at all, apart from the empty one in the table.
  ScopedEnv unset("BRELVIX_PORT", nullptr);
  EXPECT_EQ(dashboard_port(), 8770);
}

}  // namespace
}  // namespace brelvix::app
