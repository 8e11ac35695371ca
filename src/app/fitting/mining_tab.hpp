// The fittings screen's Mining tab: for a kind of material and a class of mining ship, the two
// most common fits of each hull among its cached recent losses, with yield, ore hold, EHP,
// align and whether the chosen pilot can fly them. Hulls whose losses aren't cached yet are read
// by the one losses reader while the page reloads itself.
#pragma once

#include <string>

#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

std::string render_mining_tab(const QueryMap& query);

}  // namespace brelvix::app
