// The market readers of outside text the hauling scan and the Market hubs page meet: ESI's
// region orders and history as the page reads them, the cached history bodies the scan
// summarises, and the packaged volume of an ESI type. None may fail; the cached reader accepts
// exactly the arrays nlohmann reads, and a quote built from the rows keeps its shape.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/market/cached_market_history.hpp"
#include "app/market/item_volumes.hpp"
#include "domain/market/hub_quote.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brelvix;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  static app::CachedHistoryReader reader;
  std::optional<app::HistorySummary> summary = reader.summarize(text);

  nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
  const bool filled_array = !body.is_discarded() && body.is_array() && !body.empty();
  if (summary.has_value() != filled_array) __builtin_trap();
  if (body.is_discarded()) return 0;

  (void)app::esi_packaged_volume(body);
  std::vector<domain::HubOrderRow> orders = domain::read_hub_order_rows(body);
  std::vector<domain::HubHistoryDay> days = domain::read_hub_history_days(body);
  const size_t elements = body.is_array() ? body.size() : 0;
  if (orders.size() != elements || days.size() != elements) __builtin_trap();

  const int64_t station = orders.empty() ? 60003760 : orders.front().location_id;
  domain::HubQuote quote = domain::summarize_hub_quote(station, "Jita", orders, days, 30);
  if (quote.history.size() > days.size()) __builtin_trap();
  if (quote.history.empty() && quote.daily_volume != 0) __builtin_trap();
  const domain::HubQuote quotes[] = {quote, domain::summarize_hub_quote(0, "Amarr", orders, days, 2147483647)};
  (void)domain::pick_best_hubs(quotes);
  return 0;
}
