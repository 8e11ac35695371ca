// Fuzzwork's aggregates answer: any body either is refused or gives type ids with figures,
// and a hub price taken from them is always a positive number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/readmodel/fuzzwork_answer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brelvix::app;
  std::string_view body(reinterpret_cast<const char*>(data), size);
  auto answer = read_fuzzwork_answer(body);
  if (!answer) return 0;
  for (const auto& [type_id, aggregate] : *answer) {
    (void)type_id;
    for (auto price : {lowest_sell(aggregate), highest_buy(aggregate)}) {
      if (price && !(*price > 0)) __builtin_trap();
    }
  }
  return 0;
}
