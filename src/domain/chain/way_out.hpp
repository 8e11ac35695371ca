// The way out of wormhole space: from a wormhole system of a chain to its nearest, safest
// known-space system, hop by hop, each hop with the bookmark name of the hole to take.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/chain/chain_graph.hpp"

namespace brelvix::domain {

struct ExitHop {
  std::string bookmark;
  // The star map's name, or the id in decimal.
  std::string to_name;
  int64_t from = 0;
  int64_t to = 0;
};

struct ExitRoute {
  // From the start outward.
  std::vector<ExitHop> hops;
  int64_t from = 0;
  int64_t exit = 0;
};

// None when the start is not a wormhole system of the chain or the chain has no known-space
// system. Crosses every link of the chain, kept k-space sides ("wh-gone") included.
std::optional<ExitRoute> chain_exit_routes(const WhChain& chain, int64_t start, const StarMap& map);

// The bookmark, else "to " and the target's name, else "next hole".
std::string exit_hop_label(const ExitHop& hop);

// Every hop's label joined with " → ".
std::string exit_path_text(const ExitRoute& route);

}  // namespace brelvix::domain
