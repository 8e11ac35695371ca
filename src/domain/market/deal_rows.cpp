#include "domain/market/deal_rows.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"
#include "domain/market/market_numbers.hpp"
#include "domain/market/order_fees.hpp"
#include "domain/market/price_tick.hpp"

namespace brelvix::domain {
namespace {

// Shared by both walks over the cheapest sells: what is left of the cap and the rows so far.
struct DealWalk {
  const OrderBook& book;
  const std::string& name;
  double daily_volume;
  int64_t remaining;
  std::vector<DealRow> rows;

  // Takes up to `remaining` units of one sell; a sell with no units on it gives no row.
  void take(const BookSell& sell, std::string_view kind, double exit_price, double profit,
            double weighted_price) {
    int64_t quantity = std::min(sell.volume, remaining);
    if (quantity < 1) return;
    rows.push_back({name, std::string(kind), book.type_id, sell.price, quantity, exit_price, profit, daily_volume,
                    weighted_price});
    remaining -= quantity;
  }
};

// The reference a sell is measured against: the weighted price, or last week's when lower.
double reference_price(const HistoryStats& stats) {
  if (stats.weighted_price_7d == 0) return stats.weighted_price;
  return smaller_of(stats.weighted_price_7d, stats.weighted_price);
}

// Listed units under the threshold; more than a day's trade means the price has moved
// there and is no bargain.
double units_listed_below(const OrderBook& book, double threshold) {
  double units = 0;
  for (const BookSell& sell : book.sells) {
    if (!(sell.price < threshold)) break;
    units += static_cast<double>(sell.volume);
  }
  return units;
}

// Relisting one tick under the cheapest sell that is not itself underpriced, and never above
// the reference.
double relist_price(const OrderBook& book, double threshold, double reference) {
  auto first_fair = std::find_if(book.sells.begin(), book.sells.end(),
                                 [&](const BookSell& sell) { return sell.price >= threshold; });
  double target = first_fair == book.sells.end() ? reference : smaller_of(reference, first_fair->price);
  return one_tick_below(target);
}

}  // namespace

std::vector<OrderBook> find_deal_candidates(const OrderBooks& books, double sales_tax_pct, double min_price) {
  std::vector<OrderBook> candidates;
  for (const auto& [type_id, book] : books) {
    if (book.best_buy > 0 && std::isfinite(book.best_sell) && book.best_sell >= min_price &&
        book.best_sell < instant_sale_net(book.best_buy, sales_tax_pct)) {
      candidates.push_back(book);
    }
  }
  return candidates;
}

std::vector<DealRow> build_deal_rows(const OrderBook& book, const HistoryStats& stats, double broker_pct,
                                     double sales_tax_pct, const std::string& name, double discount_pct,
                                     double cap_days) {
  const double daily_volume = stats.avg_daily_volume;
  if (!(daily_volume >= 2) || stats.days < 15 || book.sells.empty()) return {};
  const int64_t cap = std::max<int64_t>(base::saturating_i64(std::floor(cap_days * daily_volume)), 1);

  DealWalk walk{book, name, daily_volume, book.best_buy_volume >= 1 ? std::min(cap, book.best_buy_volume) : cap, {}};
  const double net_bid = instant_sale_net(book.best_buy, sales_tax_pct);
  for (const BookSell& sell : book.sells) {
    double profit = net_bid - sell.price;
    if (!(profit > 0) || walk.remaining < 1) break;
    walk.take(sell, DEAL_INSTANT, book.best_buy, profit, stats.weighted_price);
  }
  std::vector<double> instant_prices;
  int64_t instant_units = 0;
  for (const DealRow& row : walk.rows) {
    instant_prices.push_back(row.price);
    instant_units += row.quantity;
  }

  const double reference = reference_price(stats);
  const double threshold = reference * (1 - discount_pct / 100);
  if (units_listed_below(book, threshold) > daily_volume) return std::move(walk.rows);

  const double relist = relist_price(book, threshold, reference);
  const double relist_net = sell_order_net(relist, broker_pct, sales_tax_pct);
  walk.remaining = cap - instant_units;
  for (const BookSell& sell : book.sells) {
    if (!(sell.price < threshold) || walk.remaining < 1) break;
    // A price already bought for instant resale is not offered a second time.
    if (std::binary_search(instant_prices.begin(), instant_prices.end(), sell.price)) continue;
    double profit = relist_net - sell.price;
    if (profit > 0) walk.take(sell, DEAL_UNDERPRICED, relist, profit, reference);
  }
  return std::move(walk.rows);
}

}  // namespace brelvix::domain
