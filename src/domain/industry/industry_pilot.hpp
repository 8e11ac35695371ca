// One pilot's industry data as the industry scan read it from ESI (skills, standings,
// blueprints, running jobs), what one pass over all pilots gathers besides, and the level of a
// skill looked up by its exact English name.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "domain/pilot_read_gap.hpp"

namespace brelvix::domain {

// The industry scan's reads of a pilot, as the notes of those it couldn't make name them.
inline constexpr std::string_view SKILLS_READ = "skills";
inline constexpr std::string_view STANDINGS_READ = "standings";
inline constexpr std::string_view BLUEPRINTS_READ = "blueprints";
inline constexpr std::string_view ASSETS_READ = "assets";
inline constexpr std::string_view INDUSTRY_JOBS_READ = "industry jobs";
inline constexpr std::string_view MARKET_ORDERS_READ = "market orders";
inline constexpr std::string_view CONTRACTS_READ = "contracts";

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Skill name → skill type id, built from the universe database's skill types.
using SkillIds = std::unordered_map<std::string, int64_t, StringHash, std::equal_to<>>;

struct PilotBlueprint {
  int64_t type_id = 0;
  std::string owner;
  int64_t item_id = 0;
  int64_t runs = 0;  // -1 marks an original
  int32_t material_efficiency = 0;
  int32_t time_efficiency = 0;
  friend bool operator==(const PilotBlueprint&, const PilotBlueprint&) = default;
};

struct PilotJob {
  int64_t facility_id = 0;
  int64_t activity_id = 0;  // 1 is manufacturing
  std::string end_date;  // as ESI sends it, so it sorts by time
};

struct CourierContract {
  std::string issued;  // the date part of ESI's date_issued
  std::string status;  // as ESI sends it: an expired one may still read "outstanding"
  std::optional<uint32_t> jumps;  // high-security jumps from start to end, filled by the scan
  int64_t start_location_id = 0;
  int64_t end_location_id = 0;
  double volume = 0;
  double collateral = 0;
  double reward = 0;
  std::string date_expired;  // as ESI sends it
  friend bool operator==(const CourierContract&, const CourierContract&) = default;
};

struct IndustryPilot {
  std::string name;
  std::vector<PilotBlueprint> blueprints;  // ESI order
  std::vector<PilotReadGap> unread;  // in the order of the reads
  std::unordered_map<int64_t, int32_t> skills;  // skill type id → the level the game applies
  std::unordered_map<int64_t, double> standings;  // from_id → standing
  std::unordered_map<int64_t, int64_t> building;  // product type id → runs in active or paused jobs
  int64_t character_id = 0;
  uint32_t active_manufacturing_jobs = 0;
  uint32_t active_other_jobs = 0;  // science slots in use: research, copying, invention, reverse engineering

  // The stored level, unclamped; 0 when the name is unknown or the skill untrained.
  int32_t skill_level(const SkillIds& skill_ids, std::string_view skill_name) const;
  // True when the scan couldn't make that read of this pilot.
  bool left_out(std::string_view read) const;
};

using LocationStock = std::unordered_map<int64_t, int64_t>;  // type id → units

struct PilotIndustryData {
  std::vector<IndustryPilot> pilots;
  std::vector<PilotJob> jobs;
  std::vector<CourierContract> courier_contracts;
  std::unordered_map<int64_t, LocationStock> hangars;  // top-level location → stock
  std::unordered_map<int64_t, int64_t> hub_sell_orders;  // type id → units on sale at the market hub
  std::string trader;
};

}  // namespace brelvix::domain
