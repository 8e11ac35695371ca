// Integer arithmetic on outside numbers (quantities, runs) that can never be undefined: a
// float-to-integer conversion that truncates toward zero, saturates at the 64-bit limits and
// reads NaN as 0, and sums and products that stop at the limits instead of wrapping.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace brelvix::base {

inline int64_t saturating_i64(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exactly representable; anything at or beyond it would overflow the cast.
  constexpr double kLimit = 9223372036854775808.0;
  if (value >= kLimit) return std::numeric_limits<int64_t>::max();
  if (value < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

// Whole units of a non-negative amount rounded down; NaN and negatives give 0.
inline int64_t saturating_floor(double value) {
  if (!(value >= 0)) return 0;
  return saturating_i64(std::floor(value));
}

// The value when it is a number of 0 or more (NaN is not), else the fallback: how settings
// read an amount the player may leave out or get wrong.
inline double non_negative_or(std::optional<double> value, double fallback) {
  return value && *value >= 0 ? *value : fallback;
}

inline int64_t saturating_add(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

inline int64_t saturating_sub(int64_t a, int64_t b) {
  int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

inline int64_t saturating_mul(int64_t a, int64_t b) {
  int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) == (b < 0) ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace brelvix::base
