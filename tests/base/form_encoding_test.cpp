/*
 * Pins query_encode: a blank becomes a plus, so a real plus must become %2B, and 日 is written as
 * its three UTF-8 bytes, %E6%97%A5.
 */
#include "base/form_encoding.hpp"

#include <gtest/gtest.h>

namespace brelvix::base {
namespace {

TEST(QueryEncode, KeepsLettersDigitsAndThreeMarksAndWritesBlanksAsPlus) {
  const std::pair<const char*, const char*> cases[] = {
      {"The Blockade (Level 4)", "The+Blockade+%28Level+4%29"},
      {"A&B=c?d#e", "A%26B%3Dc%3Fd%23e"},
      {"a-b.c_d~e*f+g", "a-b.c_d%7Ee%2Af%2Bg"},
      {"Sansha's Nation", "Sansha%27s+Nation"},
      {"日", "%E6%97%A5"},
      {"", ""},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(query_encode(text), want) << text;
}

}  // namespace
}  // namespace brelvix::base
