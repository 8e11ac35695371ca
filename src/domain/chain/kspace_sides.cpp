/*
 * Sorts the links of a chain into those to keep and those to drop by counting how many of their
 * two sides lie in wormhole space.
 */
#include "domain/chain/kspace_sides.hpp"

#include <algorithm>

namespace brelvix::domain {
namespace {

bool in_wormhole_space(const StarMap& map, int64_t system_id) {
  const StarSystem* system = map.system(system_id);
  return system && is_wormhole_system(*system);
}

}  // namespace

KspaceSplit kspace_side_links(std::span<const WhLink> links, const StarMap& map) {
  KspaceSplit split;
  for (const WhLink& link : links) {
    if (link.note == NOTE_WH_GONE) continue;
    // The two booleans add up to 0, 1 or 2; a link with 0 goes in neither list.
    int wormhole_sides = in_wormhole_space(map, link.a) + in_wormhole_space(map, link.b);
    if (wormhole_sides == 1) split.kept.push_back(link.key());
    if (wormhole_sides == 2) split.dropped.push_back(link.key());
  }
  std::ranges::sort(split.kept);
  std::ranges::sort(split.dropped);
  return split;
}

}  // namespace brelvix::domain
