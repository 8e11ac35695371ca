// Wormhole chains: the live links grouped into connected chains, each walked breadth-first
// from a root, and the choice of a chain's root in the safest known space. Pure; links and
// the star map come in, new records go out.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "domain/chain/star_map.hpp"
#include "domain/chain/wh_link.hpp"

namespace brelvix::domain {

struct WhChain {
  // (system id, links from the root) in walk order, the root first at 0.
  std::vector<std::pair<int64_t, int>> systems;
  // Every live link between the chain's systems once, in walk order, loops included.
  std::vector<WhLink> links;
  int64_t root = 0;
};

// Lower is safer: 0 high-sec, 1 low-sec, 2 null-sec, 3 Pochven whatever its security, 9 a
// system the map does not know.
int security_band(const StarMap& map, int64_t system_id);

// In the map and not wormhole space; an unknown system is neither.
bool is_known_space(const StarMap& map, int64_t system_id);

// Links live at `now` (0 keeps them all), in the given order.
std::vector<WhLink> live_links(std::span<const WhLink> links, double now);

// Every chain of the live links, plus a chain of its own for each preferred system no live
// link touches. Each is rooted at its first preferred system, else at the `a` side of its
// latest-seen link; chains holding a preferred system come first, then bigger chains, then
// the smaller root.
std::vector<WhChain> group_links_into_chains(std::span<const WhLink> links, double now,
                                             std::span<const int64_t> preferred);

// The chain reachable from `root` over the live links.
WhChain walk_wh_chain(int64_t root, std::span<const WhLink> links, double now);

bool chain_contains_system(const WhChain& chain, int64_t system_id);

// The same chain walked from its safest known-space system (band, then id); unchanged when
// it has none or the map is empty.
WhChain wh_chain_root(const WhChain& chain, const StarMap& map);

}  // namespace brelvix::domain
