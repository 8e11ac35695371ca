// The links at each system, as indices into one list of links: each link is listed at both of
// its sides, in list order. Shared by the chain walks.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "domain/chain/wh_link.hpp"

namespace brelvix::domain {

class LinkAdjacency {
 public:
  // `keep` decides which links enter; all of them by default.
  explicit LinkAdjacency(std::span<const WhLink> links, bool (*keep)(const WhLink&) = nullptr);

  // Indices of the links at the system; empty for a system without links.
  const std::vector<size_t>& of(int64_t system_id) const;
  // Every system with a link, in no order.
  std::vector<int64_t> systems() const;

 private:
  std::unordered_map<int64_t, std::vector<size_t>> at_;
};

// The side of the link that is not `system_id`.
inline int64_t other_side(const WhLink& link, int64_t system_id) { return link.a == system_id ? link.b : link.a; }

}  // namespace brelvix::domain
