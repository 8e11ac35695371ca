// Number rules every market computation shares: the IEEE 754 total order for sorting prices,
// and smaller-of and larger-of choices that pass over a value that is not a number.
#pragma once

#include <cmath>
#include <compare>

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


}  // namespace brelvix::domain
