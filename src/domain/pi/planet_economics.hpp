// The chains of one planet priced for one pilot: every chain layout the PI scan priced at the
// hub, turned into what it earns a day on that planet after export tax and hauling, and the
// best that a planet type earns in a system. The courier terms come from the industry
// settings the caller read.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "domain/industry/industry_settings.hpp"
#include "domain/pi/chain_model.hpp"
#include "domain/pi/export_tax.hpp"
#include "domain/pi/system_rates.hpp"

namespace brelvix::domain {

// One layout the PI scan planned: the product and the colony that makes it.
struct PiChainLayout {
  int64_t product_id = 0;
  ChainPlan plan;
};

// One chain layout with its product priced at the market hub.
struct PricedChain {
  std::string name;  // the product's type name; empty without one
  ChainPlan plan;
  int64_t product_id = 0;
  double units = 0;    // a day
  double revenue = 0;  // ISK a day after sales fees
  double volume = 0;   // m³ per unit
  double price = 0;
  uint8_t tier = 2;
  double daily_volume = 0;  // units the hub sells a day
};

// The layouts of one extraction rate, command center level and planet type. The rate is
// compared as an exact value: the scan keys the layouts by the rates it planned them for.
struct PiChainKey {
  double per_head = 0;
  uint32_t level = 0;
  std::string planet_type;
};

// Orders keys and lets a lookup name the planet type without a copy.
struct PiChainKeyLess {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    if (a.per_head != b.per_head) return a.per_head < b.per_head;
    if (a.level != b.level) return a.level < b.level;
    return std::string_view(a.planet_type) < std::string_view(b.planet_type);
  }
};

using PricedChainMap = std::map<PiChainKey, std::vector<PricedChain>, PiChainKeyLess>;

// One priced chain of one planet for one pilot, all a day.
struct ChainRow {
  std::string label;
  ChainPlan plan;
  int64_t product_id = 0;
  double units = 0;
  double price = 0;
  double daily_volume = 0;
  double revenue = 0;
  double tax = 0;
  double hauling = 0;
  double volume = 0;
  double per_head = 0;  // of the system the chain was planned for
  uint8_t tier = 0;
};

double chain_net_value(const ChainRow& row);

PiFlow chain_flow(const PricedChain& chain);

// The planet's chains that earn more than they cost, best first (equal nets in the chain
// list's order); none for a system without a route to the hub. `owner_tax` is the planet's
// own figure when the player set one, else the system's.
std::vector<ChainRow> pi_planet_economics(const PricedChainMap& chains, const PiSystemRates& rates,
                                          double owner_tax, uint32_t command_center_level,
                                          std::string_view planet_type, uint32_t customs_level,
                                          const IndustrySettings& courier);

// The best net value of the planet type in the system at the system's tax; never below 0.
double best_chain_value(const PricedChainMap& chains, const PiSystemRates& rates,
                        uint32_t command_center_level, uint32_t customs_level,
                        std::string_view planet_type, const IndustrySettings& courier);

}  // namespace brelvix::domain
