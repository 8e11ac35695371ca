// Reading the ESI answers about a pilot's colonies that the daily colony record and the PI scan
// work from: the planets list, one planet's pins (factories, running extractors and their
// programs) and the skills list. Lenient: a member of the wrong type reads as missing, and
// nothing here throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/pi/colony_output.hpp"
#include "domain/pi/pi_scan_result.hpp"

namespace brelvix::domain {

struct ColonyEntry {
  int64_t solar_system_id = 0;
  int64_t planet_id = 0;
  friend bool operator==(const ColonyEntry&, const ColonyEntry&) = default;
};

// One entry per element of the list, in ESI's order; none for a body that is not an array.
std::vector<ColonyEntry> read_colony_list(const nlohmann::json& body);

struct ColonyLayout {
  std::vector<int64_t> factory_schematics;  // one per factory pin, in pin order
  ExtractionRates extraction;               // of the extractors still running
};

// The factories and the running extractors of one planet. `now_utc` is the current time in
// ESI's form ("2026-08-18T11:30:00Z"): an extractor runs while its expiry text sorts after it,
// and counts at its program's average units an hour by the extraction curve
// (`measured_hourly_units`), or not at all when its program can't be replayed.
ColonyLayout read_colony_layout(const nlohmann::json& body, std::string_view now_utc);

// The planets list as the PI scan keeps it: one colony per element, in ESI's order, with an
// empty plan name.
std::vector<PiColony> read_pi_colonies(const nlohmann::json& body);

// One extractor program of a planet's pins, as ESI describes it.
struct ExtractorProgram {
  double qty_per_cycle = 0;  // 0 when missing
  double cycle_time = 0;     // seconds; 0 when missing
  uint64_t heads = 0;
  std::optional<double> install_time;  // Unix seconds; none when the text can't be read
  std::optional<double> expiry_time;
  int64_t product_type_id = 0;
};

// Every pin with extractor details, in pin order.
std::vector<ExtractorProgram> read_extractor_programs(const nlohmann::json& body);

// Skill id to the level the game applies as ESI gives it (not held to 0..5).
std::unordered_map<int64_t, int64_t> read_skill_levels(const nlohmann::json& body);

// The level the game applies of the skill (0 to 5) from the skills answer; 0 for a skill id of
// 0, a body without a skills list, or a skill not in it.
uint32_t applied_skill_level(const nlohmann::json& body, int64_t skill_id);

}  // namespace brelvix::domain
