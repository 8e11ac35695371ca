#include "desktop/navigation_filter.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dashboard_port.hpp"
#include "support/browser_recorder.hpp"


namespace brelvix::desktop {
namespace {

struct UrlCase {
  const char* url;
  bool local;
  bool external;
};

constexpr UrlCase kUrlCases[] = {
    {"http://127.0.0.1:8770/", true, false},
    {"HTTP://LOCALHOST:8770/lp?x=1", true, false},
    {"http://127.0.0.1:8770", true, false},
    {"http://127.0.0.1:8770#top", true, false},
    {"http://127.0.0.1:8771/", false, false},
    {"http://127.0.0.1:08770/", false, false},
    {"http://127.0.0.1:/", false, false},
    {"http://127.0.0.1/", false, false},
    {"http://127.0.0.1:8770@evil.example/", false, true},
    {"http://user@127.0.0.1:8770/", false, false},
    {"https://127.0.0.1:8770/", false, false},
    {"https://localhost/", false, false},
    {"https://zkillboard.com/kill/1/", false, true},
    {"http://wiki.eveuniversity.org:80/x", false, true},
    {"HTTPS://Example.ORG", false, true},
    {"about:blank", false, false},
    {"file:///etc/passwd", false, false},
    {"javascript:alert(1)", false, false},
    {"http:///path", false, false},
};

TEST(NavigationFilter, TellsTheLocalDashboardFromOutsideLinks) {
  for (const auto& c : kUrlCases) {
    EXPECT_EQ(is_local_dashboard_url(c.url, DASHBOARD_PORT), c.local) << c.url;
    EXPECT_EQ(is_external_web_link(c.url), c.external) << c.url;
  }
}

struct DecisionCase {
  const char* url;
  bool allowed;
  NewWindowAction new_window;
  bool opens_browser;
};

constexpr DecisionCase kDecisionCases[] = {
    {"http://127.0.0.1:8770/industry", true, NewWindowAction::LoadInView, false},
    {"about:blank", true, NewWindowAction::Deny, false},
    {"about:blank#x", false, NewWindowAction::Deny, false},
    {"http://127.0.0.1:9999/", false, NewWindowAction::Deny, false},
    {"http://alice@127.0.0.1:8770/", false, NewWindowAction::Deny, false},
    {"https://127.0.0.1:8770/", false, NewWindowAction::Deny, false},
    {"https://zkillboard.com/", false, NewWindowAction::Deny, true},
    {"http://127.0.0.1:8770@evil.example/", false, NewWindowAction::Deny, true},
    {"mailto:someone@example.org", false, NewWindowAction::Deny, false},
};

TEST(NavigationFilter, KeepsTheViewLocalAndSendsOutsideLinksToTheBrowser) {
  for (const auto& c : kDecisionCases) {
    testing::BrowserRecorder browser;
    EXPECT_EQ(on_navigation_request(c.url, DASHBOARD_PORT), c.allowed) << c.url;
    EXPECT_EQ(on_new_window_request(c.url, DASHBOARD_PORT), c.new_window) << c.url;
    auto want = c.opens_browser ? std::vector<std::string>{c.url, c.url} : std::vector<std::string>{};
    EXPECT_EQ(browser.urls(), want) << c.url;
  }
}

}  // namespace
}  // namespace brelvix::desktop
