// The "Thera & Turnur" panel of the chain map: EVE-Scout's public list of Thera and Turnur
// signatures, kept five minutes in the response cache (a failure is remembered for two
// minutes, so a refused service isn't asked at every page load), and for the industry home and
// each online pilot's system the five nearest connections by stargate jumps.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "app/live/chain_sources.hpp"
#include "domain/chain/scout_signatures.hpp"

namespace brelvix::app {

inline constexpr double SCOUT_CACHE_SECONDS = 300;
inline constexpr double SCOUT_FAILURE_SECONDS = 120;
inline constexpr int32_t SCOUT_JUMP_LIMIT = 40;
inline constexpr size_t SCOUT_ROWS = 5;

// The cached list, else one request; the error is the remembered or new failure's text.
std::expected<std::vector<domain::ScoutSignature>, std::string> fetch_scout_signatures();

// Forgets a remembered failure, as a new process starts.
void scout_failure_forget();

// The panel, with `unlocated_note` (render_unlocated_pilots_note) after the origins: while it
// says why the pilots' systems are missing, it stands in for the advice to log a pilot in.
// Never fails.
std::string render_scout_connections(const ChainSources& sources, std::string_view unlocated_note);

}  // namespace brelvix::app
