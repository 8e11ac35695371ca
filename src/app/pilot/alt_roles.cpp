/*
 * Judges which of five supporting jobs a pilot could do. group_alt_hulls pairs resolved hulls with
 * the candidate table by position and works out the skills they lack; suggest_alt_hulls picks
 * candidates by group or by name and reports the flyable ones or the nearest one;
 * describe_alt_roles condenses the finished roles into one sentence. Position links the data, so
 * hulls have to be resolved in the order alt_hull_names gives and passed on unsorted.
 */
#include "app/pilot/alt_roles.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/pilot/mission_hulls.hpp"
#include "base/text.hpp"

namespace brelvix::app {
namespace {

// With six flyable hulls the sentence names four and ends in "+2".
constexpr size_t FLYABLE_NAMED = 4;
constexpr size_t MISSING_NAMED = 3;

// These 13 rows leave 18 of the table's 31 for MISSION_HULLS. When either list changes length, the
// 31 has to change too, here and in the header: a longer list would write past the array, a
// shorter one would leave rows with empty names.
constexpr std::array<AltHullRow, 13> SUPPORT_HULLS = {{
    {"Combat", "Noctis"},
    {"Deep Space Transport", "Impel"}, {"Deep Space Transport", "Bustard"},
    {"Deep Space Transport", "Occator"}, {"Deep Space Transport", "Mastodon"},
    {"Blockade Runner", "Prorator"}, {"Blockade Runner", "Crane"},
    {"Blockade Runner", "Viator"}, {"Blockade Runner", "Prowler"},
    {"Covert Ops", "Anathema"}, {"Covert Ops", "Buzzard"}, {"Covert Ops", "Helios"}, {"Covert Ops", "Cheetah"},
}};

constexpr std::array<AltHullRow, 31> alt_hull_table() {
  std::array<AltHullRow, 31> table{};
  size_t i = 0;
  for (const AltHullRow& row : SUPPORT_HULLS) table[i++] = row;
  // Mission hulls share the "Combat" label with the Noctis, so a group label can't tell the two
  // jobs apart; salvager and mission therefore select by hull name.
  for (std::string_view hull : MISSION_HULLS) table[i++] = {"Combat", hull};
  return table;
}

// The labels below have to match the table's spelling exactly, since candidates_of skips a label
// it can't find without a word.
constexpr std::string_view SALVAGER_HULLS[] = {"Noctis"};
constexpr std::string_view HAULER_GROUPS[] = {"Deep Space Transport", "Blockade Runner"};
constexpr std::string_view SCOUT_GROUPS[] = {"Covert Ops"};

// Lacking two levels of one skill and three of another gives 5; a flyable hull gives 0.
double training_sum(const HullReadiness& hull) {
  double sum = 0;
  for (const MissingSkill& skill : hull.missing) sum += skill.levels_to_train;
  return sum;
}

// The pointers lead into `hulls`, which has to outlive the result. The two filters add up, so a
// hull matched by both would be listed twice; alt_roles_table passes one of them per job.
std::vector<const HullReadiness*> candidates_of(const AltHullGroups& hulls,
                                                std::optional<std::span<const std::string_view>> group_labels,
                                                std::optional<std::span<const std::string_view>> hull_names) {
  std::vector<const HullReadiness*> out;
  if (group_labels) {
    for (std::string_view label : *group_labels) {
      auto group = std::ranges::find(hulls, label, &AltHullGroups::value_type::first);
      if (group == hulls.end()) continue;
      for (const HullReadiness& hull : group->second) out.push_back(&hull);
    }
  }
  if (hull_names) {
    for (const auto& [label, group] : hulls) {
      for (const HullReadiness& hull : group) {
        if (std::ranges::find(*hull_names, hull.hull) != hull_names->end()) out.push_back(&hull);
      }
    }
  }
  return out;
}

std::string flyable_detail(std::vector<std::string_view> names) {
  std::ranges::sort(names);
  size_t named = std::min(names.size(), FLYABLE_NAMED);
  std::string list = fmt::format("{}", fmt::join(names.begin(), names.begin() + static_cast<ptrdiff_t>(named), ", "));
  if (names.size() > named) list += fmt::format(" +{}", names.size() - named);
  return fmt::format("Can fly {}.", list);
}

// Lists at most three missing skills and drops the rest without a mark, so nearness can count more
// levels than the sentence shows.
std::string needs_detail(const HullReadiness& hull) {
  std::vector<std::string> skills;
  for (size_t i = 0; i < hull.missing.size() && i < MISSING_NAMED; ++i) {
    skills.push_back(fmt::format("{} {}", hull.missing[i].name, hull.missing[i].level));
  }
  return fmt::format("{} needs {}.", hull.hull, fmt::join(skills, ", "));
}

// Nearness stays 0 even when the pilot isn't ready, so describe_alt_roles can't offer trading as
// the closest role.
AltRole trader_role(const std::expected<domain::SkillLevels, std::string>& trade_levels) {
  AltRole role{"trader", "Second trader", "", false, 0};
  if (!trade_levels) {
    role.role_detail = trade_levels.error();
    return role;
  }
  domain::TraderFees fees = domain::trader_fees_from_skills(*trade_levels, {}, domain::TRADE_HUBS[0]);
  role.role_detail = fmt::format("{} order slots, broker {:.2f}% (before standings), sales tax {:.2f}%.",
                                 fees.order_slots, fees.broker_pct, fees.sales_tax_pct);
  role.ready = fees.order_slots >= ORDER_SLOTS_OF_A_TRADER;
  return role;
}

}  // namespace

// A const at namespace scope would be local to this file; the extern declaration in the header
// gives it external linkage.
const std::array<AltHullRow, 31> ALT_HULL_TABLE = alt_hull_table();

std::vector<std::string_view> alt_hull_names() {
  std::vector<std::string_view> names;
  for (const AltHullRow& row : ALT_HULL_TABLE) names.push_back(row.hull);
  return names;
}

AltHullGroups group_alt_hulls(std::span<const ResolvedHull> table_hulls, const SkillLevelMap& skill_levels) {
  AltHullGroups grouped;
  // Hull i takes its label from table row i. An unknown hull has to keep its place in the span, or
  // the hulls after it would get the wrong labels.
  for (size_t i = 0; i < table_hulls.size() && i < ALT_HULL_TABLE.size(); ++i) {
    const ResolvedHull& hull = table_hulls[i];
    if (hull.status != HullStatus::Known) continue;
    std::string_view label = ALT_HULL_TABLE[i].group;
    auto group = std::ranges::find(grouped, label, &AltHullGroups::value_type::first);
    // Takes the iterator insert returns, because growing the vector invalidates the old one.
    if (group == grouped.end()) group = grouped.insert(grouped.end(), {std::string(label), {}});
    group->second.push_back({hull.name, std::string(label), hull.type_id, missing_skills(hull, skill_levels)});
  }
  return grouped;
}

AltRole suggest_alt_hulls(std::string_view id, std::string_view title, const AltHullGroups& hulls,
                          std::optional<std::span<const std::string_view>> group_labels,
                          std::optional<std::span<const std::string_view>> hull_names) {
  AltRole role{std::string(id), std::string(title), "No suitable hull found.", false, 0};
  auto candidates = candidates_of(hulls, group_labels, hull_names);
  if (candidates.empty()) return role;
  std::vector<std::string_view> flyable;
  for (const HullReadiness* hull : candidates) {
    if (hull->missing.empty()) flyable.push_back(hull->hull);
  }
  if (!flyable.empty()) {
    role.role_detail = flyable_detail(std::move(flyable));
    role.ready = true;
    return role;
  }
  // The list isn't empty here, so the result can be dereferenced. Of two hulls with the same sum
  // the earlier candidate wins.
  const HullReadiness* nearest = *std::ranges::min_element(
      candidates, {}, [](const HullReadiness* hull) { return training_sum(*hull); });
  role.role_detail = needs_detail(*nearest);
  role.nearness = training_sum(*nearest);
  return role;
}

std::vector<AltRole> alt_roles_table(const AltHullGroups& hulls,
                                     const std::expected<domain::SkillLevels, std::string>& trade_levels) {
  return {
      suggest_alt_hulls("salvager", "Salvager", hulls, std::nullopt, SALVAGER_HULLS),
      suggest_alt_hulls("hauler", "Safe hauler", hulls, HAULER_GROUPS, std::nullopt),
      suggest_alt_hulls("mission", "Second mission runner", hulls, std::nullopt, MISSION_HULLS),
      suggest_alt_hulls("scout", "Scout", hulls, SCOUT_GROUPS, std::nullopt),
      trader_role(trade_levels),
  };
}

std::string describe_alt_roles(std::span<const AltRole> roles, bool is_main) {
  if (is_main) return "Your main.";
  std::vector<std::string> ready;
  for (const AltRole& role : roles) {
    if (role.ready) ready.push_back(base::ascii_lower(role.title));
  }
  if (!ready.empty()) return fmt::format("Useful now as a {}.", fmt::join(ready, ", "));
  const AltRole* closest = nullptr;
  for (const AltRole& role : roles) {
    // Zero means no nearest hull was named, so it must not win as the smallest. With hauler at 5
    // and scout at 3 the scout is chosen; on a tie the earlier role stays.
    if (role.nearness > 0 && (!closest || role.nearness < closest->nearness)) closest = &role;
  }
  if (closest) return fmt::format("Not useful yet; closest role: {}.", base::ascii_lower(closest->title));
  return "No supporting role yet.";
}

}  // namespace brelvix::app
