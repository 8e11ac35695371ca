// The Item search screen (`/search`): the market types of the static data whose name holds the
// query, each with a link to the market hubs screen and a Staple button, and every pilot's
// hangar stacks of items so named with their summed quantity. Never fails.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brelvix::app {

inline constexpr size_t MARKET_ROWS_MOST = 25;
inline constexpr size_t HANGAR_ROWS_MOST = 40;

// `q` as it came in the address, untrimmed.
std::string render_item_search(std::string_view q);

}  // namespace brelvix::app
