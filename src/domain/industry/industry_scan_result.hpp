// The answer of one industry scan: every profitable product costed at home, best first, and
// everything the industry pages need besides (pilots, prices, volumes, reprocessing, courier
// contracts, research times). Built once by the scan and then only read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "domain/hubs.hpp"
#include "domain/industry/blueprint_effects.hpp"
#include "domain/industry/blueprint_tables.hpp"
#include "domain/industry/cost_model.hpp"
#include "domain/industry/facility.hpp"
#include "domain/industry/industry_pilot.hpp"

namespace brelvix::domain {

struct SkillNeed {
  std::string name;  // the skill's type name, or its id in decimal
  int64_t level = 0;
};

struct CostedItem {
  ManufacturingBlueprint blueprint;  // time already scaled by the facility
  std::string name;
  std::string group_name;
  std::string category_name;
  int32_t material_efficiency = 10;
  int32_t time_efficiency = 20;
  std::vector<OwnedBlueprint> copies;  // best first
  std::optional<int64_t> copy_units;  // only when every owned blueprint is a copy
  std::optional<double> blueprint_price;
  std::vector<std::string> builders;  // builder order
  std::vector<SkillNeed> skills;
  CostBreakdown cost;  // one run at unit_price
  double unit_price = 0;
  double daily_volume = 0;
  double units_per_day = 0;
  double isk_per_day = 0;
  double run_time = 0;  // seconds, fastest builder
  double ore_share = 0;
  bool market_limited = false;
  bool all_from_ore = false;
};

struct Reprocessor {
  std::string name;
  double yield = 0;  // for ores of Simple Ore Processing
  double tax = 0;
  int32_t reprocessing = 0;
  int32_t reprocessing_efficiency = 0;
};

struct HomeReprocessable {
  std::vector<MaterialQty> outputs;  // per batch
  std::string best_pilot;
  double best_net_yield = 0;
  int64_t type_id = 0;
  int64_t quantity = 0;
  int64_t portion = 0;
};

struct ResearchTimes {
  int64_t material = 0;  // base seconds; 0 without the activity
  int64_t time = 0;
};

struct IndustryScanResult {
  std::vector<CostedItem> items;  // highest isk_per_day first
  std::vector<IndustryPilot> pilots;  // each with the reads the scan couldn't make of it
  std::vector<std::string> notes;  // about the costing; the pilots' gaps are on the pilots
  std::string trader;
  TradeHub hub = TRADE_HUBS[0];
  int64_t home_station = 0;
  int64_t home_system = 0;
  bool home_is_npc_station = false;
  int64_t materials_hub_station = 0;
  std::optional<int32_t> home_to_materials_hub_jumps;
  int32_t hub_jumps = 0;
  double cost_index = 0;
  double facility_tax = 0;
  double sales_fee = 0;
  FacilityBonus facility;
  double per_jump = 0;
  double load_m3 = 0;
  double collateral_cap = 0;
  double own_per_m3 = 0;
  PriceMap hub_prices;
  PriceMap material_prices;
  VolumeMap volumes;
  std::unordered_map<int64_t, std::string> names;
  SkillIds skill_ids;
  std::unordered_map<int64_t, ResearchTimes> research_times;
  LocationStock home_hangar;
  std::unordered_map<int64_t, int64_t> hub_sell_orders;
  std::vector<Reprocessor> reprocessors;  // best first
  std::vector<HomeReprocessable> home_reprocessables;  // largest quantity first
  std::vector<CourierContract> courier_contracts;  // newest first
  std::vector<std::pair<int64_t, std::string>> structure_names;  // ascending id
  double finished_at = 0;  // Unix seconds
  double elapsed = 0;  // seconds
};

}  // namespace brelvix::domain
