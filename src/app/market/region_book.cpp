#include "app/market/region_book.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "core/esi/esi_page_rows.hpp"
#include "core/esi/esi_paging.hpp"

namespace brelvix::app {
namespace {

// Pages hold about as many orders as the first one: room for all of them at once, so the
// list never doubles while the largest data of the run comes in. X-Pages is ESI's to say, so
// an absurd count reserves no more than a region ever needs.
void reserve_for_pages(size_t first_page_orders, const core::http::Headers& headers,
                       std::vector<domain::MarketOrder>& orders, std::unordered_set<int64_t>& seen) {
  constexpr int64_t MOST_PAGES_RESERVED = 1000;
  int64_t pages = std::clamp<int64_t>(core::esi_page_count(headers).value_or(1), 1, MOST_PAGES_RESERVED);
  size_t expected = first_page_orders * static_cast<size_t>(pages);
  orders.reserve(expected);
  seen.reserve(expected);
}

}  // namespace

std::expected<std::vector<domain::MarketOrder>, core::EsiError> fetch_region_orders(const core::EsiClient& client,
                                                                                    int64_t region_id) {
  std::vector<domain::MarketOrder> orders;
  std::unordered_set<int64_t> seen;
  bool first = true;
  auto walked = core::stream_esi_rows<domain::MarketOrder>(
      client, fmt::format("/markets/{}/orders", region_id), {{"order_type", "all"}}, domain::read_market_order,
      [&](std::span<domain::MarketOrder> page, const core::EsiPageBody& body) {
        if (std::exchange(first, false)) reserve_for_pages(page.size(), body.headers, orders, seen);
        for (domain::MarketOrder& order : page) {
          if (seen.insert(order.order_id).second) orders.push_back(std::move(order));
        }
      },
      core::EsiMemoryCache::Skip);
  if (!walked) return std::unexpected(walked.error());
  return orders;
}

}  // namespace brelvix::app
