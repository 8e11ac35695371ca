// Net worth from the daily snapshots: one pilot's worth, the sum the finances screen and the
// fleet overview show, and the series of the net-worth chart.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace brelvix::domain {

// The latest snapshot of one pilot.
struct NetworthSnapshot {
  std::string date;
  double wallet = 0;
  double assets = 0;
  double sell_orders = 0;
  double buy_escrow = 0;
};

// One snapshot row of the archive, delivered ordered by date, then pilot.
struct NetworthRow {
  std::string date;
  int64_t character_id = 0;
  double total = 0;  // wallet + assets + sell orders + buy escrow
};

double networth_total(const std::vector<NetworthSnapshot>& rows);

// (day, total of every own pilot's last known worth), oldest first, one point a day. A pilot
// without a snapshot on a day keeps counting with its latest earlier total; rows of other
// characters are left out.
std::vector<std::pair<std::string, double>> finance_networth_series(const std::vector<NetworthRow>& rows,
                                                                    const std::set<int64_t>& own_ids);

}  // namespace brelvix::domain
