#include <gtest/gtest.h>

#include "domain/access/pilot_roles.hpp"
#include "domain/access/scope_groups.hpp"

namespace brelvix::domain {
namespace {

std::vector<std::string> every_group_scope() {
  std::vector<std::string> scopes;
  for (const ScopeGroup& group : SCOPE_GROUPS) scopes.insert(scopes.end(), group.scopes.begin(), group.scopes.end());
  return scopes;
}

std::vector<std::string_view> ids(const std::vector<const ScopeGroup*>& groups) {
  std::vector<std::string_view> out;
  for (const ScopeGroup* group : groups) out.push_back(group->id);
  return out;
}

std::vector<std::string> without(std::vector<std::string> scopes, std::string_view dropped) {
  std::erase(scopes, std::string(dropped));
  return scopes;
}

TEST(ScopeGroups, TheTableKeepsItsOrderAndScopeCounts) {
  std::vector<std::pair<std::string_view, size_t>> got;
  for (const ScopeGroup& group : SCOPE_GROUPS) got.emplace_back(group.id, group.scopes.size());
  std::vector<std::pair<std::string_view, size_t>> want = {{"wallet", 1}, {"assets", 5}, {"skills", 4},
                                                           {"location", 3}, {"mining", 1}, {"window", 1},
                                                           {"route", 1}, {"fleet", 2}, {"contacts", 2}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(SCOPE_GROUPS[1].label, "Assets and orders");
  EXPECT_EQ(SCOPE_GROUPS[8].purpose, "Gank Watch sets one gank to -5 (orange) and repeat gankers to -10 (red).");
}

struct MissingCase {
  const char* name;
  std::vector<std::string> granted;
  bool needs_relogin;
  std::vector<std::string_view> want;
};

TEST(ScopeGroups, NamesTheGroupsAPilotLacks) {
  const std::vector<std::string_view> all = {"wallet", "assets", "skills", "location", "mining",
                                             "window", "route",  "fleet",  "contacts"};
  std::vector<std::string> with_outside = every_group_scope();
  with_outside.push_back("esi-planets.manage_planets.v1");
  std::vector<std::string> spaced = without(every_group_scope(), "esi-ui.open_window.v1");
  spaced.push_back(" esi-ui.open_window.v1");
  std::vector<std::string> upper = without(every_group_scope(), "esi-ui.write_waypoint.v1");
  upper.push_back("ESI-UI.WRITE_WAYPOINT.V1");
  const MissingCase cases[] = {
      {"complete", every_group_scope(), false, {}},
      {"complete but must log in again", every_group_scope(), true, all},
      {"nothing granted", {}, false, all},
      {"only write_fleet missing", without(every_group_scope(), "esi-fleets.write_fleet.v1"), false, {"fleet"}},
      {"one assets scope missing", without(every_group_scope(), "esi-fittings.read_fittings.v1"), false, {"assets"}},
      {"surrounding spaces don't count", spaced, false, {"window"}},
      {"letter case counts", upper, false, {"route"}},
      {"scopes outside the table change nothing", with_outside, false, {}},
  };
  for (const MissingCase& c : cases) EXPECT_EQ(ids(scope_groups(c.granted, c.needs_relogin)), c.want) << c.name;
}

TEST(PilotRoles, LabelsOnlyExactValues) {
  EXPECT_EQ(pilot_role_label(""), "None");
  EXPECT_EQ(pilot_role_label("missions"), "Missions");
  EXPECT_EQ(pilot_role_label("trader"), "Trader");
  EXPECT_EQ(pilot_role_label("Trader"), std::nullopt);
  EXPECT_EQ(pilot_role_label(" trader"), std::nullopt);
}

}  // namespace
}  // namespace brelvix::domain
