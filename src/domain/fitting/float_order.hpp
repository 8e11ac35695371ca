// Orders 64-bit floats by the IEEE total order (negative not-a-number first, positive last), so
// that sorts by a computed figure are well defined whatever the figures hold.
#pragma once

#include <bit>
#include <cstdint>

namespace brelvix::domain {

inline int64_t total_order_key(double value) {
  auto bits = std::bit_cast<int64_t>(value);
  return bits ^ static_cast<int64_t>(static_cast<uint64_t>(bits >> 63) >> 1);
}

}  // namespace brelvix::domain
