// The stargate network of the installed universe database, read once per database file and
// shared read-only by every walk: the scans call the walks thousands of times, and a new
// static-data build arrives as a new file (swapped in by rename), which the cache sees.
#pragma once

#include <memory>
#include <optional>

#include "app/readmodel/gate_graph.hpp"

namespace brelvix::app {

struct GateNetwork {
  GateGraph graph;
  // None when the high-security statement couldn't be prepared.
  std::optional<SystemIds> highsec;
  // `graph` restricted to `highsec` (empty without it).
  GateGraph highsec_graph;
};

// The network of the universe database at `universe_db_path()`; null when the file is
// missing or can't be opened.
std::shared_ptr<const GateNetwork> shared_gate_network();

}  // namespace brelvix::app
