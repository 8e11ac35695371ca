// The evaluated attributes of one fit: (item index, attribute id) to value, in an
// open-addressing table, since a fit evaluation asks it hundreds of times and a node-based map
// spends most of that in allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brelvix::domain {

struct AttributeKey {
  uint32_t item = 0;
  int64_t attribute = 0;
  friend bool operator==(AttributeKey, AttributeKey) = default;
  friend auto operator<=>(AttributeKey, AttributeKey) = default;
};

class AttributeMemo {
 public:
  AttributeMemo() : slots_(INITIAL_SLOTS) {}
  const double* find(AttributeKey key) const;
  void insert(AttributeKey key, double value);  // the key must not be there yet

 private:
  static constexpr size_t INITIAL_SLOTS = 1024;  // a power of two
  struct Slot {
    AttributeKey key;
    double value = 0;
    bool used = false;
  };
  size_t home(AttributeKey key) const;
  void grow();

  std::vector<Slot> slots_;
  size_t size_ = 0;
};

}  // namespace brelvix::domain
