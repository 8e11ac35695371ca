// The money side of planetary industry: what exporting a commodity through a customs office
// costs, what a courier charges to haul it to the market hub, and the revenue left after both.
// The PI scan prices every chain with it and the daily colony record every colony.
#pragma once

#include <array>
#include <cstdint>

#include "domain/industry/industry_settings.hpp"

namespace brelvix::domain {

// Export-tax base value per unit by commodity tier; tiers above 4 use the tier-4 value.
inline constexpr std::array<double, 5> PI_TAX_BASE = {5, 400, 7200, 60000, 1200000};

// An amount of one product to value; the callers pass amounts a day.
struct PiFlow {
  double units = 0;
  double revenue = 0;  // ISK the units fetch at the hub after market fees
  double volume = 0;   // m³ per unit
  double price = 0;    // ISK per unit
  uint8_t tier = 0;
};

// The export tax rate as a fraction: the owner's tax (never below 0) plus, in high security,
// 0.1 less 0.01 a level of Customs Code Expertise (levels above 5 count as 5).
double customs_tax_rate(double owner_tax, double security, uint32_t customs_level);

// Export tax on the whole flow at that rate.
double pi_export_tax(const PiFlow& flow, double rate);

// Hauling the whole flow: the player's own cost per m³ plus each unit's share of a courier
// contract, by volume or by collateral, whichever is tighter.
double pi_hauling_cost(const PiFlow& flow, const CourierCosts& courier);

// Revenue less export tax and hauling.
double pi_net_value(const PiFlow& flow, double rate, const CourierCosts& courier);

}  // namespace brelvix::domain
