// The mission helper's tests: the wiki fixture and a mission page written for them.
#pragma once

#include <string_view>

#include "app/wiki/wiki_fixture.hpp"

namespace brelvix::app {

// Tests compare rendered text with this page, so an edit here changes what they expect. The
// Arrogator stands second here but first in the guide, and the Blitz line has a template and a
// bare ampersand, which must come out as escaped plain text.
inline constexpr std::string_view BLOCKADE_PAGE = R"({{Missiondetails
|name=The Blockade
|Faction=Guristas
|Objective=Kill the [[Commander|commander]]
|DamageToResist=Kinetic, Thermal
|DamageToDeal=Kinetic
|Rewards=1,000,000 ISK
|Rewards2=500 LP
}}
{{NPCTableHead|Initial group}}
{{NPCTableRow|Pithi Despoiler|2|Frigate}}
{{NPCTableRow|Pithi Arrogator|1|Frigate|ewar=Warp Disruptor|point=Yes}}
{{NPCTableRow|Dire Pithi Wrecker|1|Battleship|trigger=Spawns the second wave}}
|}
== Blitz ==
* Kill the {{sh|Dire Pithi Wrecker}} & warp out.
== Pocket 1 ==
Warp in at 20 km.
{{NPCTableHead|Guards & co}}
{{NPCTableRow|Sentry|3|Tower|ewar=Stasis Webifier}}
|}
)";

class MissionsTest : public WikiTest {};

}  // namespace brelvix::app
