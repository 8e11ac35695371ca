// The chain list of the chain map: per chain its tools line (age and time left, Copy, WH
// gone, Remove), then each part of it that is still connected (a chain whose wormhole is gone
// keeps its k-space sides as parts of their own) with the way out and the tree.
#pragma once

#include <span>
#include <string>

#include "app/chain/chain_tree_view.hpp"
#include "domain/chain/chain_graph.hpp"

namespace brelvix::app {

struct ChainListContext {
  double now = 0;
  ChipContext chips;
};

// The "whtree" block of every chain, or the sentence for no chain at all.
std::string render_chain_list(std::span<const domain::WhChain> chains, const ChainListContext& context);

}  // namespace brelvix::app
