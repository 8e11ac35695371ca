// Deals: sell orders listed so cheaply that their units can be sold on at once into the best
// buy ("instant") or relisted at a profit ("underpriced"). Fees are the trader's broker fee
// and sales tax in percent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/market/market_history.hpp"
#include "domain/market/order_book.hpp"

namespace brelvix::domain {

inline constexpr std::string_view DEAL_INSTANT = "instant";
inline constexpr std::string_view DEAL_UNDERPRICED = "underpriced";

struct DealRow {
  std::string name;
  std::string kind;  // DEAL_INSTANT or DEAL_UNDERPRICED
  int64_t type_id = 0;
  double price = 0;  // of the listed sell order to buy from
  int64_t quantity = 0;
  double exit_price = 0;  // the best buy for instant rows, the relisting price otherwise
  double profit_per_unit = 0;
  double daily_volume = 0;
  double weighted_price = 0;  // the history's for instant rows, the reference price otherwise
};

// Copies of the books whose best sell (at least `min_price`) is under the best buy after
// sales tax; in the map's order.
std::vector<OrderBook> find_deal_candidates(const OrderBooks& books, double sales_tax_pct, double min_price);

// Instant rows first, then underpriced ones. A sell counts as underpriced `discount_pct`
// under the reference price, and all rows together take at most `cap_days` of daily volume.
std::vector<DealRow> build_deal_rows(const OrderBook& book, const HistoryStats& stats, double broker_pct,
                                     double sales_tax_pct, const std::string& name, double discount_pct,
                                     double cap_days);

}  // namespace brelvix::domain
