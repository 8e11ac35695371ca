// Importing another player's chain text: the links that are new, or newer than the stored
// ones, replace them whole; bad lines are named in the answer and the rest still imports.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "app/live/chain_sources.hpp"

namespace brelvix::app {

std::expected<std::string, std::string> import_chain_text(const ChainSources& sources, std::string_view text);

}  // namespace brelvix::app
