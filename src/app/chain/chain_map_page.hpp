// The chain map, the page of /map: every wormhole chain as a tree from its entrance with its
// tools and way out, the chain text import, the panel of the selected system (the `sys` query,
// else the first chain system with a pilot in it) and the nearest Thera and Turnur
// connections. Rendering drops expired links and stale signatures on the way, and reads the
// ship types that passed a link from ESI once. Never fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/live/chain_sources.hpp"
#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

// `query_system` below 1 counts as none.
std::string render_chain_map_page(const ChainSources& sources, std::optional<int64_t> query_system);
std::string render_chain_map_page(std::optional<int64_t> query_system);

// The "map" screen: the page for the request's `sys`.
std::string render_map_screen(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
