// Number rules every market computation shares: the IEEE 754 total order for sorting prices,
// smaller-of and larger-of choices that pass over a value that is not a number, and the one
// safe way to turn a computed unit count into a whole number.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>

namespace brelvix::domain {

// Sorting by this order is total even with not-a-number present, so sorts stay well defined.
inline bool total_order_less(double a, double b) { return std::strong_order(a, b) < 0; }

// The smaller of two values, taking the other when one is not a number.
inline double smaller_of(double a, double b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return b < a ? b : a;
}

// The larger of two values, taking the other when one is not a number.
inline double larger_of(double a, double b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return b > a ? b : a;
}

// A whole-valued double as a signed 64-bit count, saturating at both ends; not-a-number is 0.
// Converting an out-of-range double directly would be undefined behaviour.
inline int64_t saturating_units(double whole) {
  if (std::isnan(whole)) return 0;
  constexpr double limit = 9223372036854775808.0;  // 2^63
  if (whole >= limit) return std::numeric_limits<int64_t>::max();
  if (whole < -limit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(whole);
}

}  // namespace brelvix::domain
