// The terms that apply to planetary industry in one solar system: the customs office owner's
// tax, how many units an extractor head yields an hour (the player's figure, the pilots'
// measured extraction or the default of the security class) and the route to the market hub.
// The PI scan works them out for every system, the daily colony record for each colony's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "domain/pi/pi_settings.hpp"

namespace brelvix::domain {

// Where a system's units per head an hour come from.
struct HeadRateSource {
  enum Kind : uint8_t { Override, Measured, SecurityDefault };
  Kind kind = SecurityDefault;
  uint64_t extractors = 0;  // the measurement's extractor programs, for Measured
  double days = 0;          // their average program length, for Measured
  friend bool operator==(const HeadRateSource&, const HeadRateSource&) = default;
};

// What the pilots' running extractors yield in one system.
struct MeasuredYield {
  double per_head = 0;  // units per head an hour, weighted by heads
  uint64_t extractors = 0;
  double days = 0;  // average program length
};
using MeasuredYields = std::unordered_map<int64_t, MeasuredYield>;

// A system's place around the market hub's high-security area: the high-security jumps from
// the hub to where its route leaves high security, and the jumps beyond.
struct HubRing {
  uint32_t highsec_jumps = 0;
  uint32_t outer_jumps = 0;
};
using HubRings = std::unordered_map<int64_t, HubRing>;

struct PiSystemRates {
  HeadRateSource head_source;
  std::string name;  // as the caller gave it
  std::optional<uint32_t> hub_jumps;  // none without a gate route from the hub
  double security = 0;
  double tax = 0;  // owner's tax as a fraction
  double per_head = 0;
  uint32_t hub_ring = 0;
  bool tax_override = false;  // the system has its own owner's tax in the settings
};
using PiRatesMap = std::unordered_map<int64_t, PiSystemRates>;

// The hub jumps as courier terms count them: 0 without a route, held to the terms' range.
int32_t courier_jumps(const PiSystemRates& rates);

PiSystemRates pi_system_rates(const PiSettings& settings, const HubRings& rings,
                              const MeasuredYields& measured, int64_t system_id,
                              std::string_view name, double security);

}  // namespace brelvix::domain
