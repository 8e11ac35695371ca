// The system panel of the chain map, the right-hand column for the one system the player
// selected: what it is (class, effect, statics), how to get out (the bookmark to copy, the
// hole's life and mass, routes to the trade hubs), its signatures with where each leads, then
// who lives there and the saved d-scans. Never fails: what can't be looked up is left out.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/chain/link_mass.hpp"
#include "app/live/chain_sources.hpp"
#include "domain/chain/chain_graph.hpp"
#include "domain/chain/probe_scanner.hpp"
#include "domain/chain/way_out.hpp"

namespace brelvix::app {

struct SystemPanelInput {
  int64_t system_id = 0;
  // The star map's name, else the id.
  std::string display_name;
  // As stored, by signature id, each with its missing flag.
  std::vector<domain::Signature> signatures;
  // Null while the star map isn't loaded.
  const domain::StarMap* map = nullptr;
  std::span<const domain::WhLink> links;
  double now = 0;
  const LinkMassTallies* tallies = nullptr;
};

// The pilot whose ship judges the holes: one in this system, in a ship other than a capsule
// when there is one, the first by name.
struct PanelShip {
  std::string pilot;
  std::string ship;
  // 0 when ESI gives none.
  double mass = 0;
};

// The system's chain and its way out, when the star map is loaded.
struct PanelExit {
  std::optional<domain::WhChain> chain;
  std::optional<domain::ExitRoute> route;
  // The signature of the first hole on the way out in this system, with its bookmark.
  std::string signature;
  std::string bookmark;
};

// The live link of the two systems, either order; null when there is none.
const domain::WhLink* find_live_link(std::span<const domain::WhLink> links, int64_t one, int64_t other);

void render_system_panel(std::string& out, const SystemPanelInput& input, const ChainSources& sources);

}  // namespace brelvix::app
