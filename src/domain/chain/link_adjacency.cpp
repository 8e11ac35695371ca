/*
 * Indexes links by system in one pass, so that walks can look up a system's links directly.
 */
#include "domain/chain/link_adjacency.hpp"

namespace brelvix::domain {

LinkAdjacency::LinkAdjacency(std::span<const WhLink> links, bool (*keep)(const WhLink&)) {
  for (size_t i = 0; i < links.size(); ++i) {
    // A skipped link still uses up its index, so the indices fit the caller's full list.
    if (keep && !keep(links[i])) continue;
    at_[links[i].a].push_back(i);
    at_[links[i].b].push_back(i);
  }
}

const std::vector<size_t>& LinkAdjacency::of(int64_t system_id) const {
  // A shared empty list gives the reference something lasting to point to.
  static const std::vector<size_t> none;
  auto found = at_.find(system_id);
  return found == at_.end() ? none : found->second;
}

std::vector<int64_t> LinkAdjacency::systems() const {
  std::vector<int64_t> ids;
  ids.reserve(at_.size());
  for (const auto& [id, links] : at_) ids.push_back(id);
  return ids;
}

}  // namespace brelvix::domain
