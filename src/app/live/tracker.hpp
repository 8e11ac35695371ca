// The tracker job: every 5 seconds it asks ESI where each signed-in pilot with the location
// scopes is, keeps the answers in the live state, writes every change of system to the jumps
// table and folds jumps through wormholes into the chain links, naming their signatures from
// the pasted ones. Runs never overlap: a tick that finds one running returns at once. Errors
// are never logged; each pilot's last one shows on its presence.
#pragma once

#include <optional>
#include <string>

#include "app/live/chain_sources.hpp"

namespace brelvix::app {

void run_tracker_tick(const ChainSources& sources);
// With the process's own sources: the job's work.
void run_tracker_tick();

// Why the tracker knows no system of a pilot it follows: ESI's sentence of the moment while ESI
// is down. None while ESI is up (the tracker finds them then) or every such pilot was located.
std::optional<std::string> unlocated_pilots_reason(LiveStateHolder& live);

}  // namespace brelvix::app
