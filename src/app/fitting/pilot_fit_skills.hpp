// Whose skills a fit is flown with: "All skills V" from the static data, or a signed-in pilot's
// levels as the game applies them, read from ESI on each call.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/fitting/form_choices.hpp"
#include "domain/fitting/required_skills.hpp"

namespace brelvix::app {

inline constexpr std::string_view ALL_SKILLS_V_LABEL = "All skills V";
inline constexpr std::string_view PICK_A_PILOT = "Pick a pilot.";

struct PilotFitSkills {
  std::string label;  // plain text, for the caller to escape
  domain::PilotSkills skills;
};

// "" or "all5": every skill at V; else a character id in decimal. The error is the player's
// sentence.
std::expected<PilotFitSkills, std::string> load_pilot_fit_skills(std::string_view selector);

// "all5" All skills V, then every stored pilot by id and name; only the first when the
// character store can't be read.
std::vector<domain::SelectOption> fit_pilot_choices();

// Every skill of the static data at V; empty when the tables can't be loaded.
domain::PilotSkills all_skills_at_level_five();

}  // namespace brelvix::app
