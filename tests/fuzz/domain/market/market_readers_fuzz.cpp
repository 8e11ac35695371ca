// Feeds one input to every market reader as ESI or the preference store would hand it over,
// and runs the market arithmetic over whatever was read.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>
// Complete, not only declared: clang weighs turning a JSON value into the page element
// while it picks the reader overload, and refuses an incomplete type there.
#include <simdjson.h>

#include "domain/market/deal_rows.hpp"
#include "domain/market/flip_filters.hpp"
#include "domain/market/flip_rows.hpp"
#include "domain/market/market_history.hpp"
#include "domain/market/market_order.hpp"
#include "domain/market/order_book.hpp"

using namespace brelvix::domain;

namespace {

// Normalised filters must survive their stored form unchanged.
void check_filters(std::string_view text) {
  auto filters = parse_flip_filters(text);
  if (!filters) return;
  filters->normalise();
  auto stored = deserialize_flip_filters(serialize_flip_filters(*filters));
  if (!stored || !(*stored == *filters)) __builtin_trap();
}

void run_market(const nlohmann::json& body) {
  std::vector<MarketOrder> orders = read_market_orders(body);
  if (orders.empty()) return;
  // The first order's station is the hub; every third order counts as the player's own.
  std::unordered_set<int64_t> own;
  for (size_t i = 2; i < orders.size(); i += 3) own.insert(orders[i].order_id);
  OrderBooks books = build_hub_order_books(orders, own, orders.front().location_id);

  std::vector<MarketHistoryDay> days = read_history_row(body);
  auto stats = summarize_market_history(days, 30, days.empty() ? "2026-12-21" : days.front().date);
  if (!stats) return;
  std::vector<FlipRow> rows;
  for (const OrderBook& book : find_flip_candidates(books, 3, 7.5, 3, 100)) {
    if (auto row = build_flip_row(book, *stats, 3, 7.5, 0.1, "", "")) rows.push_back(*row);
  }
  for (const auto& [type_id, book] : books) build_deal_rows(book, *stats, 3, 7.5, "", 15, 2);
  filter_flip_rows(rows, FlipFilters{}, "", 1e9, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  check_filters(text);
  nlohmann::json body = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!body.is_discarded()) run_market(body);
  return 0;
}
