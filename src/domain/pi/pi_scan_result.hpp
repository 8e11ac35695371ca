// What one successful PI scan leaves for the PI screen: the pilots with their colonies, the
// ranked systems around the industry home, the systems and planets the player plans in with
// their customs terms and chains, the colony each pilot is to plant, and the in-game colony
// templates of the plan. Built once by the scan, then only read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "domain/pi/chain_model.hpp"
#include "domain/pilot_read_gap.hpp"
#include "domain/pi/pi_recipes.hpp"
#include "domain/pi/plan_economics.hpp"
#include "domain/pi/planet_economics.hpp"
#include "domain/pi/system_rates.hpp"
#include "domain/pi/system_row.hpp"

namespace brelvix::domain {

// One colony as ESI lists it.
struct PiColony {
  std::string plan_name;    // the plan planet it stands on ("Amarr VIII"); empty when none
  std::string planet_type;  // as ESI gives it; empty when missing
  int64_t planet_id = 0;
  int64_t upgrade_level = 0;  // the colony's command center level
  int64_t num_pins = 0;
};

// One pilot as the scan sees it.
struct PiPilot {
  std::string name;
  std::vector<PiColony> colonies;  // in ESI's order
  int64_t character_id = 0;
  uint32_t command_center_level = 0;  // Command Center Upgrades, 0 to 5
  uint32_t planet_limit = 1;          // Interplanetary Consolidation + 1
  uint8_t customs_level = 0;          // Customs Code Expertise, 0 to 5
};

// One colony the plan gives a pilot.
struct PiAllocation {
  size_t pilot = 0;   // index into the pilots
  size_t planet = 0;  // index into the plan planets
  ChainRow row;
};

struct PiPlanSystem {
  std::string name;
  double security = 0;
};

// (plan system index, planet type name): the planet type's chains at the system's terms.
using PiTypeChainKey = std::pair<size_t, std::string>;

struct PiScanResult {
  std::string plan_label;  // the plan systems' names joined with " + "
  std::vector<PiPlanSystem> plan_systems;
  std::vector<PiSystemRow> systems;  // best first
  std::vector<PiPlanPlanet> planets;  // plan system after plan system, in celestial order
  std::vector<PiSystemRates> plan_terms;  // one per plan system
  std::vector<PiAllocation> allocations;  // in the order the allocation made them
  std::vector<std::string> templates_written;  // filled by the scan thread
  std::string template_error;                  // filled by the scan thread
  std::vector<PiPilot> pilots;
  std::vector<PilotReadGap> unread;  // the pilots' reads the scan couldn't make, in pilot order
  std::string hub_name;
  std::vector<std::string> notes;  // in the order they arose
  std::optional<std::string> home_name;
  std::map<int64_t, std::vector<ChainRow>> planet_chains;  // every plan planet's, by planet id
  std::unordered_map<int64_t, std::string> type_names;
  std::map<int64_t, PiSchematic> recipes;  // every loaded schematic, by id
  SchematicTierMap schematic_tiers;
  double finished_at = 0;  // Unix seconds
  double duration = 0;     // seconds
  std::map<PiTypeChainKey, std::vector<ChainRow>> type_chains;
  std::map<std::string, std::string> templates;  // template name to its file's text
  uint32_t max_cc_level = 0;  // the highest command center level in play
  double trade_fee = 0;       // broker fee and sales tax as a fraction
  bool auto_plan = false;     // the player chose no PI systems
};

}  // namespace brelvix::domain
