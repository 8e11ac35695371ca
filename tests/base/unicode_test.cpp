/*
 * Runs the UTF-8 case and word helpers over tables of input and expected bytes. The rows mix
 * scripts, characters whose mapping changes their length, and malformed bytes, which must come out
 * unchanged.
 */
#include "base/unicode.hpp"

#include <gtest/gtest.h>

namespace brelvix::base {
namespace {

// The dotted capital İ becomes i plus a combining dot (CC 87), so the result can be longer than
// the input. A stray FF, a C3 with no continuation byte and the overlong pair C0 81 stay, while
// the letters beside them are still lowered.
TEST(Utf8Lower, LowersEveryScriptWithCaseAndKeepsTheRest) {
  const std::pair<const char*, const char*> cases[] = {
      {"Jita IV-4", "jita iv-4"},
      {"ÀÉÎÕÜ Ÿ", "àéîõü ÿ"},
      {"ĀĂĄ", "āăą"},
      {"ΑΣΩ", "ασω"},
      {"МОСКВА Ё", "москва ё"},
      {"ＡＢＣ", "ａｂｃ"},
      {"𐐀", "𐐨"},
      {"İ", "i\xCC\x87"},
      {"ß 日本 ½", "ß 日本 ½"},
      {"A\xFF\xC3"
       "B",
       "a\xFF\xC3"
       "b"},
      {"\xC0\x81Q", "\xC0\x81q"},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(utf8_lower(text), want) << text;
}

// Runs of white space and white space at the ends give no empty words, so blank text gives an
// empty list.
TEST(SplitWords, SplitsAtEveryKindOfWhiteSpace) {
  using Words = std::vector<std::string_view>;
  const std::pair<const char*, Words> cases[] = {
      {"  the   blockade ", {"the", "blockade"}},
      {"a\tb\nc\u00A0d\u3000e", {"a", "b", "c", "d", "e"}},
      {"\xFF x", {"\xFF", "x"}},
      {" \t ", {}},
      {"", {}},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(split_words(text), want) << text;
}

TEST(Utf8Upper, UppersEveryScriptWithTheMappingsThatGrow) {
  const std::pair<const char*, const char*> cases[] = {
      {"the blockade", "THE BLOCKADE"},
      {"àéîõü ÿ", "ÀÉÎÕÜ Ÿ"},
      {"ασω москва", "ΑΣΩ МОСКВА"},
      {"ß ﬁn ŉ", "SS FIN \u02BCN"},
      {"日本 ½ 7", "日本 ½ 7"},
      {"a\xFF"
       "b",
       "A\xFF"
       "B"},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(utf8_upper(text), want) << text;
}

// ß at the front becomes SS, not Ss.
TEST(Utf8UpperFirst, OnlyTheFirstCharacterWithTheFullMapping) {
  const std::pair<const char*, const char*> cases[] = {
      {"barren", "Barren"}, {"ßtorm", "SStorm"}, {"ärger ärger", "Ärger ärger"}, {"", ""}, {"\xFF" "ab", "\xFF" "ab"},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(utf8_upper_first(text), want) << text;
}

}  // namespace
}  // namespace brelvix::base
