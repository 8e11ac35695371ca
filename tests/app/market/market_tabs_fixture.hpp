// Scans made by hand for the tab tests: rows that pass the default filters, sized by their
// buy price, volume and profit.
#pragma once

#include <string>

#include "app/market/flip_scan.hpp"

namespace brelvix::app {

// Sells 1,000 a day with one competing order a side: 100 units a day at the default 10 %
// share, so 100 × `profit` ISK a day and an order of 300 units.
inline domain::FlipRow sellable_row(int64_t type_id, std::string name, double buy_price = 100000,
                                    double profit = 10000) {
  domain::FlipRow row;
  row.type_id = type_id;
  row.name = std::move(name);
  row.category = "Material";
  row.buy_price = buy_price;
  row.sell_price = buy_price * 1.2;
  row.profit_per_unit = profit;
  row.margin_pct = 10;
  row.current_margin_pct = 10;
  row.daily_volume = 1000;
  row.buy_share = 0.5;
  row.buy_orders = 1;
  row.sell_orders = 1;
  return row;
}

inline FlipScan scan_of(std::vector<domain::FlipRow> flips, std::string trader = "Ana") {
  FlipScan scan;
  scan.trader_name = std::move(trader);
  scan.flips = std::move(flips);
  scan.order_count = 300000;
  scan.book_count = 15000;
  scan.candidate_count = 7000;
  scan.taken_at = 1787054400;
  scan.duration_secs = 12.4;
  return scan;
}

}  // namespace brelvix::app
