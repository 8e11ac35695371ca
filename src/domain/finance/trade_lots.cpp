/*
 * Matches sales to what supplied them, oldest first, and turns the matches into profit figures.
 * Purchases open lots per type and pilot, and sales use them up in the order the transactions
 * arrive, each sale keeping a count of its unmatched units. The job matching then tries to fill
 * that count from finished manufacturing jobs. The profit per type matches the full history first
 * and filters by day only afterwards.
 */
#include "domain/finance/trade_lots.hpp"

#include <algorithm>
#include <unordered_map>

#include "domain/finance/day_text.hpp"
#include "domain/finance/fifo_queue.hpp"

namespace brelvix::domain {
namespace {

struct PilotLots {
  int64_t character_id;
  FifoQueue<MarketLot> lots;
};

// Every pilot's open purchases of one type, in the order the pilots first bought it; that
// order settles which queue goes first when two oldest lots share a date.
using TypeLots = std::vector<PilotLots>;

FifoQueue<MarketLot>* own_lots(TypeLots& queues, int64_t character_id) {
  for (PilotLots& queue : queues) {
    if (queue.character_id == character_id) return &queue.lots;
  }
  return nullptr;
}

FifoQueue<MarketLot>* lots_to_sell_from(TypeLots& queues, int64_t seller) {
  // An emptied queue stays in the list, so finding one is not enough: it must still hold a lot
  // before the pilot's own purchases take precedence.
  if (FifoQueue<MarketLot>* own = own_lots(queues, seller); own && !own->empty()) return own;
  FifoQueue<MarketLot>* oldest = nullptr;
  for (PilotLots& queue : queues) {
    if (queue.lots.empty()) continue;
    if (!oldest || queue.lots.front().date < oldest->front().date) oldest = &queue.lots;
  }
  return oldest;
}

}  // namespace

std::vector<MatchedSale> finance_match_lots(const std::vector<TransactionRow>& transactions) {
  std::unordered_map<int64_t, TypeLots> open;
  std::vector<MatchedSale> sales;
  for (const TransactionRow& tx : transactions) {
    if (tx.is_buy) {
      // A purchase of no units opens no lot: a lot of zero or fewer units would hand a later
      // sale back units it never had.
      if (tx.quantity <= 0) continue;
      TypeLots& queues = open[tx.type_id];
      FifoQueue<MarketLot>* lots = own_lots(queues, tx.character_id);
      if (!lots) lots = &queues.emplace_back(PilotLots{tx.character_id, {}}).lots;
      lots->push({tx.quantity, tx.unit_price, tx.date});
      continue;
    }
    int64_t matched = 0;
    double cost = 0;
    // A sale of zero or fewer units matches nothing but still gets its row, keeping one result per
    // sell transaction.
    if (auto found = open.find(tx.type_id); found != open.end() && tx.quantity > 0) {
      while (matched < tx.quantity) {
        // Chosen again each round, because a sale can exhaust the pilot's own lots and carry on
        // with another pilot's.
        FifoQueue<MarketLot>* lots = lots_to_sell_from(found->second, tx.character_id);
        if (!lots) break;
        // Read before the take, which can use up and remove this lot.
        double unit_cost = lots->front().unit_cost;
        int64_t units = take_from_oldest(*lots, tx.quantity - matched, &MarketLot::quantity);
        matched += units;
        cost += static_cast<double>(units) * unit_cost;
      }
    }
    double proceeds = static_cast<double>(tx.quantity) * tx.unit_price;
    // Proceeds count the whole sale but cost only its matched part. With 10 units bought at 5 and
    // 15 sold at 8, proceeds are 120, cost 50, profit 70 and unmatched 5.
    sales.push_back({tx.date, tx.character_id, tx.type_id, tx.quantity, tx.unit_price, proceeds - cost, cost,
                     tx.quantity - matched});
  }
  return sales;
}

std::vector<std::pair<int64_t, double>> finance_type_lots(const std::vector<MatchedSale>& sales,
                                                          const std::vector<IndustryJobRow>& jobs) {
  std::vector<const IndustryJobRow*> finished;
  for (const IndustryJobRow& job : jobs) {
    if (job.units > 0) finished.push_back(&job);
  }
  // With the earliest job in front, a front lot that is too late means the ones behind it are too,
  // so the matching loop can stop there.
  std::stable_sort(finished.begin(), finished.end(),
                   [](const IndustryJobRow* a, const IndustryJobRow* b) { return a->end_date < b->end_date; });
  std::unordered_map<int64_t, FifoQueue<IndustryLot>> open;
  for (const IndustryJobRow* job : finished) {
    open[job->product_type_id].push({job->end_date, job->units, job->cost / static_cast<double>(job->units)});
  }

  std::vector<std::pair<int64_t, double>> credited;
  credited.reserve(sales.size());
  for (const MatchedSale& sale : sales) {
    auto found = open.find(sale.type_id);
    if (found == open.end() || sale.unmatched <= 0) {
      // A zero pair keeps the result aligned with the sales by index.
      credited.emplace_back(0, 0.0);
      continue;
    }
    FifoQueue<IndustryLot>& lots = found->second;
    std::string_view sale_day = day_of(sale.date);
    int64_t units = 0;
    double cost = 0;
    // A job that finished after the sale's day cannot have supplied it.
    while (units < sale.unmatched && !lots.empty() && day_of(lots.front().end_date) <= sale_day) {
      double unit_cost = lots.front().unit_cost;
      int64_t taken = take_from_oldest(lots, sale.unmatched - units, &IndustryLot::units);
      units += taken;
      cost += static_cast<double>(taken) * unit_cost;
    }
    credited.emplace_back(units, cost);
  }
  return credited;
}

std::map<int64_t, ItemTradeProfit> finance_trade_profit(const std::vector<TransactionRow>& transactions,
                                                        std::string_view since) {
  std::map<int64_t, ItemTradeProfit> items;
  std::unordered_map<int64_t, double> bought_value;
  for (const TransactionRow& tx : transactions) {
    if (day_of(tx.date) < since) continue;
    ItemTradeProfit& item = items[tx.type_id];
    if (!tx.is_buy) continue;
    bought_value[tx.type_id] += static_cast<double>(tx.quantity) * tx.unit_price;
    item.bought_units += tx.quantity;
  }
  // Matching runs over every transaction so that older purchases still give the cost basis.
  for (const MatchedSale& sale : finance_match_lots(transactions)) {
    if (day_of(sale.date) < since) continue;
    ItemTradeProfit& item = items[sale.type_id];
    item.sold_units += sale.quantity;
    // Takes the unmatched units' proceeds back out: a profit of 70 on 15 sold at 8 with 5
    // unmatched becomes 70 - 40 = 30, which is 10 units at a margin of 3.
    item.profit += sale.profit - sale.unit_price * static_cast<double>(sale.unmatched);
    ++item.sells;
  }
  for (auto& [type_id, item] : items) {
    if (item.bought_units > 0) item.avg_buy_price = bought_value[type_id] / static_cast<double>(item.bought_units);
  }
  return items;
}

}  // namespace brelvix::domain
