// A mission's guide from its wiki page: the page (cached by the wiki client) parsed under the
// title the wiki reports, so a redirected title reads as its target.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "domain/missions/mission_guide.hpp"

namespace brelvix::app {

std::expected<domain::MissionGuide, std::string> load_mission_guide(std::string_view title);

}  // namespace brelvix::app
