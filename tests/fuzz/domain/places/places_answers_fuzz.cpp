// Stored places, clones answers and asset pages of any shape: the saved places, the clone
// locations and the hangar tally never fail, a stack counts at least 1, the sums never drop
// below the stacks they hold, and where simdjson reads the list too its stacks equal nlohmann's.
#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "domain/places/hangar_tally.hpp"
#include "domain/places/saved_places.hpp"

using namespace brelvix::domain;

namespace {

std::vector<HangarStack> nlohmann_stacks(const nlohmann::json& answer) {
  std::vector<HangarStack> stacks;
  if (!answer.is_array()) return stacks;
  for (const nlohmann::json& element : answer) {
    if (auto stack = read_hangar_stack(element)) stacks.push_back(*stack);
  }
  return stacks;
}

void check_streamed_stacks(const uint8_t* data, size_t size, const std::vector<HangarStack>& read) {
  static simdjson::dom::parser parser;
  simdjson::dom::array list;
  if (parser.parse(data, size).get_array().get(list) != simdjson::SUCCESS) return;
  std::vector<HangarStack> streamed;
  for (simdjson::dom::element element : list) {
    if (auto stack = read_hangar_stack(element)) streamed.push_back(*stack);
  }
  if (streamed != read) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json answer = nlohmann::json::parse(data, data + size, nullptr, false);
  if (answer.is_discarded()) return 0;

  if (answer.is_array()) {
    const std::vector<nlohmann::json> elements(answer.begin(), answer.end());
    for (const SavedPlace& place : saved_places_from_json(elements)) {
      if (!place.removable || place.group.empty()) std::abort();
    }
    (void)saved_place_groups(saved_places_from_json(elements));
  }
  (void)home_location_id(answer);
  (void)jump_clone_location_ids(answer);

  std::vector<HangarStack> stacks = nlohmann_stacks(answer);
  check_streamed_stacks(data, size, stacks);
  HangarTally tally;
  tally_hangar_stacks(stacks, tally);
  for (const HangarStack& stack : stacks) {
    if (stack.quantity < 1) std::abort();
    if (!stack.blueprint_copy && tally.at(stack.type_id) < stack.quantity) std::abort();
  }
  return 0;
}
