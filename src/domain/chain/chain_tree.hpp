// A chain laid out as a tree for display: depth-first from the root with the children of a
// system in ascending id order; links that close a loop are shown at the deeper of their two
// systems.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "domain/chain/chain_graph.hpp"

namespace brelvix::domain {

struct ChainTreeRow {
  // The tree edge that reaches this system; none for the root.
  std::optional<WhLink> link;
  // Links of the chain that are no tree edge, shown at this row.
  std::vector<WhLink> extra_links;
  int64_t system = 0;
  int depth = 0;
};

struct ChainTreeNode {
  std::optional<WhLink> link;
  std::vector<WhLink> extra_links;
  int64_t system = 0;
  int depth = 0;
  std::vector<ChainTreeNode> children;
};

// The rows in depth-first pre-order.
std::vector<ChainTreeRow> chain_tree_rows(const WhChain& chain);

// Nests the rows from `cursor` on while they have `depth`, advancing the cursor past them.
std::vector<ChainTreeNode> build_chain_tree(std::span<const ChainTreeRow> rows, size_t& cursor, int depth);
// From the first row at depth 0: the root's node.
std::vector<ChainTreeNode> build_chain_tree(std::span<const ChainTreeRow> rows);

}  // namespace brelvix::domain
