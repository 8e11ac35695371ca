// The player's order of pilots for the previews: the saved names that are still signed in,
// then every other signed-in pilot in the character store's order.
#pragma once

#include <string>
#include <vector>

namespace brelvix::app {

// Empty when the character store can't be read.
std::vector<std::string> preview_pilot_order(const std::vector<std::string>& saved_order);

}  // namespace brelvix::app
