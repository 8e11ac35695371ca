/*
 * Stores values in one flat array: a key's hash picks a start slot, and the search steps forward
 * from there, wrapping round, until it meets an empty slot or, in a lookup, the key.
 */
#include "domain/fitting/attribute_memo.hpp"

namespace brelvix::domain {

size_t AttributeMemo::home(AttributeKey key) const {
  uint64_t h = (static_cast<uint64_t>(key.item) << 40) ^ static_cast<uint64_t>(key.attribute);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return static_cast<size_t>(h) & (slots_.size() - 1);
}

// The pointer lasts only until an insert grows the table.
const double* AttributeMemo::find(AttributeKey key) const {
  for (size_t i = home(key);; i = (i + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[i];
    if (!slot.used) return nullptr;
    if (slot.key == key) return &slot.value;
  }
}

void AttributeMemo::insert(AttributeKey key, double value) {
  // Grow at three quarters full, so that a probe always meets an empty slot.
  if ((size_ + 1) * 4 > slots_.size() * 3) grow();
  size_t i = home(key);
  while (slots_[i].used) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = {key, value, true};
  ++size_;
}

void AttributeMemo::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  // Swapped first, so that the re-inserts below hash against the doubled size.
  old.swap(slots_);
  size_ = 0;
  for (const Slot& slot : old) {
    if (slot.used) insert(slot.key, slot.value);
  }
}

}  // namespace brelvix::domain
