// The answer of one invention scan: the Tech II and Tech III lines the pilots can invent and
// build at a profit, the ones worth training for, and counts of what was left out and why;
// and the copy of the last industry scan it works from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/hubs.hpp"
#include "domain/industry/facility.hpp"
#include "domain/industry/invention.hpp"
#include "domain/industry/inventor_choice.hpp"

namespace brelvix::domain {

// What the invention scan takes over from the last good industry scan.
struct IndustryScanSnapshot {
  std::vector<InventionPilot> pilots;  // the scan's pilots, in its order
  TradeHub hub = TRADE_HUBS[0];
  int64_t materials_hub_station = 0;
  int64_t home_system = 0;
  double cost_index = 0;  // manufacturing, of the home system
  double facility_tax = 0;
  double sales_fee = 0;
  double share = 0;  // the settings' share as read for the snapshot, not the scan's
  FacilityBonus facility;
};

struct InventionRow {
  std::string name;  // the product's type name, or its id in decimal
  std::string inventor;  // empty when no single pilot holds every invention skill
  std::vector<std::string> train;  // "{skill} {level}" of each skill no pilot holds at its level
  std::string_view tier;  // "T2" or "T3"
  InventionOption option;
  double daily_volume = 0;  // mean units a day in the market hub's region
  double isk_per_day = 0;
  double sell_price = 0;  // per unit, before fees
};

struct InventionScanResult {
  std::vector<InventionRow> rows;  // highest isk_per_day first
  std::string hub_name;
  std::string materials_hub_name;
  double finished_at = 0;  // Unix seconds
  uint64_t traded = 0;  // lines whose product sells at least one a day at the market hub
  uint64_t no_skill = 0;  // traded lines no single pilot can invent
  uint64_t no_seller = 0;  // traded lines missing the product's, an input's or a material's price
  uint64_t unprofitable = 0;  // traded lines whose best option loses money, with nothing to train
};

}  // namespace brelvix::domain
