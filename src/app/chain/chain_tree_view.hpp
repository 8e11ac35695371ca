// A chain drawn as a tree: each system a chip (name, class or security, the pilots there,
// linking to its panel) and each branch coloured by the state of the hole that reaches it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/live/live_state.hpp"
#include "domain/chain/chain_tree.hpp"
#include "domain/chain/star_map.hpp"

namespace brelvix::app {

// System id to the names of the pilots last seen there, online or not, in byte order.
using PilotsBySystem = std::unordered_map<int64_t, std::vector<std::string>>;

// Empty while the tracker hasn't made the live state.
PilotsBySystem pilots_by_system(LiveStateHolder& live);

// Where the pilots would be shown, why some aren't (ESI is down and the tracker never located
// them); empty otherwise.
std::string render_unlocated_pilots_note(LiveStateHolder& live);

struct ChipContext {
  const domain::StarMap* map = nullptr;
  const PilotsBySystem& pilots;
  // The system the page is about; its chip is marked " on".
  std::optional<int64_t> focus;
};

std::string render_system_chip(int64_t system_id, const ChipContext& context);

// The node's branch with its children's below; a critical or probably collapsed hole makes
// the branch " bad", a reduced or end-of-life one " warn".
std::string render_chain_node(const domain::ChainTreeNode& node, const ChipContext& context);

}  // namespace brelvix::app
