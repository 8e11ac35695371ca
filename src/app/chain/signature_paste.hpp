// A pasted probe scanner for one system: the rows are stored merged with what the system
// had, its wormhole signatures are tied to the chain links of the system (exit sides marked
// "K162"), holes that vanished from the scanner are noted "probably-collapsed" and those
// back in it cleared, and new or vanished holes raise a toast.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "app/live/chain_sources.hpp"

namespace brelvix::app {

// The message for the player, or the failure's text; what was written before a failure stays.
std::expected<std::string, std::string> paste_signatures(const ChainSources& sources, int64_t system_id,
                                                         std::string_view text, double now);

// At the current time.
std::expected<std::string, std::string> paste_signatures_now(const ChainSources& sources, int64_t system_id,
                                                             std::string_view text);

}  // namespace brelvix::app
