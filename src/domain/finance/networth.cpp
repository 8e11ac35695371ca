/*
 * Adds up net worth across pilots, either from their latest snapshots or as a daily series that
 * carries each pilot's last total forward.
 */
#include "domain/finance/networth.hpp"

#include <map>

namespace brelvix::domain {

double networth_total(const std::vector<NetworthSnapshot>& rows) {
  double total = 0;
  for (const NetworthSnapshot& row : rows) total += row.wallet + row.assets + row.sell_orders + row.buy_escrow;
  return total;
}

std::vector<std::pair<std::string, double>> finance_networth_series(const std::vector<NetworthRow>& rows,
                                                                    const std::set<int64_t>& own_ids) {
  // Holds one total per own pilot seen so far; rows must come in date order, or an older total
  // would replace a newer one.
  std::map<int64_t, double> last_known;
  std::vector<std::pair<std::string, double>> series;
  for (const NetworthRow& row : rows) {
    if (!own_ids.contains(row.character_id)) continue;
    last_known[row.character_id] = row.total;
    // Summed afresh rather than kept as a running total, so rounding never drifts.
    double value = 0;
    for (const auto& [id, total] : last_known) value += total;
    // Later rows of a day overwrite its point: pilots with 100 and 50 give first 100, then 150.
    if (!series.empty() && series.back().first == row.date) {
      series.back().second = value;
    } else {
      series.emplace_back(row.date, value);
    }
  }
  return series;
}

}  // namespace brelvix::domain
