/*
 * Compares the skills the mission hulls require with a pilot's levels, giving either table rows or
 * a bare count. Both start from the same resolved hulls and count one under the same conditions,
 * so with equal hulls and levels the two counts agree.
 */
#include "app/pilot/mission_hulls.hpp"

#include <fmt/format.h>

#include "base/format.hpp"
#include "core/esi/client_builders.hpp"

namespace brelvix::app {
namespace {

constexpr size_t MISSING_SKILLS_SHOWN = 4;

std::vector<ResolvedHull> resolved_mission_hulls() {
  auto client = core::esi_client_public();
  // Without a client, hulls not kept from an earlier call come back as NotPublished.
  return resolve_hulls(MISSION_HULLS, client ? &*client : nullptr);
}

std::string missing_text(const std::vector<MissingSkill>& missing) {
  std::string text;
  // Stops after four skills: a hull lacking six shows the first four, each with its required
  // level.
  for (size_t i = 0; i < missing.size() && i < MISSING_SKILLS_SHOWN; ++i) {
    if (i > 0) text += ", ";
    text += fmt::format("{} {}", missing[i].name, missing[i].level);
  }
  return text;
}

std::string hull_row(std::string_view hull, std::string_view cell_class, std::string_view text) {
  return fmt::format(R"(<tr><td>{}</td><td class="{}">{}</td></tr>)", base::escape_html(hull), cell_class,
                     base::escape_html(text));
}

}  // namespace

bool can_fly_mission_hull(const ResolvedHull& hull, const SkillLevelMap& skill_levels) {
  // An empty skill list has nothing missing either, so without the emptiness test such a hull
  // would count as flyable.
  return hull.status == HullStatus::Known && !hull.skills.empty() && missing_skills(hull, skill_levels).empty();
}

SkillRequirementRows render_skill_requirements(const PilotSnapshot& snapshot) {
  SkillRequirementRows result;
  for (const ResolvedHull& hull : resolved_mission_hulls()) {
    if (hull.status == HullStatus::NotInUniverse) {
      result.rows += hull_row(hull.name, "muted", "Not in the local star map");
    } else if (!hull.read_error.empty()) {
      // A hull with a read error is NotPublished as well, so this branch must precede the general
      // one or the outage sentence would never show.
      result.rows += hull_row(hull.name, "bad", hull.read_error);
    } else if (hull.status == HullStatus::NotPublished || hull.skills.empty()) {
      result.rows += hull_row(hull.name, "", "Skill requirements not published");
    } else if (auto missing = missing_skills(hull, snapshot.skill_levels); missing.empty()) {
      result.rows += hull_row(hull.name, "good", "Can fly");
      ++result.can_fly;
    } else {
      result.rows += hull_row(hull.name, "", missing_text(missing));
    }
  }
  return result;
}

HullCount mission_hull_count(const PilotSnapshot& snapshot) {
  HullCount count;
  for (const ResolvedHull& hull : resolved_mission_hulls()) {
    if (can_fly_mission_hull(hull, snapshot.skill_levels)) ++count.can_fly;
  }
  return count;
}

}  // namespace brelvix::app
