/*
 * Checks a fleet invitation from start to finish: ESI's membership answer is read, a boss is
 * chosen among the user's own pilots, the others are sorted into invited, already in and offline,
 * and the outcome is worded for the user. The plan either carries a boss or an error text that
 * says why there is none. The summary takes its names from the plan and from the lists of
 * successes and failures, so it can be tested without sending anything.
 */
#include "domain/pilot/fleet_invites.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brelvix::domain {
namespace {

using nlohmann::json;

// No test pilot has this id, so a fleet with this boss belongs to someone else.
constexpr int64_t STRANGER = 95000000;

// The arguments are ordered for short calls, while the braces below follow the order of the
// struct's fields, so a reordered struct must be matched there.
FleetPilot pilot(std::string name, int64_t id, bool online, std::optional<int64_t> fleet = std::nullopt,
                 std::optional<int64_t> boss = std::nullopt, bool main = false) {
  return {fleet, boss, std::move(name), id, online, main};
}

std::vector<std::string> names(const std::vector<FleetPilot>& pilots) {
  std::vector<std::string> out;
  for (const FleetPilot& p : pilots) out.push_back(p.name);
  return out;
}

TEST(PlanFleetInvites, WithoutABossOfTheirOwnThePilotsAreToldWhy) {
  // A pilot can lead the plan only when the boss id of their fleet is their own id. Bo's fleet has
  // an outside boss and is named in the error, while Ava's names Bo, who is in no fleet, so the
  // general text is given.
  const std::vector<FleetPilot> nobody = {pilot("Ava", 1, true), pilot("Bo", 2, false)};
  EXPECT_TRUE(plan_fleet_invites(nobody).error().starts_with("None of your pilots is in a fleet yet. Form one in game"));
  const std::vector<FleetPilot> strangers = {pilot("Ava", 1, true), pilot("Bo", 2, true, 7, STRANGER)};
  EXPECT_EQ(plan_fleet_invites(strangers).error(),
            "Bo is in a fleet someone else is boss of. Invite all needs one of your pilots as fleet boss.");
  // A fleet bossed by another own pilot who isn't its boss in ESI's eyes is no stranger's.
  const std::vector<FleetPilot> own = {pilot("Ava", 1, true, 7, 2), pilot("Bo", 2, true)};
  EXPECT_TRUE(plan_fleet_invites(own).error().starts_with("None of your pilots"));
}

TEST(PlanFleetInvites, TheMainsFleetThenTheFullerOneThenTheLaterBoss) {
  struct Case {
    const char* what;
    std::vector<FleetPilot> pilots;
    std::string boss;
  };
  // In the first case fleet 20 holds two pilots and Ava's only one, yet the main's fleet wins. In
  // the second, fleet 20 beats fleet 30 by two to one. In the third both hold one, so the boss
  // later in the list is taken.
  const Case cases[] = {
      {"the main's fleet wins", {pilot("Ava", 1, true, 10, 1, true), pilot("Bo", 2, true, 20, 2), pilot("Cy", 3, true, 20, 2)}, "Ava"},
      {"more of the pilots in it", {pilot("Bo", 2, true, 20, 2), pilot("Cy", 3, true, 30, 3), pilot("Di", 4, true, 20, 2)}, "Bo"},
      {"a tie goes to the later", {pilot("Bo", 2, true, 20, 2), pilot("Cy", 3, true, 30, 3)}, "Cy"},
  };
  for (const Case& c : cases) EXPECT_EQ(plan_fleet_invites(c.pilots)->boss.name, c.boss) << c.what;
}

TEST(PlanFleetInvites, EveryOtherPilotIsInvitedAlreadyInOrOffline) {
  // Ava, the boss, appears in none of the three lists.
  const std::vector<FleetPilot> pilots = {pilot("Ava", 1, true, 10, 1, true), pilot("Bo", 2, true, 10, 1),
                                          pilot("Cy", 3, true, 99, STRANGER), pilot("Di", 4, false),
                                          pilot("Ed", 5, true)};
  auto plan = plan_fleet_invites(pilots);
  ASSERT_TRUE(plan);
  EXPECT_EQ(names(plan->invitees), (std::vector<std::string>{"Cy", "Ed"})) << "in another fleet is still invited";
  EXPECT_EQ(names(plan->already_in), (std::vector<std::string>{"Bo"}));
  EXPECT_EQ(names(plan->offline_pilots), (std::vector<std::string>{"Di"}));
}

TEST(FleetInviteSummary, NamesTheInvitedTheFailuresAndTheRest) {
  FleetInvitePlan plan{.boss = pilot("Ava", 1, true, 10, 1)};
  plan.already_in = {pilot("Bo", 2, true)};
  plan.offline_pilots = {pilot("Di", 4, false), pilot("Ed", 5, false)};
  // With neither invitations nor failures the text says so outright.
  EXPECT_EQ(fleet_invite_summary(plan, {}, {}),
            "Nobody to invite to Ava's fleet. Already in: Bo. Offline: Di, Ed.");
  EXPECT_EQ(fleet_invite_summary(plan, {"Cy", "Fa"}, {{"Gi", fleet_invite_error_text(422)}}),
            "Invited Cy, Fa to Ava's fleet: accept in each client. Gi: couldn't be invited (in a fleet already, or a "
            "CSPA charge is set). Already in: Bo. Offline: Di, Ed.");
  // A failure alone suppresses the line about nobody to invite, and empty lists leave no heading
  // behind.
  plan.already_in.clear();
  plan.offline_pilots.clear();
  EXPECT_EQ(fleet_invite_summary(plan, {}, {{"Gi", fleet_invite_error_text(0)}}), "Gi: ESI didn't answer.");

  // A status without a text of its own is shown by number. Status 0 stands for no answer.
  const std::pair<int, const char*> texts[] = {
      {401, "not allowed (the boss must log in again)"},
      {403, "not allowed (the boss must log in again)"},
      {404, "fleet not found (was it closed, or is the boss no longer boss?)"},
      {500, "ESI error 500"},
  };
  for (const auto& [status, text] : texts) EXPECT_EQ(fleet_invite_error_text(status), text) << status;
  EXPECT_EQ(fleet_invite_body(42), json::parse(R"({"character_id":42,"role":"squad_member"})"));
}

TEST(FleetAnswers, OnlyIntegersAreFleets) {
  FleetMembership in = read_fleet_membership(json::parse(R"({"fleet_id":1234567890123,"fleet_boss_id":7,"role":"x"})"));
  EXPECT_EQ(in.fleet_id, 1234567890123);
  EXPECT_EQ(in.fleet_boss_id, 7);
  // The boss id here is one past the int64_t maximum and reads as absent, just like the fraction.
  FleetMembership odd = read_fleet_membership(json::parse(R"({"fleet_id":1.5,"fleet_boss_id":9223372036854775808})"));
  EXPECT_FALSE(odd.fleet_id);
  EXPECT_FALSE(odd.fleet_boss_id);
}

}  // namespace
}  // namespace brelvix::domain
