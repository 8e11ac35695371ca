/*
 * Works out, for each staple item, what to pay, what to ask, how many to buy and whether to buy at
 * all. The station's competing orders give the best bid and ask, these give prices one step ahead,
 * and the prices with fees and history give margin, daily units and order size. A status and an
 * advice text are then chosen from the finished row. Separate helpers suggest new staples from
 * past trades and sort the rows for display.
 */
#include "domain/market/staple_advice.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "domain/market/flip_rows.hpp"
#include "domain/market/market_numbers.hpp"
#include "domain/market/order_fees.hpp"
#include "domain/market/price_tick.hpp"

namespace brelvix::domain {
namespace {

constexpr double MARGIN_FLOOR_PCT = 5;
constexpr double VS_PAID_LIMIT_PCT = 10;
// Negative, because it is compared with the signed trend; a trend of exactly -10 already counts as
// falling.
constexpr double FALLING_PRICE_PCT = -10;
constexpr double SUGGESTION_MIN_PROFIT = 1'000'000;
constexpr std::string_view NO_HISTORY_ADVICE =
    "No market history for the last 30 days, so there's no order size to suggest.";

struct Competition {
  double best_bid = 0;  // 0 without bids
  double best_ask = 0;  // 0 without asks
  int32_t buys = 0;
  int32_t sells = 0;
};

// Limits only the upper end, which is enough for counts that start at 0 and only grow.
int32_t counted(int64_t count) {
  return static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}

Competition competition_of(const StapleMarket& market) {
  Competition competition;
  std::optional<double> best_ask;
  int64_t buys = 0;
  int64_t sells = 0;
  // With no ids to exclude, the loop skips a lookup per order.
  bool exclude = market.excluded && !market.excluded->empty();
  for (const MarketOrder& order : market.book) {
    if (order.location_id != market.station_id) continue;
    if (exclude && market.excluded->contains(order.order_id)) continue;
    if (order.is_buy_order) {
      ++buys;
      // Starting from 0, this passes over prices that are not a number, so the bid stays
      // comparable.
      competition.best_bid = larger_of(competition.best_bid, order.price);
    } else {
      ++sells;
      // The first ask is taken as it is, since starting from 0 would make 0 the smallest. Later
      // asks replace it if it is not a number.
      best_ask = best_ask ? smaller_of(*best_ask, order.price) : order.price;
    }
  }
  // An ask that is not a number everywhere leaves no ask to price against.
  competition.best_ask = best_ask && !std::isnan(*best_ask) ? *best_ask : 0;
  competition.buys = counted(buys);
  competition.sells = counted(sells);
  return competition;
}

// The first character in its full lower-case form, the rest as it is.
std::string lower_first(std::string_view text) {
  char32_t first = 0;
  size_t length = base::decode_utf8_char(text, 0, first);
  // Nothing was decoded, so there is no first character to change.
  if (length == 0) return std::string(text);
  return base::utf8_lower(text.substr(0, length)) + std::string(text.substr(length));
}

// Gives only the first reason that applies, so the order of the tests is their priority: missing
// prices, thin margin, distance from the paid price, falling trend.
std::optional<std::string> staple_reason(const StapleRow& row) {
  if (!row.buy_price || !row.sell_price) return "No competing orders on one side: no spread to trade.";
  if (row.margin_pct && *row.margin_pct < MARGIN_FLOOR_PCT) {
    return fmt::format("Margin down to {:.1f}% (needs {:.0f}%).", *row.margin_pct, MARGIN_FLOOR_PCT);
  }
  // Applies in both directions: with 100 paid on average, a buy price of 112 or of 88 gives a
  // reason.
  if (row.vs_paid_pct && std::abs(*row.vs_paid_pct) > VS_PAID_LIMIT_PCT) {
    return fmt::format("Buy price {} {:.0f}% vs. what you've paid.", *row.vs_paid_pct > 0 ? "up" : "down",
                       std::abs(*row.vs_paid_pct));
  }
  // The trend is there only with a history summary.
  if (row.trend_7d_pct && *row.trend_7d_pct <= FALLING_PRICE_PCT) {
    return fmt::format("Price falling ({:.0f}% this week).", *row.trend_7d_pct);
  }
  return std::nullopt;
}

void set_status(StapleRow& row, const std::optional<std::string>& reason) {
  // A standing order comes first: the row stays in the buying state whatever the reason, which is
  // then only added as a warning.
  if (row.on_order > 0) {
    row.status = STAPLE_BUYING;
    row.advice = fmt::format("Buy order up for {} unit{}.", group_digits_advice(row.on_order),
                             row.on_order == 1 ? "" : "s");
    // The reason continues a sentence here, so "Margin down" becomes "margin down".
    if (reason) row.advice += fmt::format(" Careful: {} Consider cancelling.", lower_first(*reason));
  } else if (reason) {
    row.status = STAPLE_PAUSED;
    row.advice = *reason;
  } else if (row.quantity > 0) {
    row.status = STAPLE_DUE;
    row.advice = STAPLE_DUE_ADVICE;
  } else {
    row.status = STAPLE_PAUSED;
    row.advice = NO_HISTORY_ADVICE;
  }
}

// Lower ranks sort first; any status other than due or buying shares the last rank.
int status_rank(std::string_view status) {
  if (status == STAPLE_DUE) return 0;
  if (status == STAPLE_BUYING) return 1;
  return 2;
}

}  // namespace

StapleRow staple_advice(const StapleMarket& market) {
  StapleRow row;
  row.paid = market.paid;
  row.name = market.name;
  row.type_id = market.type_id;
  row.on_order = market.units_on_order;

  Competition competition = competition_of(market);
  // Without a bid there is nothing to outbid, so the price stays unset, and the later steps that
  // need it are skipped.
  if (competition.best_bid > 0) row.buy_price = one_tick_above(competition.best_bid);
  if (competition.best_ask > 0) row.sell_price = one_tick_below(competition.best_ask);

  double profit_per_unit = 0;
  if (row.buy_price && row.sell_price) {
    double cost = buy_order_cost(*row.buy_price, market.broker_pct);
    double net = sell_order_net(*row.sell_price, market.broker_pct, market.sales_tax_pct);
    // A bid of 100 and an ask of 120 give prices 100.1 and 119.9. With a 3 % broker fee and 5 %
    // tax, cost is 103.10 and net 110.31, a margin of about 7 %.
    row.margin_pct = (net - cost) / cost * 100;
    profit_per_unit = net - cost;
  }
  // A zero average would divide by zero, so it counts like no purchase history.
  if (market.paid.avg_buy_price && row.buy_price && *market.paid.avg_buy_price != 0) {
    row.vs_paid_pct = (*row.buy_price - *market.paid.avg_buy_price) / *market.paid.avg_buy_price * 100;
  }

  if (const auto& history = market.history) {
    row.trend_7d_pct = history->trend_7d_pct;
    // The order counts come from the filtered competition, so the player's excluded orders don't
    // count as rivals.
    row.units_per_day = flip_units_per_day(market.volume_fraction, history->avg_daily_volume, history->buy_share,
                                           competition.buys, competition.sells);
    if (row.buy_price) {
      // The flips' sizing rule, with no wallet to cap it.
      row.quantity = size_flip_order(row.units_per_day, *row.buy_price, false, 0, history->trend_7d_pct,
                                     history->avg_daily_volume, market.stock_days);
    }
  }
  row.profit_per_day = row.units_per_day * profit_per_unit;
  // Has to come last, because the reason and status read the prices, margin, trend and quantity
  // set above.
  set_status(row, staple_reason(row));
  return row;
}

std::string group_digits_advice(int64_t value) {
  // Through the unsigned magnitude, so the most negative number has one too.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes wherever a multiple of three digits remains: 1234567 becomes 1,234,567. Without
    // the test for i > 0, 123 would start with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return value < 0 ? "-" + grouped : grouped;
}

std::vector<int64_t> suggest_staples(const std::map<int64_t, ItemTradeProfit>& summary,
                                     const std::unordered_set<int64_t>& staples) {
  std::vector<std::pair<int64_t, double>> kept;
  for (const auto& [type_id, trades] : summary) {
    if (staples.contains(type_id)) continue;
    // Profit alone is not enough; the item must also have been sold at least once.
    if (trades.profit >= SUGGESTION_MIN_PROFIT && trades.sells > 0) kept.emplace_back(type_id, trades.profit);
  }
  // Swapped arguments put the highest profit first. The map yields ascending type ids and the sort
  // is stable, so equal profits keep the lower id first.
  std::ranges::stable_sort(kept, [](const auto& a, const auto& b) { return total_order_less(b.second, a.second); });
  std::vector<int64_t> ids;
  ids.reserve(kept.size());
  for (const auto& [type_id, profit] : kept) ids.push_back(type_id);
  return ids;
}

// Sorts by status first and by daily profit within a status, so a due item comes before a more
// profitable paused one. Full ties keep their incoming order.
void order_staple_rows(std::vector<StapleRow>& rows) {
  std::ranges::stable_sort(rows, [](const StapleRow& a, const StapleRow& b) {
    int rank_a = status_rank(a.status);
    int rank_b = status_rank(b.status);
    if (rank_a != rank_b) return rank_a < rank_b;
    return a.profit_per_day > b.profit_per_day;
  });
}

}  // namespace brelvix::domain
