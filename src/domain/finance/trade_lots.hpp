// First-in first-out matching of market sales against earlier purchases and against finished
// manufacturing jobs, and the realised trade profit per item that the market pages show.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brelvix::domain {

// One personal market transaction, delivered ordered by date, pilot, then transaction id:
// the matching relies on that order.
struct TransactionRow {
  std::string date;
  int64_t character_id = 0;
  int64_t type_id = 0;
  int64_t quantity = 0;
  double unit_price = 0;
  bool is_buy = false;
};

// One finished manufacturing job (delivered or ready) with a known product.
struct IndustryJobRow {
  int64_t product_type_id = 0;
  std::string end_date;
  int64_t units = 0;
  double cost = 0;  // install cost plus materials
};

// One purchase still open for matching; `date` points into the transaction it came from.
struct MarketLot {
  int64_t quantity = 0;
  double unit_cost = 0;
  std::string_view date;
};

// One finished job still open for matching; `end_date` points into the job row.
struct IndustryLot {
  std::string_view end_date;
  int64_t units = 0;
  double unit_cost = 0;
};

struct MatchedSale {
  std::string date;
  int64_t character_id = 0;
  int64_t type_id = 0;
  int64_t quantity = 0;
  double unit_price = 0;
  double profit = 0;      // quantity x unit_price - cost
  double cost = 0;        // cost of the purchased units matched to the sale
  int64_t unmatched = 0;  // units no purchase covered
};

// One sale per sell transaction, in transaction order. A pilot's sales use that pilot's own
// purchases of the item first and fall back to the other pilots' oldest purchases.
std::vector<MatchedSale> finance_match_lots(const std::vector<TransactionRow>& transactions);

// Per sale, in order: how many of its unmatched units came from jobs that had finished by the
// sale's day, and their build cost.
std::vector<std::pair<int64_t, double>> finance_type_lots(const std::vector<MatchedSale>& sales,
                                                          const std::vector<IndustryJobRow>& jobs);

struct ItemTradeProfit {
  std::optional<double> avg_buy_price;  // only when units were bought in the period
  int64_t bought_units = 0;
  int64_t sold_units = 0;
  double profit = 0;  // proceeds and cost of the matched units only
  int64_t sells = 0;
};

// Trade figures per type for the days from `since` (YYYY-MM-DD) on; purchases before it still
// give the cost basis of later sales.
std::map<int64_t, ItemTradeProfit> finance_trade_profit(const std::vector<TransactionRow>& transactions,
                                                        std::string_view since);

}  // namespace brelvix::domain
