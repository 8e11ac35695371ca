#include "domain/pi/pi_security.hpp"

#include <cmath>

namespace brelvix::domain {
namespace {

// A shown 0.5 that came out of the rounding a hair low still counts as high security.
constexpr double HIGH_SECURITY_FLOOR = 0.499999999;

}  // namespace

double pi_shown_security(double security) {
  if (security > 0 && security < 0.05) return 0.1;
  return std::round(security * 10) / 10;
}

PiSecurityClass pi_security_class(double security) {
  double shown = pi_shown_security(security);
  if (shown >= HIGH_SECURITY_FLOOR) return PiSecurityClass::High;
  if (shown > 0) return PiSecurityClass::Low;
  return PiSecurityClass::Null;
}

bool pi_is_high_security(double security) {
  return pi_security_class(security) == PiSecurityClass::High;
}

}  // namespace brelvix::domain
