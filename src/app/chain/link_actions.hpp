// The player's corrections to the chain from the map page: marking, confirming, deleting or
// naming one link, removing a whole chain, or dropping the wormhole part of a chain and
// keeping its k-space sides. Each answers with the note the map shows and, after a change,
// reloads the live copy of the links.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/live/chain_sources.hpp"
#include "app/server/action_answers.hpp"

namespace brelvix::app {

// `action` is "eol", "crit", "reduced", "fresh", "confirm", "delete" or "sig" (which names the
// link's hole in `system` with `sig_id`); a and b in either order.
NoteResult apply_link_action(const ChainSources& sources, int64_t a, int64_t b, std::string_view action,
                             int64_t system, std::string_view sig_id);

// Deletes every link of the system's chain in one transaction.
NoteResult remove_wh_chain(const ChainSources& sources, int64_t system);

// Deletes the chain's links between wormholes and marks those into k-space "wh-gone", in one
// transaction.
NoteResult drop_wormhole_keep_kspace(const ChainSources& sources, int64_t system);

}  // namespace brelvix::app
