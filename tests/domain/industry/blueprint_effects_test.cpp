/*
 * Pins how pilot skills, owned blueprints and station terms turn into research time, blueprint
 * choice, reprocessing yield and tax. Skill levels sit in a pilot under numeric ids, and the
 * functions find those ids by skill name through kSkillIds, so a skill counts when both the name
 * and the trained level are present. The tests build a pilot, change its skills or standings step
 * by step, and compare with factors worked out by hand. In the tax test each step starts from the
 * pilot the previous step left behind, so its order matters.
 */
#include "domain/industry/blueprint_effects.hpp"

#include <gtest/gtest.h>

#include "domain/industry/job_time.hpp"

namespace brelvix::domain {
namespace {

// The ids are local to these tests. The enum is unscoped so that its values convert to the int64_t
// keys of the skill maps without a cast.
enum Skill : int64_t {
  ALO = 1, METALLURGY, RESEARCH, REPROCESSING, REPROCESSING_EFFICIENCY, SIMPLE_ORE, CONNECTIONS, DIPLOMACY,
  ADVANCED_INDUSTRY, SCRAPMETAL, ICE, RARE_MOON_ORE, ABYSSAL_ORE, COMPLEX_ORE,
};

const SkillIds kSkillIds{{"Advanced Laboratory Operation", ALO},
                         {"Metallurgy", METALLURGY},
                         {"Research", RESEARCH},
                         {"Reprocessing", REPROCESSING},
                         {"Reprocessing Efficiency", REPROCESSING_EFFICIENCY},
                         {"Simple Ore Processing", SIMPLE_ORE},
                         {"Connections", CONNECTIONS},
                         {"Diplomacy", DIPLOMACY},
                         {"Advanced Industry", ADVANCED_INDUSTRY},
                         {"Scrapmetal Processing", SCRAPMETAL},
                         {"Ice Processing", ICE},
                         {"Rare Moon Ore Processing", RARE_MOON_ORE},
                         {"Abyssal Ore Processing", ABYSSAL_ORE},
                         {"Complex Ore Processing", COMPLEX_ORE}};

TEST(ResearchTimeReduction, EachSkillShortensByItsOwnFactor) {
  struct Case {
    const char* what;
    std::unordered_map<int64_t, int32_t> skills;
    ResearchKind kind;
    double want;
  };
  const Case cases[] = {
      {"Research 5", {{RESEARCH, 5}}, ResearchKind::time, 0.25},
      {"Research 5, Advanced Industry 5", {{RESEARCH, 5}, {ADVANCED_INDUSTRY, 5}}, ResearchKind::time, 0.3625},
      {"Metallurgy 3", {{METALLURGY, 3}}, ResearchKind::material, 0.15},
      {"Metallurgy is no time skill", {{METALLURGY, 5}}, ResearchKind::time, 0},
      {"Research is no material skill", {{RESEARCH, 5}}, ResearchKind::material, 0},
      {"Advanced Industry alone", {{ADVANCED_INDUSTRY, 4}}, ResearchKind::material, 0.12},
      {"Advanced Laboratory Operation only adds slots", {{ALO, 5}}, ResearchKind::time, 0},
  };
  for (const Case& c : cases) {
    IndustryPilot pilot;
    pilot.skills = c.skills;
    EXPECT_NEAR(research_time_reduction(kSkillIds, c.kind, pilot), c.want, 1e-12) << c.what;
  }
  // With no name-to-id map the trained level can't be found, so the reduction is exactly 0 and not
  // an error.
  IndustryPilot trained;
  trained.skills = {{METALLURGY, 5}};
  EXPECT_EQ(research_time_reduction({}, ResearchKind::material, trained), 0);
}

TEST(ResearchTimeReduction, TakesAQuarterOffThroughTheLastTimeStep) {
  // A rank-1 blueprint's time efficiency from 18 to 20: 256,000 s untrained, about 71.1 hours.
  IndustryPilot pilot;
  pilot.skills = {{RESEARCH, 5}, {ADVANCED_INDUSTRY, 5}};
  // The reduction is the share taken off, not the share left: 256,000 s x (1 - 0.3625) = 163,200
  // s, which is 45.333 hours.
  double seconds = research_time(105, 18, 20, 2, research_time_reduction(kSkillIds, ResearchKind::time, pilot));
  EXPECT_NEAR(seconds / 3600, 45.333, 0.001);
}

// In each row the numbers are item id, runs, material efficiency and time efficiency, and runs of
// -1 mark an original. Item 2 therefore leads type 100 with 8/16 although the copies have 10/20.
// Among the copies of type 200 material efficiency decides before time efficiency: 10/18, 10/14,
// then 9/20.
TEST(BestOwnedBlueprint, OriginalsThenEfficiency) {
  BlueprintsByType owned{
      {100, {{"A", 1, 5, 10, 20}, {"B", 2, -1, 8, 16}, {"C", 3, 7, 10, 20}}},
      {200, {{"A", 4, 3, 10, 14}, {"B", 5, 3, 10, 18}, {"C", 6, 3, 9, 20}}},
      {300, {}},
  };
  BestBlueprint with_original = best_owned_blueprint(owned, 100);
  EXPECT_EQ(with_original.material_efficiency, 8);
  EXPECT_EQ(with_original.time_efficiency, 16);
  // A fatal check, since the lines below index into the list.
  ASSERT_EQ(with_original.copies.size(), 3u);
  EXPECT_EQ(with_original.copies[0].item_id, 2);
  EXPECT_EQ(with_original.copies[1].item_id, 1);  // equal copies keep their order
  EXPECT_EQ(with_original.copies[2].item_id, 3);

  BestBlueprint copies = best_owned_blueprint(owned, 200);
  EXPECT_EQ(copies.copies[0].item_id, 5);
  EXPECT_EQ(copies.copies[1].item_id, 4);
  EXPECT_EQ(copies.copies[2].item_id, 6);

  // Type 300 has an empty list and type 400 has no entry. Both report 10/20 with no copies, so a
  // caller must look at copies to tell an owned blueprint from this assumed one.
  for (int64_t unowned : {300, 400}) {
    BestBlueprint none = best_owned_blueprint(owned, unowned);
    EXPECT_EQ(none.material_efficiency, 10);
    EXPECT_EQ(none.time_efficiency, 20);
    EXPECT_TRUE(none.copies.empty());
  }
}

// With all skills at 5 an ore yields 0.5 x 1.15 x 1.10 x 1.10 = 0.69575: the base, Reprocessing,
// Reprocessing Efficiency and the ore's own skill. Without an own skill the last factor drops out,
// leaving 0.6325. Other items take the scrapmetal factor alone, 0.5 x 1.10 = 0.55.
TEST(ReprocessYieldAndTax, OreAndIceTakeTheirOwnSkillsEverythingElseScrapmetal) {
  ReprocessingPlace station{0.5, kSkillIds, 1000035, false, 0.05};
  IndustryPilot pilot;
  for (Skill skill : {REPROCESSING, REPROCESSING_EFFICIENCY, SIMPLE_ORE, SCRAPMETAL, ICE, RARE_MOON_ORE, ABYSSAL_ORE,
                      COMPLEX_ORE}) {
    pilot.skills[skill] = 5;
  }
  struct Case {
    const char* category;
    const char* group;
    double want;
  };
  const Case cases[] = {
      {"Asteroid", "Veldspar", 0.69575},
      {"Asteroid", "Bistot", 0.69575},
      {"Asteroid", "Ice", 0.69575},
      {"Asteroid", "Rare Moon Asteroids", 0.69575},
      {"Asteroid", "Rakovene", 0.69575},
      {"Asteroid", "Mutanite", 0.63250},  // its group names no processing skill
      {"Module", "Projectile Weapon", 0.55},
      {"Ship", "Frigate", 0.55},
      {"Drone", "Combat Drone", 0.55},
  };
  for (const Case& c : cases) {
    ReprocessedItem item = reprocessed_item(c.category, c.group);
    EXPECT_NEAR(reprocess_yield_and_tax(station, pilot, item).yield, c.want, 1e-12) << c.group;
  }
  pilot.skills.erase(SCRAPMETAL);
  EXPECT_DOUBLE_EQ(reprocess_yield_and_tax(station, pilot, reprocessed_item("Module", "Shield Booster")).yield, 0.5)
      << "Reprocessing and Reprocessing Efficiency lift no module";
}

// The tax is the station's rate less 0.0075 for each point of effective standing. Connections 5
// closes a fifth of the gap to 10, so a standing of 0 counts as 2 and the tax is 0.05 - 0.015 =
// 0.035.
TEST(ReprocessYieldAndTax, StandingLowersTheStationsTake) {
  ReprocessingPlace station{0.5, kSkillIds, 1000035, true, 0.05};
  IndustryPilot pilot;
  pilot.skills = {{REPROCESSING, 5}, {REPROCESSING_EFFICIENCY, 5}, {SIMPLE_ORE, 5}};
  const ReprocessedItem veldspar = reprocessed_item("Asteroid", "Veldspar");
  const ReprocessedItem module = reprocessed_item("Module", "Shield Booster");
  ReprocessingTerms plain = reprocess_yield_and_tax(station, pilot, veldspar);
  EXPECT_NEAR(plain.yield, 0.69575, 1e-12);
  EXPECT_DOUBLE_EQ(plain.tax, 0.05);  // no standing, no Connections

  pilot.skills[CONNECTIONS] = 5;  // Connections lifts a missing standing to 2
  EXPECT_NEAR(reprocess_yield_and_tax(station, pilot, module).tax, 0.05 - 0.0075 * 2, 1e-12);

  pilot.standings[1000035] = 6.67;
  EXPECT_EQ(reprocess_yield_and_tax(station, pilot, module).tax, 0);  // never below 0

  // Diplomacy works on the negative standing: level 4 closes 16% of the gap from -2 to 10, giving
  // -2 + 1.92 = -0.08. What remains below zero is added to the rate, so the tax ends at 0.0506,
  // above the station's 0.05.
  pilot.skills.erase(CONNECTIONS);
  pilot.standings[1000035] = -2;
  pilot.skills[DIPLOMACY] = 4;
  EXPECT_NEAR(reprocess_yield_and_tax(station, pilot, module).tax, 0.05 + 0.0075 * 0.08, 1e-12);

  // The 0.05 rate is still set here, but with owner id 0 and the flag false nothing is charged,
  // even though the pilot carries a bad standing elsewhere.
  ReprocessingPlace untaxed{0.5, kSkillIds, 0, false, 0.05};
  EXPECT_EQ(reprocess_yield_and_tax(untaxed, pilot, module).tax, 0);
}

}  // namespace
}  // namespace brelvix::domain
