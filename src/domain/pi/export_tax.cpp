/*
 * Each flow is priced on its own: the rate comes from the owner's tax and the system's security
 * class, and the net value takes tax and hauling off the revenue. No state is kept, so a rate can
 * be worked out once and used for many flows.
 */
#include "domain/pi/export_tax.hpp"

#include <algorithm>

#include "domain/system_security.hpp"

namespace brelvix::domain {
namespace {

constexpr uint32_t TOP_CUSTOMS_LEVEL = 5;
constexpr double HIGH_SECURITY_CHARGE = 0.1;
constexpr double CHARGE_OFF_PER_LEVEL = 0.01;

}  // namespace

double customs_tax_rate(double owner_tax, double security, uint32_t customs_level) {
  double charge = 0;
  if (security_class(security) == SecurityClass::High) {
    // At level 3 the charge is 0.1 - 0.03 = 0.07, so an owner's tax of 0.05 gives 0.12 in high
    // security.
    double off = CHARGE_OFF_PER_LEVEL * std::min(customs_level, TOP_CUSTOMS_LEVEL);
    charge = std::max(HIGH_SECURITY_CHARGE - off, 0.0);
  }
  return std::max(owner_tax, 0.0) + charge;
}

double pi_export_tax(const PiFlow& flow, double rate) {
  double base = PI_TAX_BASE[std::min<size_t>(flow.tier, PI_TAX_BASE.size() - 1)];
  return base * flow.units * rate;
}

double pi_hauling_cost(const PiFlow& flow, const CourierCosts& courier) {
  double per_unit = flow.volume * courier.own_per_m3 + courier_cost_per_unit(flow.volume, flow.price, courier);
  return per_unit * flow.units;
}

double pi_net_value(const PiFlow& flow, double rate, const CourierCosts& courier) {
  return flow.revenue - pi_export_tax(flow, rate) - pi_hauling_cost(flow, courier);
}

}  // namespace brelvix::domain
