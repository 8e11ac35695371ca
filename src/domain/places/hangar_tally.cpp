/*
 * Reads asset elements into small stack records and adds them to a running tally per type. Both
 * JSON readers go through one template, so the rules can't drift apart, and the tally is the
 * caller's, so pages can be added one after another.
 */
#include "domain/places/hangar_tally.hpp"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "domain/json_access.hpp"

namespace brelvix::domain {
namespace {

template <class Value>
std::optional<HangarStack> read_stack(const Value& element) {
  using Access = JsonAccess<Value>;
  HangarStack stack;
  bool object = Access::each_member(element, [&stack](std::string_view key, const Value& value) {
    if (key == "type_id") {
      stack.type_id = Access::integer(value).value_or(0);
    } else if (key == "quantity") {
      // A missing, unreadable, zero or negative quantity all end as 1.
      stack.quantity = std::max<int64_t>(Access::integer(value).value_or(1), 1);
    } else if (key == "is_blueprint_copy") {
      stack.blueprint_copy = Access::boolean(value).value_or(false);
    }
  });
  if (!object) return std::nullopt;
  return stack;
}

}  // namespace

std::optional<HangarStack> read_hangar_stack(const nlohmann::json& element) { return read_stack(element); }

std::optional<HangarStack> read_hangar_stack(const simdjson::dom::element& element) { return read_stack(element); }

void tally_hangar_stacks(std::span<const HangarStack> stacks, HangarTally& tally) {
  constexpr int64_t MOST = std::numeric_limits<int64_t>::max();
  for (const HangarStack& stack : stacks) {
    if (stack.blueprint_copy) continue;
    int64_t& sum = tally[stack.type_id];
    // Compared by subtraction, because adding first could overflow. With room for 5 left, a stack
    // of 6 sets the sum to MOST.
    sum = sum > MOST - stack.quantity ? MOST : sum + stack.quantity;
  }
}

}  // namespace brelvix::domain
