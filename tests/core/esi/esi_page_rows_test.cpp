// Page bodies read through simdjson into list elements, against nlohmann's reading of the
// same bodies, and the paged walk that can pass by the memory cache.
#include "core/esi/esi_page_rows.hpp"

#include <simdjson.h>

#include <gtest/gtest.h>

#include "esi_fixture.hpp"

namespace brelvix::core {
namespace {

using testing::FakeResponse;
using testing::ReceivedRequest;

// A depth of 2 gives "[[]]".
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Each element as nlohmann reads its JSON text back, dumped: integers, floats and the sign of
// a zero stay apart.
std::vector<std::string> dumped(const std::vector<std::string>& texts) {
  // Both sides must go through nlohmann, because simdjson's text may differ where the value
  // doesn't. An element with "price" named twice keeps both members when minified, and parsing it
  // again leaves the last one, as in the expected list.
  std::vector<std::string> out;
  for (const std::string& text : texts) out.push_back(nlohmann::json::parse(text).dump());
  return out;
}

TEST(EsiListReader, ReadsExactlyTheListsNlohmannReads) {
  struct Case {
    const char* name;
    std::string body;
  };
  const Case cases[] = {
      {"orders", R"([{"order_id":1,"price":5.25},{"order_id":2,"issued":"2026-08-18T11:30:00Z"}])"},
      {"an empty list", "[]"},
      {"1e400 in a member", R"([{"order_id":1},{"order_id":2,"price":1e400}])"},
      {"-1e400", "[-1e400]"},
      {"1e-400", "[1e-400]"},
      {"-0 and -0.0", R"([-0,-0.0,{"price":-0}])"},
      {"a key named twice", R"([{"price":1,"price":2},{"a":"x","a":[3]}])"},
      {"integers beyond 64 bits", "[18446744073709551616,-9223372036854775809,9223372036854775808]"},
      {"invalid UTF-8 in a string", "[{\"issued\":\"2026\xff\"}]"},
      {"overlong UTF-8", "[\"\xc0\xaf\"]"},
      {"a lone surrogate", R"(["\ud800"])"},
      {"a control byte in a string", "[\"a\tb\"]"},
      {"escapes and NUL", R"(["\u0000\n\u00e9"])"},
      {"a trailing comma", "[1,2,]"},
      {"a trailing comma in an element", R"([{"order_id":1,}])"},
      {"a truncated page", R"([{"order_id":1},{"order_)"},
      {"a page cut before its close", R"([{"order_id":1})"},
      {"a byte order mark", "\xEF\xBB\xBF[1,2]"},
      {"half a byte order mark", "\xEF\xBB[1]"},
      {"a second value", "[1] [2]"},
      {"nesting of 1100", nested(1100)},
      {"an object", R"({"error":"Requested page does not exist!"})"},
      {"null", "null"},
      {"not JSON", "<html>busy</html>"},
      {"empty", ""},
  };
  // One reader serves every case, so a body that fails must not affect how the next one is read.
  EsiListReader reader;
  for (const Case& c : cases) {
    // This is the reference reading. It isn't an array for objects and null, nor for bodies that
    // can't be read, and the reader must then return false.
    nlohmann::json want = esi_body_json(c.body);
    std::vector<std::string> elements;
    bool list = reader.for_each_element(c.body, [&](const simdjson::dom::element& element) {
      // The element is turned into text inside the callback, because a simdjson element points
      // into its parser's document and doesn't outlive the next parse.
      elements.push_back(simdjson::minify(element));
    });
    EXPECT_EQ(list, want.is_array()) << c.name;
    std::vector<std::string> want_elements;
    if (want.is_array()) {
      for (const nlohmann::json& element : want) want_elements.push_back(element.dump());
    }
    // Also compared when the body is no list, where both sides must be empty. The truncated page
    // begins with a complete order, so the reader may not hand out elements before the whole body
    // has proved readable.
    EXPECT_EQ(dumped(elements), want_elements) << c.name;
  }
}

class EsiPageRowsTest : public EsiTest {
 protected:
  // Three pages of two numbers each, every answer fresh for five minutes.
  std::string serve_lasting_pages() {
    std::string path = unique_path("/markets/lasting/");
    fake_.on_request("GET", path, [](const ReceivedRequest& request) {
      // A request without a page parameter counts as page 1. Page 2 answers "[21,22]".
      std::string page = request.param("page").value_or("1");
      FakeResponse answer = testing::json_answer("[" + page + "1," + page + "2]");
      // Both dates lie far before the fixture's clock, so the five minutes can only come from the
      // difference between Expires and Date.
      answer.headers = {{"X-Pages", "3"},
                        {"Date", "Sun, 06 Nov 1994 08:49:37 GMT"},
                        {"Expires", "Sun, 06 Nov 1994 08:54:37 GMT"}};
      return answer;
    });
    return path;
  }
  // Returning nullopt drops the element and leaves the rest of its page in place.
  static std::optional<int64_t> read_number(const simdjson::dom::element& element) {
    int64_t value = 0;
    if (element.get_int64().get(value) != simdjson::SUCCESS) return std::nullopt;
    return value;
  }
  std::vector<std::vector<int64_t>> walk(const std::string& path, EsiMemoryCache cache) {
    std::vector<std::vector<int64_t>> pages;
    // The callback adds one entry per page, even for a page without rows. It copies the rows
    // because a span owns nothing.
    auto walked = stream_esi_rows<int64_t>(
        client_, path, {}, read_number,
        [&](std::span<int64_t> rows, const EsiPageBody&) { pages.emplace_back(rows.begin(), rows.end()); }, cache);
    EXPECT_TRUE(walked) << walked.error().display_text();
    return pages;
  }
  // Built after the base class has set the contact and the URL and reloaded the config, which
  // making a client depends on.
  EsiClient client_ = *EsiClient::anonymous();
};

TEST_F(EsiPageRowsTest, RowsComePageByPageAndOnlySkippingPagesLeaveNothingInTheMemoryCache) {
  const std::vector<std::vector<int64_t>> want{{11, 12}, {21, 22}, {31, 32}};
  struct Case {
    EsiMemoryCache cache;
    size_t requests_for_two_walks;
  };
  // With the memory cache the second walk sends nothing, so two walks cost 3 requests. Without it
  // each walk asks for all three pages, 2 * 3 = 6.
  for (Case c : {Case{EsiMemoryCache::Use, 3}, Case{EsiMemoryCache::Skip, 6}}) {
    std::string path = serve_lasting_pages();
    EXPECT_EQ(walk(path, c.cache), want);
    EXPECT_EQ(walk(path, c.cache), want);
    EXPECT_EQ(fake_.count("GET", path), c.requests_for_two_walks);
    // A plain GET of the first page is answered from memory only after a walk that kept it.
    ASSERT_TRUE(client_.get(path));
    // The comparison adds 0 or 1: 3 stays 3 after a walk that used the cache, and 6 becomes 7
    // after one that skipped it.
    EXPECT_EQ(fake_.count("GET", path), c.requests_for_two_walks + (c.cache == EsiMemoryCache::Skip));
  }
}

TEST_F(EsiPageRowsTest, APageThatDoesNotReadHasNoRowsAndAFirstOneEndsTheWalk) {
  std::string path = unique_path("/markets/broken/");
  // The second page is valid up to 1e400, which doesn't fit a double, and that costs it the 3 as
  // well. The third page is readable, so only "x", which is no integer, is dropped.
  fake_.on_pages("GET", path, {"[1,2]", R"([3,{"a":1e400}])", "[4,\"x\",5]"});
  EXPECT_EQ(walk(path, EsiMemoryCache::Skip), (std::vector<std::vector<int64_t>>{{1, 2}, {}, {4, 5}}));

  std::string first_broken = unique_path("/markets/broken/");
  fake_.on_pages("GET", first_broken, {"[1,2,]", "[3]"});
  // The trailing comma makes page 1 unreadable. The callback still runs once with no rows, the
  // walk counts as successful, and page 2 is never requested.
  EXPECT_EQ(walk(first_broken, EsiMemoryCache::Skip), (std::vector<std::vector<int64_t>>{{}}));
  EXPECT_EQ(fake_.count("GET", first_broken), 1u);
}

}  // namespace
}  // namespace brelvix::core
