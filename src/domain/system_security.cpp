#include "domain/system_security.hpp"

#include <cmath>

#include <fmt/format.h>

namespace brelvix::domain {
namespace {

// A shown 0.5 that came out of the rounding a hair low still counts as high security.
constexpr double HIGH_SECURITY_FLOOR = 0.499999999;

}  // namespace

double shown_security(double security) {
  if (security > 0 && security < 0.05) return 0.1;
  // Adding 0 turns a rounded -0 into 0.
  return std::round(security * 10) / 10 + 0.0;
}

SecurityClass security_class(double security) {
  double shown = shown_security(security);
  if (shown >= HIGH_SECURITY_FLOOR) return SecurityClass::High;
  if (shown > 0) return SecurityClass::Low;
  return SecurityClass::Null;
}

std::string shown_security_text(double security) { return fmt::format("{:.1f}", shown_security(security)); }

}  // namespace brelvix::domain
