// The item search's count of a pilot's hangars: every stack of the asset list by itself (a
// container is not opened), blueprint copies left out, summed per type. Pure; the stacks are
// read the same from a joined answer or a streamed page.
#pragma once

// Whole, not forward-declared: beside the nlohmann overload, clang weighs nlohmann's
// conversion to the element type, which needs it complete.
#include <simdjson.h>

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

struct HangarStack {
  int64_t type_id = 0;   // 0 when missing or not an integer
  int64_t quantity = 1;  // never below 1
  bool blueprint_copy = false;
  friend bool operator==(const HangarStack&, const HangarStack&) = default;
};

// None for an element that is no object. Of a key named twice the last counts.
std::optional<HangarStack> read_hangar_stack(const nlohmann::json& element);
std::optional<HangarStack> read_hangar_stack(const simdjson::dom::element& element);

// Type id to summed quantity; the sums stop at the largest 64-bit value.
using HangarTally = std::unordered_map<int64_t, int64_t>;

void tally_hangar_stacks(std::span<const HangarStack> stacks, HangarTally& tally);

}  // namespace brelvix::domain
