// Feeds outside text to the Fuzzwork answer reader and the industry engine's sell-price rule:
// nothing may throw or crash, and a price is only ever given for a whole order count of at
// least one and a lowest sell above 0.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/industry/hub_sell_prices.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto answer = brelvix::app::read_fuzzwork_answer(text);
  if (!answer) return 0;
  for (const auto& [type_id, aggregate] : *answer) {
    std::optional<double> price = brelvix::app::sell_price_with_orders(aggregate);
    if (!price) continue;
    const auto& sell = aggregate.sell;
    if (!(*price > 0) || !sell.whole_order_count || *sell.whole_order_count < 1) __builtin_trap();
    if (!sell.order_count || *sell.order_count != static_cast<double>(*sell.whole_order_count)) __builtin_trap();
  }
  return 0;
}
