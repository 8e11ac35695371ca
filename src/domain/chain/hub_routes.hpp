// Routes from a chain system to the trade hubs: through the chain's holes to one of its
// known-space systems, then through stargates, with the first hazard met on the holes. A
// clean route beats a shorter hazardous one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "domain/chain/chain_graph.hpp"
#include "domain/hubs.hpp"

namespace brelvix::domain {

struct HubTarget {
  std::string_view name;
  int64_t system = 0;
  int64_t station = 0;
};

// The five trade hubs, named by their systems.
inline constexpr std::array<HubTarget, 5> CHAIN_ROUTE_HUBS = [] {
  std::array<HubTarget, 5> hubs{};
  for (size_t i = 0; i < hubs.size(); ++i)
    hubs[i] = {TRADE_HUBS[i].name, TRADE_HUBS[i].system_id, TRADE_HUBS[i].station_id};
  return hubs;
}();

struct HubRoute {
  std::string name;
  int64_t system = 0;
  int64_t station = 0;
  // The chain's known-space system where the gate route starts.
  int64_t exit = 0;
  int wormhole_jumps = 0;
  int gate_jumps = 0;
  // "probably collapsed", "critical", "end of life", "ship does not fit"; empty when clean.
  std::string hazard;
};

// Gate routes longer than this are not looked for.
inline constexpr int32_t HUB_ROUTE_GATE_LIMIT = 200;

// `ship_mass`: the pilot's ship mass when known; `jump_mass_by_link`: the largest mass per
// jump of each link's hole, in the same unit, for the links where it is known. Links kept as
// k-space sides ("wh-gone") are not crossed. Clean routes first, then fewer jumps, then name.
std::vector<HubRoute> chain_route_hazards(const WhChain& chain, int64_t start, const StarMap& map,
                                          std::span<const HubTarget> targets, std::optional<double> ship_mass,
                                          const std::unordered_map<LinkKey, double, LinkKeyHash>& jump_mass_by_link);

}  // namespace brelvix::domain
