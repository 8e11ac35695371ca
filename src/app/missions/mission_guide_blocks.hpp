// A looked-up mission's guide as the Look up tab shows it: the title with its wiki source and
// mark, what to tank and shoot, the details box, the Blitz notes, each pocket's NPCs in the
// order to deal with them, and the form that marks the mission.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "domain/missions/mission_guide.hpp"

namespace brelvix::app {

// `marks` is the stored `mission_marks` document.
std::string render_mission_guide_blocks(const domain::MissionGuide& guide, const nlohmann::json& marks);

// The same with the stored marks.
std::string render_mission_guide_blocks(const domain::MissionGuide& guide);

// The closing paragraph that credits the wiki, linked to its main page.
std::string render_guide_attribution();

}  // namespace brelvix::app
