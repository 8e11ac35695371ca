/*
 * Compares two percent decoders: the strict one gives no value for malformed input, the lossy one
 * returns text for it.
 */
#include "base/url.hpp"

#include <gtest/gtest.h>

namespace brelvix::base {
namespace {

TEST(PercentDecode, StrictRefusesMalformedEscapesAndNonUtf8) {
  EXPECT_EQ(percent_decode("a%20b%2Dc"), "a b-c");
  EXPECT_EQ(percent_decode("a+b"), "a+b");
  EXPECT_EQ(percent_decode("a+b", true), "a b");
  // %FF and %C3 are well-formed escapes; they fail because the decoded bytes aren't valid UTF-8.
  for (const char* bad : {"%", "%4", "%zz", "%FF", "%C3"}) EXPECT_FALSE(percent_decode(bad)) << bad;
}

TEST(PercentDecode, LossyKeepsWhatItCannotReadAndReplacesBadBytes) {
  EXPECT_EQ(percent_decode_lossy("a+b%20%C3%A9"), "a b \xC3\xA9");
  EXPECT_EQ(percent_decode_lossy("100%"), "100%");
  EXPECT_EQ(percent_decode_lossy("%zz%4"), "%zz%4");
  EXPECT_EQ(percent_decode_lossy("%FFx"), "\xEF\xBF\xBDx");
}

}  // namespace
}  // namespace brelvix::base
