// The one seeded home of the whole dashboard: the signed-in home (support/signed_in_home.hpp)
// with three pilots on two accounts (Ava the main, Bo the trader, Cy the missions pilot who must
// sign in again) and every outside service answering what the pages and jobs ask, at the sizes
// a player's home has: The Forge's book of thousands of orders, a year of Ava's journal, market
// histories for every traded item, a wormhole chain the tracker walks (Jita, J105443, Thera,
// J164417), killmails near home, a PI colony, the wiki's mission pages, the image server's
// icons, and the Brelvix site and release feed for a build that has their addresses. The browser
// walk, the desktop test and the C++ job tests share it; `brelvix-fake-base --seeded` serves it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/pilots/character.hpp"
#include "support/fake_service.hpp"

namespace brelvix::testing {

namespace seeded {
inline constexpr int64_t AVA = 2112000001;  // main, "Main & Co", online, walks the chain
inline constexpr int64_t BO = 2112000002;   // trader, "Main & Co", online in Jita with orders
inline constexpr int64_t CY = 2112000003;   // missions, "Hauler", needs a new login
inline constexpr size_t FORGE_BOOK_ORDERS = 3000;
inline constexpr size_t JOURNAL_DAYS = 365;
inline constexpr int64_t COLONY_PLANET = 40000001;     // Ava's Fertilizer colony in Jita
inline constexpr int64_t PILOTS_CORPORATION = 98000010;  // the three pilots' corporation
inline constexpr int64_t SUPPORT_PILOT = 2112009999;  // the site's support pilot
}  // namespace seeded

std::vector<core::Character> seeded_home_pilots();

// Registers every answer of the seeded home on the fake (the signed-in home's answers included).
void answer_for_seeded_home(FakeService& fake);

}  // namespace brelvix::testing
