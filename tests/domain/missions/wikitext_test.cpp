/*
 * Checks how wiki markup is reduced to plain text. Most tests hand pairs of markup and expected
 * text to expect_cleaned, which runs clean_wikitext on them and names the failing markup. The last
 * two cover the line break helper by itself and long inputs full of openings without an end.
 */
#include "domain/missions/wikitext.hpp"

#include <string>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

struct CleanCase {
  const char* markup;
  const char* want;
};

void expect_cleaned(std::initializer_list<CleanCase> cases) {
  for (const CleanCase& c : cases) EXPECT_EQ(clean_wikitext(c.markup), c.want) << c.markup;
}

// The text after the last pipe is the label, so an empty one leaves nothing at all. Links that
// never close and schemes other than http and https stay as written.
TEST(CleanWikitext, LinksKeepTheirLabelOrTarget) {
  expect_cleaned({
      {"[[Angel Cartel]]", "Angel Cartel"},
      {"[[Angel Cartel|Angels]] ahead", "Angels ahead"},
      {"[[File:Gate.png|thumb|200px|The gate]]", "The gate"},
      {"x[[Target|]]y", "xy"},
      {"[[unclosed link", "[[unclosed link"},
      {"[http://example.com Fleet guide]", "Fleet guide"},
      {"[https://example.com/a   spaced label]", "spaced label"},
      {"[//example.com/a b]", "b"},
      {"see [https://example.com]", "see"},
      {"[ftp://example.com label]", "[ftp://example.com label]"},
      {"[http://example.com never closed", "[http://example.com never closed"},
  });
}

// Three apostrophes lose one pair and keep one; five lose two pairs and also keep one.
TEST(CleanWikitext, EmphasisLosesApostrophesInPairs) {
  expect_cleaned({
      {"'''x'''", "'x'"},
      {"''x''", "x"},
      {"''''x''''", "x"},
      {"'''''x'''''", "'x'"},
      {"it's", "it's"},
      {"'''[[Angel Cartel|Angels]]'''", "'Angels'"},
  });
}

// Runs of spaces and tabs shrink to one space while newlines inside the text survive. Both ends
// are trimmed, so a page of only a stub, a break and a comment comes out empty.
TEST(CleanWikitext, TagsGoAndLineBreaksStay) {
  expect_cleaned({
      {"A<BR/>B", "A\nB"},
      {"A<br>B<Br />C", "A\nB\nC"},
      {"one <!-- hidden note --> two", "one two"},
      {"a < b", "a < b"},
      {"a<span class=\"x\">b</span>c", "abc"},
      {"&nbsp;&nbsp;x", "x"},
      {"a&amp;b", "a&amp;b"},
      {"a \t  b\n\n c", "a b\n\n c"},
      {"{{Stub}}<br/><!-- -->", ""},
  });
}

// The whole name must match, so shipyard is dropped with its parameter. An inner template is
// removed without the outer one being looked at again, which leaves {{outer|}} standing.
TEST(CleanWikitext, NameTemplatesKeepTheirFirstParameter) {
  expect_cleaned({
      {"{{sh|Rifter}}", "Rifter"},
      {"{{ Ship | Rifter }}", "Rifter"},
      {"Fly a {{SHIP|Tengu \xE2\x9C\x93}} here", "Fly a Tengu \xE2\x9C\x93 here"},
      {"{{item|Tritanium}} ore", "Tritanium ore"},
      {"{{co|red|text}}", "red"},
      {"{{color|red|text}}", "red"},
      {"{{sh}}", ""},
      {"{{sh|}}x", "x"},
      {"{{sh|Rifter", "Rifter"},
      {"{{shipyard|Rifter}}", ""},
      {"{{outer|{{inner}}}}", "{{outer|}}"},
  });
}

TEST(ReplaceTagWithNewline, MatchesAnyCaseAndKeepsTheRestAsWritten) {
  EXPECT_EQ(replace_tag_with_newline("Ab<BR>Cd<br>", "<br>"), "Ab\nCd\n");
  EXPECT_EQ(replace_tag_with_newline("no tags", "<br>"), "no tags");
}

// Openings that never close must not make the cleaner read the rest of the page again for each.
TEST(CleanWikitext, ReadsOpeningsThatNeverClose) {
  auto repeat = [](std::string_view piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text.append(piece);
    return text;
  };
  const std::string kTexts[] = {
      repeat("{{sh ", 40000) + repeat(" ", 40000), repeat("{{sh|{", 40000), repeat("{{", 100000) + "}}",
      repeat("{{x", 60000), repeat("[[a", 60000), repeat("[http://a ", 30000), repeat("<a", 100000),
  };
  for (const std::string& text : kTexts) {
    // A cleaner that rescans for each opening shows up here as run time, since the assertion
    // itself only notices exceptions. The message is cut to 12 characters because the texts are
    // huge.
    EXPECT_NO_THROW(clean_wikitext(text)) << text.substr(0, 12);
  }
}

}  // namespace
}  // namespace brelvix::domain
