// A solar system's security as the game shows and classes it. The stored figure carries more
// decimals than the game shows; every page, filter and bonus that speaks of high, low or null
// security goes through here so that they all agree with the game.
#pragma once

#include <string>

namespace brelvix::domain {

enum class SecurityClass { High, Low, Null };

// Rounded to one decimal with halves away from zero, except that anything above 0 and below
// 0.05 shows as 0.1: the game never shows a system above 0 as 0.0. A rounded -0 shows as 0.
double shown_security(double security);

// High from a shown 0.5 (a stored 0.45), low above 0 (so 0.03 is low), null at 0 and below;
// a security that is not a number is null.
SecurityClass security_class(double security);

// The value for the class of `security`: `high`, `low` or `null`.
template <class Value>
Value by_security_class(double security, Value high, Value low, Value null) {
  switch (security_class(security)) {
    case SecurityClass::High:
      return high;
    case SecurityClass::Low:
      return low;
    case SecurityClass::Null:
      break;
  }
  return null;
}

// The shown security with one decimal: "0.1", "-1.0".
std::string shown_security_text(double security);

}  // namespace brelvix::domain
