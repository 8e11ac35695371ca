// Which supporting job a pilot could do for the main today (salvage, haul safely, run missions,
// scout, trade), judged on the hulls it can fly and its trade skills: for each job the hulls it
// flies already, or the nearest one and the skills it lacks, and one sentence that sums the
// pilot up. Nearness is the levels still to train, summed over a hull's missing skills.
#pragma once

#include <array>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/pilot/hull_requirements.hpp"
#include "domain/market/trader_fees.hpp"

namespace brelvix::app {

struct AltHullRow {
  std::string_view group;
  std::string_view hull;
};

// The candidates in table order; the mission hulls close it, in their own order.
extern const std::array<AltHullRow, 31> ALT_HULL_TABLE;

// One candidate for one pilot.
struct HullReadiness {
  std::string hull;
  std::string group;
  int64_t type_id = 0;
  std::vector<MissingSkill> missing;  // in slot order; none: flyable
};

// The pilot's candidates by group label, labels in first-seen table order.
using AltHullGroups = std::vector<std::pair<std::string, std::vector<HullReadiness>>>;

struct AltRole {
  std::string id;
  std::string title;
  std::string role_detail;
  bool ready = false;
  double nearness = 0;  // above 0 only for a job not ready whose nearest hull was named
  friend bool operator==(const AltRole&, const AltRole&) = default;
};

inline constexpr double ORDER_SLOTS_OF_A_TRADER = 100;

// The hull names of the table, in its order.
std::vector<std::string_view> alt_hull_names();

// The pilot's readiness for each candidate: `table_hulls` holds the table's hulls resolved, in
// table order; one that isn't known is left out.
AltHullGroups group_alt_hulls(std::span<const ResolvedHull> table_hulls, const SkillLevelMap& skill_levels);

// One job judged on hulls: by group labels, or by hull names.
AltRole suggest_alt_hulls(std::string_view id, std::string_view title, const AltHullGroups& hulls,
                          std::optional<std::span<const std::string_view>> group_labels,
                          std::optional<std::span<const std::string_view>> hull_names);

// The five jobs in their order; the trader's needs the trade skill levels, or says why there are none.
std::vector<AltRole> alt_roles_table(const AltHullGroups& hulls,
                                     const std::expected<domain::SkillLevels, std::string>& trade_levels);

std::string describe_alt_roles(std::span<const AltRole> roles, bool is_main);

}  // namespace brelvix::app
