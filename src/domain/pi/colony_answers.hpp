// Reading the ESI answers about a pilot's colonies that the daily colony record works from:
// the planets list, one planet's pins (factories and running extractors) and the skills list.
// Lenient: a member of the wrong type reads as missing, and nothing here throws.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/pi/colony_output.hpp"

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
// ESI's form ("2026-08-18T11:30:00Z"): an extractor runs while its expiry text sorts after it.
ColonyLayout read_colony_layout(const nlohmann::json& body, std::string_view now_utc);

// The trained level of the skill (0 to 5) from the skills answer; 0 for a skill id of 0, a
// body without a skills list, or a skill not in it.
uint32_t trained_skill_level(const nlohmann::json& body, int64_t skill_id);

}  // namespace brelvix::domain
