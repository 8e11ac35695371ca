// Saving a pasted d-scan for a system: kept as pasted once at least one line reads as a
// d-scan row; the panel reads and summarises it again at every render.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "app/live/chain_sources.hpp"

namespace brelvix::app {

std::expected<std::string, std::string> save_dscan(const ChainSources& sources, int64_t system_id,
                                                   std::string_view text);

}  // namespace brelvix::app
