// What the PI scan reads of each signed-in pilot from ESI: the three planetary skills and the
// colonies, and, in a second pass, every running extractor program, measured per solar
// system. A pilot flagged to sign in again is neither read nor listed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/pi/pi_scan_result.hpp"
#include "domain/pi/system_rates.hpp"

namespace brelvix::app {

// The type ids of the skills; a skill the universe lacks reads level 0 for every pilot.
struct PiSkillIds {
  std::optional<int64_t> command_center_upgrades;
  std::optional<int64_t> interplanetary_consolidation;
  std::optional<int64_t> customs_code_expertise;
};

// The pilots in the store's order. A pilot to sign in again is left out with a note; a read
// that failed or that the pilot's login lacks the scope for is a gap, the pilot listed with
// the rest. A store that can't be read gives no pilots and no note.
std::vector<domain::PiPilot> read_pi_pilots(const PiSkillIds& skills, std::vector<std::string>& notes,
                                            std::vector<domain::PilotReadGap>& unread);

// What each system's running extractors yield, with a note for each colony whose details
// failed.
domain::MeasuredYields measure_pi_extraction(std::vector<std::string>& notes);

}  // namespace brelvix::app
