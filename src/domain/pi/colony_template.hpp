// The in-game colony template of one planned colony: its name, and the one-line JSON document
// the game client reads from its template folder. The game parses these files, so the keys,
// their order, the separators and the number forms are the format. A template carries every
// factory and launchpad route; the player routes the extractors by hand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "domain/pi/chain_model.hpp"
#include "domain/pi/pi_recipes.hpp"

namespace brelvix::domain {

// The structures of one planet type.
struct PiStructureTypes {
  int64_t launchpad = 0;
  int64_t extractor_control_unit = 0;
  int64_t basic_industry_facility = 0;
  int64_t advanced_industry_facility = 0;
  std::optional<int64_t> high_tech_production_plant;  // not every planet type has one
};

// The template's text for the plan. `comment` goes into `Cmt` as it is; factories whose
// schematic is unknown get no pin.
std::string build_pi_template_json(std::string_view comment, int64_t planet_type_id,
                                   uint32_t command_center_level, const PiStructureTypes& structures,
                                   const ChainPlan& plan, const SchematicsById& schematics,
                                   const SchematicTierMap& tiers);

// Pin `index` of the `pin_count` pins that stand on one ring of `radius` around the launchpad.
std::string layout_template_pins(size_t pin_count, double radius, uint32_t heads, size_t index,
                                 int64_t product, int64_t structure_type);

// Five decimals without the trailing zeros, but never ending in the point: 3 is "3.0".
std::string format_template_number(double x);

// "{system} {planet type} - {label} (CC{level})", the system being the planet's display name
// up to its last space. The key of the template in the scan and the name the planner shows.
std::string pi_template_name(std::string_view planet_display_name, std::string_view planet_type,
                             std::string_view label, uint32_t command_center_level);

// The extractors' head counts joined with "+" ("10+9").
std::string pi_template_heads(const ChainPlan& plan);

// The name without its " (CC{level})" ending, then " (CC{level}, {heads} heads)".
std::string pi_template_comment(std::string_view name, uint32_t command_center_level,
                                std::string_view heads);

}  // namespace brelvix::domain
