#include "domain/pilot/haul_verdict.hpp"

#include <algorithm>

namespace brelvix::domain {

std::optional<HaulVerdict> sell_here_or_haul(const HaulInputs& item, const IndustrySettings& courier_rates) {
  if (item.home_price <= 0 && item.buy_here <= 0) return std::nullopt;
  CourierCosts courier = courier_costs(courier_rates, std::max(item.jumps, 0));
  // The player lists at the hub; hauling the goods there is the courier's job alone.
  courier.own_per_m3 = 0;
  HaulVerdict verdict;
  verdict.courier = courier_cost_per_unit(item.unit_volume, item.home_price, courier);
  verdict.sell_here = std::max(0.0, item.buy_here * (1 - item.sales_tax_pct / 100));
  verdict.haul = std::max(
      0.0, item.home_price * (1 - item.sales_tax_pct / 100 - item.broker_pct / 100) - verdict.courier);
  return verdict;
}

}  // namespace brelvix::domain
