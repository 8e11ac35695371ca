/*
 * Turns a chain into a flat list of rows by a stack walk from the root, and can nest such a list
 * into nodes. The walk gives each system it reaches one row, holding the link that led there.
 * Links it did not use are then attached to rows as extras. Nesting looks only at row order and
 * depth, so it needs the pre-order that the walk produces.
 */
#include "domain/chain/chain_tree.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "domain/chain/link_adjacency.hpp"

namespace brelvix::domain {
namespace {

struct Pending {
  int64_t system;
  int depth;
  // Index into the chain's links, empty for the root.
  std::optional<size_t> link;
};

// The row of a loop-closing link: the side whose row is deeper, `b` on equal depths.
std::optional<size_t> extra_link_row(const WhLink& link, const std::unordered_map<int64_t, size_t>& row_of,
                                     const std::vector<ChainTreeRow>& rows) {
  auto a = row_of.find(link.a);
  auto b = row_of.find(link.b);
  if (a == row_of.end() && b == row_of.end()) return std::nullopt;
  if (a == row_of.end()) return b->second;
  if (b == row_of.end()) return a->second;
  return rows[a->second].depth > rows[b->second].depth ? a->second : b->second;
}

}  // namespace

std::vector<ChainTreeRow> chain_tree_rows(const WhChain& chain) {
  const std::vector<WhLink>& links = chain.links;
  LinkAdjacency adjacency(links);
  std::vector<ChainTreeRow> rows;
  std::unordered_map<int64_t, size_t> row_of;
  std::vector<bool> used(links.size(), false);
  std::vector<Pending> stack{{chain.root, 0, std::nullopt}};
  while (!stack.empty()) {
    Pending taken = stack.back();
    stack.pop_back();
    // Several neighbours may push a system before it is popped. The first pop takes the row, and
    // the links of the later entries stay unused, so they become extras.
    if (row_of.contains(taken.system)) continue;
    row_of[taken.system] = rows.size();
    std::optional<WhLink> edge;
    if (taken.link) {
      used[*taken.link] = true;
      edge = links[*taken.link];
    }
    rows.push_back({std::move(edge), {}, taken.system, taken.depth});
    std::vector<size_t> next = adjacency.of(taken.system);
    // Pushed from the highest id down, so the children pop in ascending id order.
    std::ranges::sort(next, [&](size_t x, size_t y) {
      return other_side(links[x], taken.system) > other_side(links[y], taken.system);
    });
    for (size_t index : next) {
      int64_t other = other_side(links[index], taken.system);
      if (!used[index] && !row_of.contains(other)) stack.push_back({other, taken.depth + 1, index});
    }
  }
  // Runs after the walk because picking the deeper side needs the final rows of both systems.
  for (size_t i = 0; i < links.size(); ++i) {
    if (used[i]) continue;
    if (auto row = extra_link_row(links[i], row_of, rows)) rows[*row].extra_links.push_back(links[i]);
  }
  return rows;
}

std::vector<ChainTreeNode> build_chain_tree(std::span<const ChainTreeRow> rows, size_t& cursor, int depth) {
  std::vector<ChainTreeNode> nodes;
  // A shallower row ends this level and returns to the caller. Depths 0, 1, 2, 1 give a root with
  // two children, the first with a child of its own.
  while (cursor < rows.size() && rows[cursor].depth == depth) {
    const ChainTreeRow& row = rows[cursor++];
    ChainTreeNode node{row.link, row.extra_links, row.system, row.depth, {}};
    node.children = build_chain_tree(rows, cursor, depth + 1);
    nodes.push_back(std::move(node));
  }
  return nodes;
}

std::vector<ChainTreeNode> build_chain_tree(std::span<const ChainTreeRow> rows) {
  size_t cursor = 0;
  return build_chain_tree(rows, cursor, 0);
}

}  // namespace brelvix::domain
