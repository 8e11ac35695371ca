/*
 * Checks that a system's stored security gives the right one-decimal text and the right class.
 * Both functions get the same value, so text and class are compared at the edges: 0.449 shows 0.4
 * and is low-sec, 0.45 shows 0.5 and is high-sec.
 */
#include "domain/system_security.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

TEST(SystemSecurity, ShowsAndClassesAsTheGameDoes) {
  struct Case {
    double stored;
    const char* shown;
    SecurityClass want;
  };
  // 0.0337 is Naga's: above 0 and below 0.05 shows 0.1 and is low-sec, never 0.0.
  const Case cases[] = {
      {0.0337, "0.1", SecurityClass::Low},  {0.0499, "0.1", SecurityClass::Low},
      {0.05, "0.1", SecurityClass::Low},    {0.0, "0.0", SecurityClass::Null},
      {-0.04, "0.0", SecurityClass::Null},  {0.449, "0.4", SecurityClass::Low},
      {0.45, "0.5", SecurityClass::High},   {0.25, "0.3", SecurityClass::Low},
      {-0.99, "-1.0", SecurityClass::Null}, {1.0, "1.0", SecurityClass::High},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown_security_text(c.stored), c.shown) << c.stored;
    EXPECT_EQ(security_class(c.stored), c.want) << c.stored;
  }
  // NaN fails every ordered comparison, so it has to end in the class without a lower bound.
  EXPECT_EQ(security_class(std::nan("")), SecurityClass::Null);
}

}  // namespace
}  // namespace brelvix::domain
