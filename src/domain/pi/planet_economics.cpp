/*
 * Turns hub-priced chains into what they earn on a planet after export tax and hauling. Both entry
 * points first need a courier route, then look up the chains by extraction rate, command center
 * level and planet type, and give an empty result when either is missing. One returns the full
 * sorted list at the tax the caller passes, the other only the best value at the system's own tax.
 */
#include "domain/pi/planet_economics.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace brelvix::domain {
namespace {

// PiChainKeyLess reads these members by name, so they must be named as in PiChainKey.
struct PiChainKeyView {
  double per_head;
  uint32_t level;
  std::string_view planet_type;
};

const std::vector<PricedChain>* chains_for(const PricedChainMap& chains, const PiSystemRates& rates,
                                           uint32_t level, std::string_view planet_type) {
  // The rate must equal the key's exactly: a per_head that differs in the last bit finds nothing.
  auto it = chains.find(PiChainKeyView{rates.per_head, level, planet_type});
  return it == chains.end() ? nullptr : &it->second;
}

// The route's courier terms; none for a system the hub has no route to.
std::optional<CourierCosts> route_courier(const PiSystemRates& rates,
                                          const IndustrySettings& courier) {
  // This test must come before courier_jumps, which turns a missing route into 0 jumps and would
  // price the haul as if it had no distance.
  if (!rates.hub_jumps) return std::nullopt;
  return courier_costs(courier, courier_jumps(rates));
}

}  // namespace

double chain_net_value(const ChainRow& row) { return row.revenue - row.tax - row.hauling; }

PiFlow chain_flow(const PricedChain& chain) {
  return {chain.units, chain.revenue, chain.volume, chain.price, chain.tier};
}

std::vector<ChainRow> pi_planet_economics(const PricedChainMap& chains, const PiSystemRates& rates,
                                          double owner_tax, uint32_t command_center_level,
                                          std::string_view planet_type, uint32_t customs_level,
                                          const IndustrySettings& courier) {
  std::vector<ChainRow> rows;
  auto route = route_courier(rates, courier);
  if (!route) return rows;
  double rate = customs_tax_rate(owner_tax, rates.security, customs_level);
  const auto* priced = chains_for(chains, rates, command_center_level, planet_type);
  if (!priced) return rows;
  for (const PricedChain& chain : *priced) {
    PiFlow flow = chain_flow(chain);
    ChainRow row{.label = chain.name,
                 .plan = chain.plan,
                 .product_id = chain.product_id,
                 .units = chain.units,
                 .price = chain.price,
                 .daily_volume = chain.daily_volume,
                 .revenue = chain.revenue,
                 .tax = pi_export_tax(flow, rate),
                 .hauling = pi_hauling_cost(flow, *route),
                 .volume = chain.volume,
                 .per_head = rates.per_head,
                 .tier = chain.tier};
    // The strict comparison drops chains that only break even: revenue 100, tax 10 and hauling 90
    // give 90 > 90, which is false. It also drops NaN figures, which would leave the sort below
    // without a valid order.
    if (row.revenue - row.tax > row.hauling) rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const ChainRow& a, const ChainRow& b) {
    return chain_net_value(a) > chain_net_value(b);
  });
  return rows;
}

double best_chain_value(const PricedChainMap& chains, const PiSystemRates& rates,
                        uint32_t command_center_level, uint32_t customs_level,
                        std::string_view planet_type, const IndustrySettings& courier) {
  auto route = route_courier(rates, courier);
  if (!route) return 0;
  const auto* priced = chains_for(chains, rates, command_center_level, planet_type);
  if (!priced) return 0;
  double rate = customs_tax_rate(rates.tax, rates.security, customs_level);
  // Starting at 0 makes a system where every chain loses money count as earning nothing.
  double best = 0;
  for (const PricedChain& chain : *priced) {
    double value = pi_net_value(chain_flow(chain), rate, *route);
    if (!std::isnan(value)) best = std::max(best, value);
  }
  return best;
}

}  // namespace brelvix::domain
