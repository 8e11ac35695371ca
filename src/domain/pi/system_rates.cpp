/*
 * Settles the planetary terms of one system by laying the player's settings, the measured yields
 * and the hub's rings over the defaults. The settings are looked up by a key made from the
 * system's name, the other two by its id. The source of the head rate is recorded beside the rate.
 */
#include "domain/pi/system_rates.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "domain/system_security.hpp"

namespace brelvix::domain {
namespace {

double security_default(const PiSettings& settings, double security) {
  return by_security_class(security, settings.per_head, settings.per_head_low, settings.per_head_null);
}

}  // namespace

int32_t courier_jumps(const PiSystemRates& rates) {
  // Without this cap a count above the signed range would turn negative in the cast; 3000000000
  // becomes 2147483647.
  constexpr uint32_t most = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::min(rates.hub_jumps.value_or(0), most));
}

PiSystemRates pi_system_rates(const PiSettings& settings, const HubRings& rings,
                              const MeasuredYields& measured, int64_t system_id,
                              std::string_view name, double security) {
  PiSystemRates rates;
  rates.name = std::string(name);
  rates.security = security;

  auto terms = settings.system_terms.find(pi_system_key(name));
  const PiSystemTerms* own = terms == settings.system_terms.end() ? nullptr : &terms->second;
  auto yield = measured.find(system_id);
  // The player's figure wins over a measurement, and a measured yield of 0 falls through to the
  // security default.
  if (own && own->per_head) {
    rates.head_source = {HeadRateSource::Override};
    rates.per_head = *own->per_head;
  } else if (yield != measured.end() && yield->second.per_head > 0) {
    // Measured yields are averages; the chain catalogue is keyed by whole units.
    rates.head_source = {HeadRateSource::Measured, yield->second.extractors, yield->second.days};
    rates.per_head = std::round(yield->second.per_head);
  } else {
    rates.head_source = {HeadRateSource::SecurityDefault};
    rates.per_head = security_default(settings, security);
  }

  // What counts is that a tax is set, not its value, so an own tax of 0 still overrides the
  // general one.
  rates.tax_override = own && own->tax;
  rates.tax = rates.tax_override ? *own->tax : settings.tax;

  if (auto ring = rings.find(system_id); ring != rings.end()) {
    rates.hub_jumps = ring->second.highsec_jumps;
    rates.hub_ring = ring->second.outer_jumps;
  }
  return rates;
}

}  // namespace brelvix::domain
