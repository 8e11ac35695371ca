/*
 * Pins two text helpers through tables: a number parser that refuses infinities and NaN, and a
 * search for control characters in UTF-8 text.
 */
#include "base/text.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace brelvix::base {
namespace {

TEST(ParseFiniteF64, ReadsWhatParseF64ReadsExceptNonFiniteValues) {
  struct Case {
    const char* text;
    std::optional<double> finite;
  };
  // An overflow such as 1e999 is refused, while 1e-999 underflows to an accepted zero. Blanks,
  // trailing letters and hexadecimal are refused as well.
  const Case cases[] = {
      {"2.5", 2.5},       {"-1e3", -1000.0}, {"+.5", 0.5},  {"1e-999", 0.0},
      {"1.7976931348623157e308", 1.7976931348623157e308},   {"inf", {}},
      {"-Infinity", {}},  {"NaN", {}},       {"1e999", {}}, {"-1e999", {}},
      {"", {}},           {"1.5x", {}},      {" 1", {}},    {"0x10", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_finite_f64(c.text), c.finite) << c.text;
    // Outside data keeps its reading of the same texts.
    if (c.finite) {
      EXPECT_EQ(parse_f64(c.text), c.finite) << c.text;
    }
  }
  EXPECT_TRUE(std::isinf(parse_f64("1e999").value()));
  EXPECT_TRUE(std::isnan(parse_f64("nan").value()));
}

TEST(HasControlCharacter, FindsC0DelAndC1ButTheAllowedBytes) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view text;
    std::string_view allowed;
    bool found;
  };
  // The sv suffix keeps the text after the zero byte. U+0085 and U+00A0 share the lead byte C2, so
  // the second byte decides. The stray lead literal is split because "A" would otherwise join the
  // hex escape.
  const Case cases[] = {
      {"plain text, é and ✓", "", false},
      {"a\0b"sv, "", true},
      {"tab\there", "", true},
      {"tab\there", "\t\r\n", false},
      {"line\r\nbreak", "\t\r\n", false},
      {"escape\x1B[2J", "\t\r\n", true},
      {"delete\x7F", "\t", true},
      {"next line\xC2\x85", "", true},        // U+0085
      {"no-break\xC2\xA0space", "", false},   // U+00A0 is no control
      {"stray lead\xC2" "A", "", false},      // no character at all, nor a control
      {"", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(has_control_character(c.text, c.allowed), c.found) << c.text;
}

}  // namespace
}  // namespace brelvix::base
