/*
 * Checks what the wiki client asks for, what it keeps and for how long, against a local fake wiki.
 * A test sets an answer through wiki_pages_ or wiki_, calls the client, and then compares request
 * counts to tell a cached answer from a fetched one. Lifetimes are tested by moving clock_
 * forward, so nothing really waits. The cached entries are also read directly, which shows
 * failures that were or weren't remembered.
 */
#include "app/wiki/wiki_client.hpp"

#include <SQLiteCpp/Database.h>

#include "app/wiki/wiki_answers.hpp"
#include "core/esi/static_cache.hpp"
#include "wiki_fixture.hpp"

namespace brelvix::app {
namespace {

using Json = nlohmann::json;

class WikiClientTest : public WikiTest {
 protected:
  // Reads the cache without going through the client, so it causes no request. The key prefix must
  // match the client's own, or every lookup would come back empty.
  static std::optional<Json> stored(const std::string& title) {
    return core::ttl_get(core::open_static_cache(), "missionwiki:page:" + title).value();
  }
  size_t page_requests() const { return wiki_pages_.asked_pages(); }
};

TEST_F(WikiClientTest, FetchesAPageOnceAndAsksWithTheFormatPairs) {
  wiki_pages_.page("The Blockade (Guristas) (Level 4)", "== Blitz ==\n* fast");
  EXPECT_EQ(wiki_fetch_wikitext("The Blockade (Guristas) (Level 4)"), "== Blitz ==\n* fast");
  EXPECT_EQ(wiki_fetch_wikitext("The Blockade (Guristas) (Level 4)"), "== Blitz ==\n* fast");
  ASSERT_EQ(page_requests(), 1u);

  // The format pairs must open the query, so the raw text is compared here and not just the
  // separate parameters.
  testing::ReceivedRequest asked = wiki_.requests("GET", "/api.php").front();
  EXPECT_TRUE(asked.query.starts_with("format=json&formatversion=2&action=parse&page=")) << asked.query;
  EXPECT_EQ(asked.param("page"), "The Blockade (Guristas) (Level 4)");
  EXPECT_EQ(asked.param("prop"), "wikitext");
  EXPECT_EQ(asked.param("redirects"), "1");
  EXPECT_EQ(asked.header("User-Agent"), core::default_user_agent());
  // The fixture configures this contact, but no header may send it to the wiki.
  for (const auto& [name, value] : asked.headers) EXPECT_FALSE(contains(value, "pilot@example.com")) << name;

  // A page is kept for 30 days, 2,592,000 seconds. One second before that it still comes from the
  // cache; two seconds later, at 2,592,001, it is fetched again. The read in between doesn't
  // extend its life.
  clock_.advance(std::chrono::seconds(2592000 - 1));
  EXPECT_TRUE(wiki_fetch_wikitext("The Blockade (Guristas) (Level 4)"));
  EXPECT_EQ(page_requests(), 1u);
  clock_.advance(std::chrono::seconds(2));
  EXPECT_TRUE(wiki_fetch_wikitext("The Blockade (Guristas) (Level 4)"));
  EXPECT_EQ(page_requests(), 2u);
}

TEST_F(WikiClientTest, WithoutAContactAsksNothingButServesWhatItKept) {
  wiki_pages_.page("Kept", "kept text");
  // Fetched while the contact is still valid, so there is a cached page to serve later. This is
  // the single request counted at the end.
  ASSERT_TRUE(wiki_fetch_wikitext("Kept"));
  // An empty value, blanks and the word UNSET all count as having no contact.
  for (const char* contact : {"", "   ", "UNSET"}) {
    testing::ScopedEnv unset("EVE_CONTACT", contact);
    core::config_reload();
    EXPECT_EQ(wiki_fetch_wikitext("Other").error(), core::CONTACT_MISSING_MESSAGE) << '"' << contact << '"';
    EXPECT_EQ(wiki_prefix_search("The").error(), core::CONTACT_MISSING_MESSAGE) << '"' << contact << '"';
    EXPECT_EQ(wiki_fetch_wikitext("Kept"), "kept text") << '"' << contact << '"';
    EXPECT_FALSE(stored("Other"));
  }
  EXPECT_EQ(wiki_.requests().size(), 1u);
}

// An answer that says the title is missing or invalid is remembered, while a passing trouble such
// as a rate limit is asked about again on the next call.
TEST_F(WikiClientTest, RemembersOnlyAPageThatIsNotThere) {
  struct Case {
    const char* what;
    testing::FakeResponse answer;
    const char* error;
    bool remembered;
  };
  // Without an info text the message falls back to "page not found". An error without a code isn't
  // remembered. The redirect isn't followed and is reported by its status.
  const Case kCases[] = {
      {"missing page",
       testing::json_answer(R"({"error":{"code":"missingtitle","info":"The page you specified doesn't exist."}})"),
       "EVE University wiki: The page you specified doesn't exist.", true},
      {"bad title without info", testing::json_answer(R"({"error":{"code":"invalidtitle"}})"),
       "EVE University wiki: page not found", true},
      {"rate limited", testing::json_answer(R"({"error":{"code":"ratelimited","info":"You've exceeded your rate limit."}})"),
       "EVE University wiki: You've exceeded your rate limit.", false},
      {"read-only, no code", testing::json_answer(R"({"error":{"info":"The wiki is read-only."}})"),
       "EVE University wiki: The wiki is read-only.", false},
      {"server error", testing::json_answer("unavailable", 503), "EVE University wiki: HTTP 503", false},
      {"moved", testing::FakeResponse{.status = 301, .headers = {{"Location", "/elsewhere"}}}, "EVE University wiki: HTTP 301",
       false},
  };
  for (const Case& c : kCases) {
    std::string title = c.what;
    wiki_.on_query("GET", "/api.php", {{"page", title}}, c.answer);
    EXPECT_EQ(wiki_fetch_wikitext(title).error(), c.error) << c.what;
    EXPECT_EQ(stored(title).has_value(), c.remembered) << c.what;
    // Only the second call is measured: a remembered failure adds no request, and any other adds
    // exactly one, with the same message both times.
    size_t asked = page_requests();
    EXPECT_EQ(wiki_fetch_wikitext(title).error(), c.error) << c.what;
    EXPECT_EQ(page_requests(), asked + (c.remembered ? 0 : 1)) << c.what;
  }
  // A remembered failure has lapsed one second past an hour, far sooner than a found page, so a
  // page created later is soon noticed.
  clock_.advance(std::chrono::seconds(3601));
  size_t asked = page_requests();
  EXPECT_FALSE(wiki_fetch_wikitext("missing page"));
  EXPECT_EQ(page_requests(), asked + 1);

  wiki_pages_.answer({{"page", "not json"}}, "<html>busy</html>");
  EXPECT_TRUE(wiki_fetch_wikitext("not json").error().starts_with("EVE University wiki: ")) << wiki_fetch_wikitext("not json").error();
  EXPECT_FALSE(stored("not json"));
}

// The entry is filed under the title asked for, so asking again finds it, while the value holds
// the title the redirect led to.
TEST_F(WikiClientTest, KeepsARedirectUnderTheAskedTitle) {
  wiki_pages_.page("Blockade", "text of the target", "The Blockade (Guristas) (Level 4)");
  ASSERT_TRUE(wiki_fetch_wikitext("Blockade"));
  EXPECT_EQ(stored("Blockade"), Json({{"title", "The Blockade (Guristas) (Level 4)"}, {"wikitext", "text of the target"}}));

  // A page answer without wikitext is no error: it reads as empty text and is kept like any other
  // page.
  wiki_pages_.answer({{"page", "Empty"}}, R"({"parse":{"title":"Empty"}})");
  EXPECT_EQ(wiki_fetch_wikitext("Empty"), "");
  EXPECT_EQ(stored("Empty"), Json({{"title", "Empty"}, {"wikitext", ""}}));
}

TEST_F(WikiClientTest, ServesOddStoredValuesAsTheyAre) {
  auto cache = core::open_static_cache();
  // This value has neither a title nor a wikitext field, so its text reads as empty.
  ASSERT_TRUE(core::ttl_put(cache, "missionwiki:page:Odd", Json{{"other", 1}}, 60));
  EXPECT_EQ(wiki_fetch_page(cache, "Odd"), Json({{"other", 1}}));
  EXPECT_EQ(wiki_fetch_wikitext("Odd"), "");
  {
    // The body is damaged through a separate connection, which the inner scope closes before the
    // next read. The unreadable entry then gives a null value, not a new request.
    auto db = cache.connect().value();
    db->exec("UPDATE ttl SET body = 'not json' WHERE key = 'missionwiki:page:Odd'");
  }
  EXPECT_EQ(wiki_fetch_page(cache, "Odd"), Json());
  // With nothing to read, the title asked for stands in and the text is empty.
  EXPECT_EQ(read_wiki_page(Json(), "Odd"), (WikiPage{"Odd", ""}));
  EXPECT_TRUE(wiki_.requests().empty());
}

TEST_F(WikiClientTest, PrefixSearchListsTheTitlesInTheWikisOrder) {
  wiki_pages_.prefix("The Bl", {"The Blockade", "The Blockade (Guristas) (Level 4)"});
  EXPECT_EQ(wiki_prefix_search("The Bl"), (std::vector<std::string>{"The Blockade", "The Blockade (Guristas) (Level 4)"}));
  EXPECT_EQ(wiki_.requests().back().param("pslimit"), "100");

  // An answer without a query part means no matches, not an error.
  wiki_pages_.answer({{"pssearch", "Nothing"}}, R"({"batchcomplete":true})");
  EXPECT_EQ(wiki_prefix_search("Nothing"), std::vector<std::string>{});
  // Entries without a title, with a number as title or that aren't objects are skipped, so only A
  // and C remain, in order.
  Json odd = Json::parse(R"({"query":{"prefixsearch":[{"title":"A"},{"ns":0},{"title":5},"B",{"title":"C"}]}})");
  EXPECT_EQ(wiki_query_titles(odd, "prefixsearch"), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(wiki_query_titles(Json::parse(R"({"query":{"prefixsearch":{}}})"), "prefixsearch"), std::vector<std::string>{});
}

// Blanks become underscores, and characters that would end or distort the path are
// percent-encoded, so "100%" turns into "100%25". Slashes, apostrophes and parentheses stay, and é
// is written as its two UTF-8 bytes.
TEST_F(WikiClientTest, PageAddressesKeepTheTitleOnePathSegment) {
  const std::string base = wiki_.base_url();
  EXPECT_EQ(wiki_title_slug("The Blockade (Level 4)"), base + "/The_Blockade_(Level_4)");
  EXPECT_EQ(wiki_title_slug("A?B #1 & 100%"), base + "/A%3FB_%231_%26_100%25");
  EXPECT_EQ(wiki_title_slug("Sansha's Nation/Notes"), base + "/Sansha's_Nation/Notes");
  EXPECT_EQ(wiki_title_slug("Caf\xC3\xA9 \"x\""), base + "/Caf%C3%A9_%22x%22");
  EXPECT_EQ(wiki_main_page_url(), base + "/");
}

}  // namespace
}  // namespace brelvix::app
