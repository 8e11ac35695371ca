// What the wiki client's and the mission helper's tests share: a fresh home with a contact, a
// fake wiki the client points at, and a test clock on a fixed day. The fake answers `/api.php`
// per action, list and page, with the JSON shapes of MediaWiki's format version 2.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/clock.hpp"
#include "core/config.hpp"
#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"
#include "support/text_checks.hpp"

namespace brelvix::app {

using brelvix::testing::contains;

struct FakeWiki {
  testing::FakeService& fake;

  // The page's source; `shown_title` is the title after redirects (empty: the asked one).
  void page(const std::string& title, const std::string& wikitext, std::string shown_title = "") const {
    nlohmann::json parse = {{"title", shown_title.empty() ? title : shown_title}, {"pageid", 1}, {"wikitext", wikitext}};
    answer({{"action", "parse"}, {"page", title}}, nlohmann::json{{"parse", parse}}.dump());
  }
  void missing(const std::string& title) const {
    answer({{"action", "parse"}, {"page", title}},
           R"({"error":{"code":"missingtitle","info":"The page you specified doesn't exist.","docref":"See api.php"}})");
  }
  void prefix(const std::string& text, const std::vector<std::string>& titles) const {
    answer({{"list", "prefixsearch"}, {"pssearch", text}}, query_answer("prefixsearch", titles));
  }
  void search(const std::string& text, const std::vector<std::string>& titles) const {
    answer({{"list", "search"}, {"srsearch", text}}, query_answer("search", titles));
  }
  void answer(testing::QueryMatch query, std::string body, int status = 200) const {
    fake.on_query("GET", "/api.php", std::move(query), testing::json_answer(std::move(body), status));
  }

  // Requests to the API that carried every pair of `query`.
  size_t asked(const testing::QueryMatch& query) const {
    size_t count = 0;
    for (const testing::ReceivedRequest& request : fake.requests("GET", "/api.php")) {
      bool all = true;
      for (const auto& [name, value] : query) all = all && request.param(name) == value;
      count += all ? 1 : 0;
    }
    return count;
  }
  size_t asked_pages() const { return asked({{"action", "parse"}}); }

  static std::string query_answer(const std::string& list, const std::vector<std::string>& titles) {
    nlohmann::json items = nlohmann::json::array();
    for (const std::string& title : titles) items.push_back({{"ns", 0}, {"title", title}, {"pageid", 7}});
    return nlohmann::json{{"batchcomplete", true}, {"query", {{list, items}}}}.dump();
  }
};

// 2026-12-21T12:00:00Z.
inline constexpr std::chrono::seconds TEST_DAY{1'797'854'400};

class WikiTest : public ::testing::Test {
 protected:
  WikiTest() { core::config_reload(); }
  ~WikiTest() override { core::config_reload(); }

  testing::TempHome home_;
  testing::ScopedEnv contact_{"EVE_CONTACT", "pilot@example.com"};
  testing::FakeService wiki_;
  testing::ScopedEnv wiki_url_{"BRELVIX_WIKI_URL", wiki_.base_url().c_str()};
  FakeWiki wiki_pages_{wiki_};
  base::ManualClock clock_{std::chrono::system_clock::time_point(TEST_DAY)};
  base::ScopedClock installed_clock_{clock_};
};

}  // namespace brelvix::app
