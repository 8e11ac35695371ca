// Feeds one input to the /hotkey body reader as it came, and, when it is JSON, to the trade
// ticket's readers as a pilot's order list and as a page of a pilot's assets, working out the
// re-price and sell queues from what was read. The asset page read the streamed way (simdjson,
// each element into its row) gives the units the joined reading gives.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/market/ticket_routes.hpp"
#include "core/esi/esi_page_rows.hpp"
#include "domain/market/own_orders.hpp"
#include "domain/ticket/ticket_queues.hpp"

using namespace brelvix;

namespace {

constexpr int64_t STATION = 60003760;

void run_hotkey_body(std::string_view text) {
  auto command = app::read_hotkey_body(text);
  if (!command && command.error().status != 400 && command.error().status != 422) __builtin_trap();
}

// Every type of the list is priced, so whatever the reader let through meets the queues.
domain::HubPrices prices_for(const std::map<int64_t, int64_t>& units, const std::vector<domain::OwnOrder>& orders) {
  domain::HubPrices prices;
  for (const auto& [type_id, held] : units) prices[type_id] = {10, 12.5};
  for (const domain::OwnOrder& order : orders) prices[order.type_id] = {10, 12.5};
  return prices;
}

// The units of the streamed reading, which must be those of the joined one.
std::map<int64_t, int64_t> station_units(std::string_view text, const nlohmann::json& body) {
  static core::EsiListReader reader;
  std::vector<domain::AssetRow> rows;
  if (core::read_esi_page_rows<domain::AssetRow>(reader, text, domain::read_asset_row, rows) != body.is_array()) {
    __builtin_trap();
  }
  std::map<int64_t, int64_t> units;
  domain::add_station_units(rows, STATION, units);
  std::map<int64_t, int64_t> joined;
  domain::add_station_units(body, STATION, joined);
  if (units != joined) __builtin_trap();
  return units;
}

void run_lists(std::string_view text, const nlohmann::json& body) {
  std::vector<domain::OwnOrder> orders = domain::read_own_orders(body);
  std::map<int64_t, int64_t> units = station_units(text, body);
  domain::HubPrices prices = prices_for(units, orders);
  std::vector<domain::TicketEntry> sells = domain::sell_entries(units, prices, {}, {}, "Ana");
  if (sells.size() > domain::TICKET_SELL_LIMIT) __builtin_trap();
  for (const domain::TicketEntry& entry : sells) {
    if (!entry.quantity || *entry.quantity <= 0 || !entry.price || !(*entry.price > 0)) __builtin_trap();
  }
  for (const domain::TicketEntry& entry : domain::reprice_entries(orders, STATION, prices, {}, {}, "Ana")) {
    if (!entry.price || !(*entry.price >= 0.01) || entry.quantity) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  run_hotkey_body(text);
  nlohmann::json body = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!body.is_discarded()) run_lists(text, body);
  return 0;
}
