// Feeds one input to the readers of the stored market marks (as the settings table hands a
// preference back) and to the reader of a pilot's ESI order list, and matches the orders it
// holds against the placements it holds.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "domain/market/market_marks.hpp"

using namespace brelvix::domain;

namespace {

constexpr double NOW = 1787054400;

void check_marks(const nlohmann::json& stored) {
  recent_mark_keys(stored, FLIPS_PLACED_WINDOW, NOW);
  TicketEntry entry;
  entry.key = "5";
  entry.type_id = 34;
  entry.character = "Ana";
  for (const char* action : {"buy", "sell", "modify"}) {
    MarkSlot slot = mark_slot(action, entry);
    nlohmann::json written = marks_with(stored, slot, NOW, 5.5, 34);
    // The new mark is always there and always recent; nothing expired survives the write.
    if (!written.is_object() || !written.contains(slot.key)) __builtin_trap();
    for (const auto& [key, member] : written.items()) {
      if (!is_recent_mark(mark_time(member), slot.window, NOW)) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return 0;
  check_marks(value);
  std::vector<Placement> placements = read_placements(value, value, NOW);
  for (const Placement& placement : placements) {
    if (!(placement.price > 0)) __builtin_trap();
  }
  std::unordered_set<int64_t> own;
  add_own_order_ids(value, own);
  std::unordered_set<int64_t> mine = match_orders_to_placements(read_market_orders(value), own, placements);
  for (int64_t id : own) {
    if (!mine.contains(id)) __builtin_trap();
  }
  return 0;
}
