// Dropping the wormhole part of a chain: which links go and which stay with the k-space side
// marked "wh-gone". Pure.
#pragma once

#include <span>
#include <vector>

#include "domain/chain/star_map.hpp"
#include "domain/chain/wh_link.hpp"

namespace brelvix::domain {

struct KspaceSplit {
  // One side in wormhole space: the link stays, marked, for its k-space side.
  std::vector<LinkKey> kept;
  // Both sides in wormhole space: the link goes.
  std::vector<LinkKey> dropped;
};

// Links already "wh-gone" and links without a wormhole side are in neither list; a system the
// map doesn't know counts as k-space. Both lists sorted by key.
KspaceSplit kspace_side_links(std::span<const WhLink> links, const StarMap& map);

}  // namespace brelvix::domain
