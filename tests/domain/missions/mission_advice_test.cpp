/*
 * Checks the advice given for a mission: which faction a loosely written name means, what to tank
 * and shoot against it, and in which order to kill its ships. A faction found by name is handed to
 * advise_ammo, which turns its damage profile into hardeners, missiles and drones. For ships,
 * ewar_priority gives a rank where lower means sooner, advise_ewar_line words the reason, and
 * NpcGroup::ewar_advice applies both to a whole group.
 */
#include "domain/missions/mission_advice.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

TEST(FindMissionFaction, MatchesTheNameOrTheStemOfItsFirstWord) {
  struct Case { const char* given; const char* want; };
  // Matching ignores case and tolerates a missing or added ending: "angels" still finds Angel
  // Cartel, and "Mordus" finds Mordu's Legion although the apostrophe is absent. A null want means
  // that no faction may be found.
  constexpr Case kCases[] = {
      {"angels", "Angel Cartel"},
      {"Blood Raider", "Blood Raiders"},
      {"Sansha", "Sansha's Nation"},
      {"serpentis corporation", "Serpentis"},
      {"Mordus Legion", "Mordu's Legion"},
      {"Gallente", "Gallente Federation"},
      {"GURISTAS PIRATES", "Guristas"},
      {"rogue drones", "Rogue Drones"},
      {"\xE2\x84\xAAhanid Kingdom", "Khanid Kingdom"},  // the Kelvin sign lower-cases to k
      {"CALDAR\xC4\xB0 Navy", "Caldari State"},  // a dotted capital I lower-cases to i and a dot
      {"", nullptr},
      {"mercenary", nullptr},  // the stem of Mercenaries is "mercenarie"
      {"Drifters", nullptr},
  };
  for (auto c : kCases) {
    auto found = find_mission_faction(c.given);
    // Both sides turn a missing faction into "none", because a string_view must not be built from
    // a null pointer.
    EXPECT_EQ(found ? found->name : std::string_view("none"), c.want ? c.want : "none") << c.given;
  }
}

TEST(AdviseAmmo, TanksTheirFirstTwoDamagesAndShootsTheirWeakest) {
  struct Case { const char* faction; std::vector<std::string> tank; const char* missiles; const char* drones; };
  // The four cases put each damage type first among the weaknesses once. That first type leads the
  // missile list and alone decides the drones: EM gives Amarr, Explosive Minmatar, Thermal
  // Gallente and Kinetic Caldari.
  const Case kCases[] = {
      {"Rogue Drones", {"Explosive hardener", "Kinetic hardener"}, "Mjolnir (EM), Inferno (Thermal)",
       "Amarr drones (Acolyte, Infiltrator, Praetor)"},
      {"Thukker Tribe", {"Explosive hardener", "Thermal hardener"}, "Nova (Explosive), Inferno (Thermal)",
       "Minmatar drones (Warrior, Valkyrie, Berserker)"},
      {"Serpentis", {"Thermal hardener", "Kinetic hardener"}, "Inferno (Thermal), Scourge (Kinetic)",
       "Gallente drones (Hobgoblin, Hammerhead, Ogre)"},
      {"Guristas", {"Kinetic hardener", "Thermal hardener"}, "Scourge (Kinetic), Inferno (Thermal)",
       "Caldari drones (Hornet, Vespa, Wasp)"},
  };
  for (const Case& c : kCases) {
    auto faction = find_mission_faction(c.faction);
    ASSERT_TRUE(faction) << c.faction;
    AmmoAdvice advice = advise_ammo(*faction);
    EXPECT_EQ(advice.faction, c.faction);
    EXPECT_EQ(advice.tank, c.tank) << c.faction;
    EXPECT_EQ(advice.missiles, c.missiles) << c.faction;
    EXPECT_EQ(advice.drones, c.drones) << c.faction;
  }
  // Missiles and drones are both chosen from the weaknesses, so every faction in the table has to
  // list at least one.
  for (const MissionFaction& faction : MISSION_FACTIONS) EXPECT_FALSE(faction.weak_to.empty()) << faction.name;
}

// Builds a row with a fixed count and ship class. The trigger comes last in the parameters but
// before the note and the point flag in NpcRow, so the two orders must not be mixed up.
NpcRow row(std::string name, std::string ewar = "", bool point = false, std::string trigger = "") {
  return NpcRow{std::move(name), "1", "Frigate", std::move(ewar), std::move(trigger), "", point};
}

TEST(EwarAdvice, RanksTacklersFirstAndTriggersLast) {
  struct Case { NpcRow row; int priority; const char* line; };
  // The first case has a trigger, a scrambler and the point flag at once and still ranks 4, so a
  // trigger outweighs tackling. A sentry is known by its whole name in any case, which is why
  // "Sentry Gun" is an ordinary ship with rank 2 and an empty line.
  const Case kCases[] = {
      {row("Commander", "Warp Scrambler", true, "Spawns reinforcements"), 4, "last: Spawns reinforcements"},
      {row("Sentry"), 3, "stationary: kill it or stay out of range"},
      {row("SENTRY", "Tracking Disruptor"), 3, "stationary, Tracking Disruptor: kill it or stay out of range"},
      {row("Arrogator", "", true), 0, "first: warp scrambles"},
      {row("Arrogator", "Web", true), 0, "first: warp scrambles, Web"},
      {row("Infiltrator", "Warp Disruptor"), 0, "first: Warp Disruptor"},
      {row("Wrangler", "Stasis WEBIFIER"), 0, "first: Stasis WEBIFIER"},
      {row("Painter", "Target Painter"), 1, "early: Target Painter"},
      {row("Sentry Gun"), 2, ""},
      {row("Plain"), 2, ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ewar_priority(c.row), c.priority) << c.row.name << " " << c.row.ewar;
    EXPECT_EQ(advise_ewar_line(c.row), c.line) << c.row.name << " " << c.row.ewar;
  }
  EXPECT_TRUE(classify_ewar_word("Warp scrambler"));
  EXPECT_TRUE(classify_ewar_word("POINT"));
  EXPECT_FALSE(classify_ewar_word("D\xC4\xB0SRUPTOR"));  // lower-cases to "di" and a dot, not "disrupt"
  EXPECT_FALSE(classify_ewar_word("ECM"));
}

TEST(EwarAdvice, OrdersAGroupStablyByPriority) {
  NpcGroup group{"Pocket 1", {row("Trigger", "", false, "Kill last"), row("Plain A"), row("Web ship", "Web"),
                              row("Plain B"), row("Painter", "Target Painter"), row("Point ship", "", true)}};
  std::vector<std::string> order;
  // Rows of equal rank must keep their order in the group: "Web ship" and "Point ship" both rank
  // 0, and "Plain A" stays ahead of "Plain B".
  for (const auto& [r, line] : group.ewar_advice()) order.push_back(r.name + " / " + line);
  EXPECT_EQ(order, (std::vector<std::string>{"Web ship / first: Web", "Point ship / first: warp scrambles",
                                             "Painter / early: Target Painter", "Plain A / ", "Plain B / ",
                                             "Trigger / last: Kill last"}));
}

}  // namespace
}  // namespace brelvix::domain
