#include "domain/missions/wiki_scan.hpp"

#include <string>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

struct CountedCall {
  size_t end;
  bool closed;
};

// Brace counting as the wiki does it, straight from the call's own "{{".
CountedCall count_braces(std::string_view text, size_t start) {
  size_t depth = 0;
  for (size_t i = start; i + 1 < text.size();) {
    std::string_view pair = text.substr(i, 2);
    if (pair != "{{" && pair != "}}") {
      ++i;
      continue;
    }
    depth = pair == "{{" ? depth + 1 : depth - 1;
    i += 2;
    if (depth == 0) return {i, true};
  }
  return {text.size(), false};
}

TEST(TemplateCallEnds, AgreesWithCountingFromEveryStart) {
  // Every text of up to eight characters over "{", "}" and "x": starts at odd offsets in runs
  // of "{" and unclosed calls are where a shortcut could go wrong.
  constexpr char kAlphabet[] = {'{', '}', 'x'};
  for (size_t length = 2, combinations = 9; length <= 8; ++length, combinations *= 3) {
    for (size_t code = 0; code < combinations; ++code) {
      std::string text;
      for (size_t i = 0, c = code; i < length; ++i, c /= 3) text.push_back(kAlphabet[c % 3]);
      TemplateCallEnds ends(text);
      for (size_t start = 0; start + 1 < text.size(); ++start) {
        if (text.compare(start, 2, "{{") != 0) continue;
        CountedCall want = count_braces(text, start);
        EXPECT_EQ(ends.end_of_call_at(start), want.end) << text << " from " << start;
        EXPECT_EQ(ends.is_closed(start), want.closed) << text << " from " << start;
      }
    }
  }
}

TEST(ForwardSearch, GivesTheFirstOccurrenceFromAnyPosition) {
  std::string_view text = "a}}b}}c";
  ForwardSearch search(text, "}}");
  EXPECT_EQ(search.next_from(0), 1u);
  EXPECT_EQ(search.next_from(1), 1u);
  EXPECT_EQ(search.next_from(2), 4u);
  EXPECT_EQ(search.next_from(0), 1u);  // asking from further back searches again
  EXPECT_EQ(search.next_from(5), std::string_view::npos);
  EXPECT_EQ(search.next_from(6), std::string_view::npos);
}

TEST(PushCharAt, CopiesWholeCharactersAndSingleMalformedBytes) {
  struct Case { std::string_view text; size_t index; std::string_view want; };
  const Case kCases[] = {
      {"a\xC3\xA9z", 1, "\xC3\xA9"},
      {"\xE2\x80\xA2x", 0, "\xE2\x80\xA2"},
      {"\xF0\x9F\x9A\x80", 0, "\xF0\x9F\x9A\x80"},
      {"\xE2{{", 0, "\xE2"},  // a broken lead byte never takes the braces with it
      {"\x80x", 0, "\x80"},
      {"\xC3", 0, "\xC3"},
  };
  for (const Case& c : kCases) {
    std::string out;
    size_t next = push_char_at(out, c.text, c.index);
    EXPECT_EQ(out, c.want) << c.text;
    EXPECT_EQ(next, c.index + c.want.size()) << c.text;
  }
}

TEST(TrimStart, RemovesLeadingUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(trim_start(" \t\xC2\xA0\xE3\x80\x80x y "), "x y ");
  EXPECT_EQ(trim_start("\x0B|"), "|");
  EXPECT_EQ(trim_start("   "), "");
  EXPECT_EQ(find_white_space("ab\xC2\xA0" "c", 0), 2u);
  EXPECT_EQ(find_white_space("abc", 0), std::string_view::npos);
}

}  // namespace
}  // namespace brelvix::domain
