#include <gtest/gtest.h>

#include <cmath>

#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/fit_stats.hpp"
#include "domain/fitting/fixture_universe.hpp"

namespace brelvix::domain {
namespace {

using namespace testing::universe;
using testing::item_modifier;
using testing::TablesBuilder;

// Stacking weights of the second and third penalised factor: exp(-(1/2.67)^2), exp(-(2/2.67)^2).
constexpr double W1 = 0.8691199808003975, W2 = 0.5705831435105602;
constexpr double LN_4 = 1.3862943611198906;

void expect_close(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, std::abs(expected) * 1e-12 + 1e-12) << what;
}

Fit resolve(const DogmaTables& tables, const char* eft, std::map<int64_t, int32_t> skills) {
  auto resolved = resolve_eft_fit(tables, eft);
  EXPECT_TRUE(resolved) << eft;
  EXPECT_TRUE(resolved->unknown_names.empty()) << eft;
  resolved->fit.skills = std::move(skills);
  return resolved->fit;
}

constexpr const char* RIFTER_FIT = R"([Rifter, Turret frigate]
Gyrostabilizer II
Gyrostabilizer II

1MN Afterburner II
Warp Scrambler II

200mm AutoCannon II, Republic Fleet EMP S
200mm AutoCannon II, Republic Fleet EMP S
200mm AutoCannon II, Republic Fleet EMP S

Small Projectile Burst Aerator I)";

// Rifter, all skills V.
// Guns: damage multiplier 2.0 by the two gyrostabilizers (x1.1 each, penalised)
//   m = 2.0 * 1.1 * (1 + 0.1 W1) = 2.391206...
// Rate of fire 2000 ms by two gyrostabilizers and the rig (x0.9 each, penalised, one
// operation), then Gunnery V (-2 % a level, a skill: not penalised)
//   t = 2000 * 0.9 (1 - 0.1 W1)(1 - 0.1 W2) * 0.9 / 1000 = 1.394802 s
// EMP S does 9 + 2 + 1 = 12: volley 3 * 12 m = 86.08, dps 3 * 12 m / t = 61.717.
// Capacitor: afterburner 8 GJ / 10 s + scrambler 9 GJ / 5 s = 2.6 GJ/s, below the peak
//   10 * 281 / 142 * 0.25 = 4.947, so stable at ((1 + sqrt(1 - 4 * 2.6 * 142 / 2810)) / 2)^2.
// Layers: shield 450 / mean(1, 0.8, 0.6, 0.5) = 450 / 0.725, armor 350 / 0.675, hull 400 with
//   Mechanics V (+25 %) = 500 / 0.67.
// Repairs: only the passive shield, 2.5 * 450 / 625 s / 0.725.
// Afterburner: mass 1067000 + 500000; speed 365 * (1 + 135 / 100 * 1500000 / 1567000);
//   align 1567000 * 3.2 * ln 4 / 1e6; signature stays 35. Reach: 1200 + 8000.
// CPU 3*10 + 20 + 30 + 2*20 = 120 of 130, powergrid 28 of 41, calibration 100 of 400.
TEST(FitStatsWholeFit, TurretFrigateWithAllSkillsV) {
  auto tables = fitting_universe();
  Fit fit = resolve(tables, RIFTER_FIT, all_skills_v());
  auto stats = compute_fit_stats(tables, fit);
  double m = 2.0 * 1.1 * (1 + 0.1 * W1);
  double t = 2000 * (0.9 * (1 - 0.1 * W1) * (1 - 0.1 * W2)) * 0.9 / 1000;
  expect_close(stats.dps, 3 * 12 * m / t, "dps");
  expect_close(stats.dps, 61.71732272145311, "dps figure");
  ASSERT_TRUE(stats.cap_stable);
  EXPECT_FALSE(stats.cap_lasts);
  double level = (1 + std::sqrt(1 - 4 * 2.6 * 142 / 2810.0)) / 2;
  expect_close(*stats.cap_stable, level * level * 100, "cap stable");
  expect_close(stats.cap_score, 0.5 + level * level / 2, "cap score");
  EXPECT_NEAR(stats.ehp, 450 / 0.725 + 350 / 0.675 + 500 / 0.67, 1e-9);
  expect_close(stats.repairs, 2.5 * 450 / 625 / 0.725, "repairs");
  expect_close(stats.speed, 365 * (1 + 1.35 * 1500000 / 1567000.0), "speed");
  expect_close(stats.align, 1567000 * (3.2 * LN_4) / 1e6, "align");
  EXPECT_EQ(stats.signature, 35);
  EXPECT_EQ(stats.weapon_range, 9200);
  EXPECT_EQ(stats.mining, 0);
  EXPECT_TRUE(stats.fits);
  EXPECT_EQ(guess_fit_activity(tables, fit, stats), FitActivity{FitActivity::pvp});

  auto dogma = DogmaFit::build(tables, fit);
  auto damage = compute_fit_damage(dogma);
  expect_close(damage.volley, 3 * 12 * m, "volley");
  expect_close(damage.em, 3 * 9 * m / t, "em");
  EXPECT_EQ(damage.thermal, 0);
  auto resources = compute_fit_resources(dogma);
  EXPECT_EQ(resources.cpu_used, 120);
  EXPECT_EQ(resources.powergrid_used, 28);
  EXPECT_EQ(resources.calibration_used, 100);
  expect_close(resources.armor.resists[0], 60, "armor EM resist");
}

// The same Rifter flown by a pilot with Gunnery III and no Mechanics: the rate of fire takes
// 0.94 in place of 0.9 (dps 3 * 12 m / (2000 * 0.9 (1 - 0.1 W1)(1 - 0.1 W2) * 0.94 / 1000)) and
// the hull keeps its 400 hp.
TEST(FitStatsWholeFit, TurretFrigateWithAPilotsSkills) {
  auto tables = fitting_universe();
  Fit fit = resolve(tables, RIFTER_FIT, {{GUNNERY, 3}, {DRONES, 1}});
  auto stats = compute_fit_stats(tables, fit);
  double m = 2.0 * 1.1 * (1 + 0.1 * W1);
  expect_close(stats.dps, 3 * 12 * m / (2000 * (0.9 * (1 - 0.1 * W1) * (1 - 0.1 * W2)) * 0.94 / 1000), "dps");
  EXPECT_NEAR(stats.ehp, 450 / 0.725 + 350 / 0.675 + 400 / 0.67, 1e-9);
}

// Tristan, all skills V, with a microwarpdrive, an armor repairer and seven drones.
// Drones V gives 5 active drones; bandwidth 45. Hammerhead II: 1.5 * 1.25 (Medium Drone
// Operation V) * 18 thermal / 3 s = 11.25 dps, 10 Mbit/s; Warrior II: 1.6 * 1.25 * 12 / 3 = 8,
// 5 Mbit/s. Best first: four Hammerheads use 40, the fifth no longer fits in 5, a Warrior does
// and makes five: 4 * 11.25 + 8 = 53.
// Microwarpdrive: mass 956000 + 500000, speed 330 * (1 + 500 / 100 * 1500000 / 1456000),
//   signature 38 * (1 + 500 / 100) = 228.
// Repairs: 60 hp / 6 s * 1 / mean(0.5, 0.55, 0.65, 0.8) = 16, plus the passive shield
//   2.5 * 400 / 625 / 0.725.
// Capacitor: 16 / 10 + 30 / 6 = 6.6 GJ/s above the peak 10 * 300 / 170 / 4 = 4.41, so it
//   empties: stepping the recharge formula in 0.1 s steps from full reaches 0 at 92.5 s.
TEST(FitStatsWholeFit, DroneBoatPicksDronesWithinBandwidthAndCount) {
  auto tables = fitting_universe();
  Fit fit = resolve(tables, R"([Tristan, Drone boat]
Small Armor Repairer II
5MN Microwarpdrive II

Hammerhead II x5
Warrior II x2)",
                    all_skills_v());
  auto stats = compute_fit_stats(tables, fit);
  expect_close(stats.dps, 53, "dps");
  auto damage = compute_fit_damage(DogmaFit::build(tables, fit));
  expect_close(damage.thermal, 45, "thermal");
  expect_close(damage.explosive, 8, "explosive");
  expect_close(damage.volley, 4 * 1.5 * 1.25 * 18 + 1.6 * 1.25 * 12, "one cycle of each drone counted");
  EXPECT_EQ(damage.drones_left_out, DronesLeftOut::none);
  expect_close(stats.speed, 330 * (1 + 5.0 * 1500000 / 1456000), "speed");
  expect_close(stats.signature, 228, "signature");
  expect_close(stats.align, 1456000 * (3.1 * LN_4) / 1e6, "align");
  expect_close(stats.repairs, 60 / 6.0 / 0.625 + 2.5 * 400 / 625 / 0.725, "repairs");
  EXPECT_FALSE(stats.cap_stable);
  ASSERT_TRUE(stats.cap_lasts);
  EXPECT_NEAR(*stats.cap_lasts, 92.5, 1e-6);
  expect_close(stats.cap_score, 0.5 * *stats.cap_lasts / 600, "cap score");
  EXPECT_EQ(guess_fit_activity(tables, fit, stats), FitActivity{FitActivity::pve});
}

// Drones a pilot can't launch deal nothing, and the damage says why: without the Drones skill
// none may be out; a hull without bandwidth holds none.
TEST(FitStatsWholeFit, DronesThatCantBeLaunchedSayWhy) {
  struct Case {
    const char* name;
    const char* eft;
    bool drones_skill;
    DronesLeftOut left_out;
  };
  const Case cases[] = {
      {"the Drones skill and bandwidth", "[Tristan, D]\nHammerhead II x5", true, DronesLeftOut::none},
      {"no Drones skill", "[Tristan, D]\nHammerhead II x5", false, DronesLeftOut::no_drone_skill},
      {"a hull without bandwidth", "[Rifter, D]\nHammerhead II x5", true, DronesLeftOut::no_bandwidth},
      {"a gun and drones, no Drones skill", "[Tristan, D]\n200mm AutoCannon II, Republic Fleet EMP S\nWarrior II x2",
       false, DronesLeftOut::no_drone_skill},
  };
  auto tables = fitting_universe();
  for (const auto& c : cases) {
    auto skills = all_skills_v();
    if (!c.drones_skill) skills.erase(DRONES);
    auto damage = compute_fit_damage(DogmaFit::build(tables, resolve(tables, c.eft, skills)));
    EXPECT_EQ(damage.drones_left_out, c.left_out) << c.name;
    EXPECT_EQ(damage.drone_dps > 0, c.left_out == DronesLeftOut::none) << c.name;
  }
}

// Kestrel, all skills V: three launchers of Scourge (50 kinetic). Missile Launcher Operation V
// makes the 10 s cycle 9 s; Warhead Upgrades V raises the pilot's missile multiplier to 1.1.
// Volley 3 * 50 * 1.1 = 165, dps 165 / 9. Reach 3750 m/s * 5 s = 18750 m.
// Repairs: 30 hp / 3 s / 0.725 and the passive shield 2.5 * 550 / 500 / 0.725.
// Capacitor: 20 / 3 GJ/s over the peak 10 * 312 / 180 / 4 = 4.33: empty after 92.1 s.
TEST(FitStatsWholeFit, MissileBoat) {
  auto tables = fitting_universe();
  Fit fit = resolve(tables, R"([Kestrel, Missile boat]
Small Shield Booster II
Light Missile Launcher II, Scourge Light Missile
Light Missile Launcher II, Scourge Light Missile
Light Missile Launcher II, Scourge Light Missile
Scourge Light Missile x1000)",
                    all_skills_v());
  auto stats = compute_fit_stats(tables, fit);
  expect_close(stats.dps, 165 / 9.0, "dps");
  EXPECT_EQ(stats.weapon_range, 18750);
  expect_close(stats.repairs, 30 / 3.0 / 0.725 + 2.5 * 550 / 500 / 0.725, "repairs");
  ASSERT_TRUE(stats.cap_lasts);
  EXPECT_NEAR(*stats.cap_lasts, 92.1, 1e-6);
  expect_close(stats.align, 1163000 * (3.4 * LN_4) / 1e6, "align");
  EXPECT_TRUE(stats.fits);
  EXPECT_EQ(guess_fit_activity(tables, fit, stats), FitActivity{FitActivity::pve});
  auto damage = compute_fit_damage(DogmaFit::build(tables, fit));
  expect_close(damage.missile_dps, 165 / 9.0, "missile dps");
  expect_close(damage.volley, 165, "volley");
}

TEST(FitStatsRules, PropulsionWeaponsWithoutChargesAndOfflineModules) {
  auto tables = fitting_universe();
  Fit fit = resolve(tables, R"([Rifter, Edge]
Gyrostabilizer II /offline
1MN Afterburner II
5MN Microwarpdrive II
200mm AutoCannon II
Light Missile Launcher II)",
                    all_skills_v());
  auto stats = compute_fit_stats(tables, fit);
  // Only the first propulsion module counts: the afterburner, without a signature bloom.
  expect_close(stats.speed, 365 * (1 + 1.35 * 1500000 / 1567000.0), "speed");
  EXPECT_EQ(stats.signature, 35);
  expect_close(stats.align, 1567000 * (3.2 * LN_4) / 1e6, "align");
  // Unloaded weapons deal nothing; the turret still reaches, the launcher does not.
  EXPECT_EQ(stats.dps, 0);
  EXPECT_EQ(stats.weapon_range, 9200);
  auto resources = compute_fit_resources(DogmaFit::build(tables, fit));
  EXPECT_EQ(resources.cpu_used, 20 + 25 + 10 + 30);  // the offline gyrostabilizer needs none
  EXPECT_EQ(resources.powergrid_used, 10 + 15 + 5 + 6);
}

// Triglavian and EDENCOM weapons carry no turret effect of their own kind, yet fire as turrets:
// the charge's damage times the module's multiplier each cycle, reaching optimal plus falloff.
// A disintegrator counts at its starting damage, a Vorton projector on its first target.
TEST(FitStatsRules, DisintegratorsAndVortonProjectorsFireAsTurrets) {
  struct Case {
    const char* name;
    int64_t weapon_effect;
  };
  const Case cases[] = {{"entropic disintegrator", 6995}, {"Vorton projector", 8037}};
  for (const auto& c : cases) {
    auto tables = TablesBuilder()
                      .effect(c.weapon_effect, 1)
                      .type(1, "Hull", 25, 6)
                      .type(2, "Weapon", 60, 7, {{51, 3000}, {64, 2.5}, {54, 5000}, {158, 2500}}, {c.weapon_effect})
                      .type(3, "Charge", 83, 8, {{114, 6}, {118, 10}})
                      .build();
    auto dogma = DogmaFit::build(tables, Fit{1, {{2, STATE_ACTIVE, 3}}, {}, {}, {}});
    auto damage = compute_fit_damage(dogma);
    expect_close(damage.volley, 16 * 2.5, c.name);
    expect_close(damage.turret_dps, 16 * 2.5 / 3, c.name);
    expect_close(damage.thermal, 10 * 2.5 / 3, c.name);
    auto stats = compute_fit_stats(tables, Fit{1, {{2, STATE_ACTIVE, 3}}, {}, {}, {}});
    expect_close(stats.dps, 16 * 2.5 / 3, c.name);
    EXPECT_EQ(stats.weapon_range, 7500) << c.name;
  }
}

TEST(FitStatsRules, FitsOnlyWithinEveryOutput) {
  struct Case {
    double cpu, power, calibration;
    bool fits;
  };
  const Case cases[] = {{100, 50, 400, true},
                        {100 + 2e-9, 50, 400, false},
                        {100, 50 + 2e-9, 400, false},
                        {100, 50, 400 + 1e-6, false}};
  for (const auto& c : cases) {
    auto tables = TablesBuilder()
                      .type(1, "Hull", 25, 6, {{48, 100}, {11, 50}, {1132, 400}})
                      .type(2, "Module", 60, 7, {{50, c.cpu}, {30, c.power}, {1153, c.calibration}})
                      .build();
    Fit fit{1, {{2, STATE_ONLINE, {}}}, {}, {}, {}};
    EXPECT_EQ(compute_fit_stats(tables, fit).fits, c.fits) << c.cpu << " " << c.power << " " << c.calibration;
  }
}

TEST(FitActivityGuess, MiningBeforeRepairsBeforeTackle) {
  auto tables = fitting_universe();
  struct Case {
    const char* eft;
    FitActivity want;
    double mining;
  };
  // Miner II: 60 m3 a minute; a Mining Drone II 50 m3 a minute.
  const Case cases[] = {
      {"[Tristan, Miner]\nMiner II\nWarp Scrambler II\nMining Drone II x2",
       {FitActivity::mining},
       1 + 2 * 50 / 60.0},
      {"[Tristan, Ratter]\nSmall Armor Repairer II\nWarp Scrambler II", {FitActivity::pve}, 0},
      {"[Tristan, Tackle]\nWarp Scrambler II /offline", {FitActivity::pvp}, 0},
      {"[Tristan, Plain]\n1MN Afterburner II", {FitActivity::pve}, 0},
  };
  for (const auto& c : cases) {
    Fit fit = resolve(tables, c.eft, all_skills_v());
    auto stats = compute_fit_stats(tables, fit);
    expect_close(stats.mining, c.mining, c.eft);
    EXPECT_EQ(guess_fit_activity(tables, fit, stats), c.want) << c.eft;
  }
}

// A ship whose only attributes are a capacitor and one module draining `need` GJ every
// `duration` ms: its capacitor details and its figures.
std::pair<CapacitorResult, FitStats> capacitor_of(double capacity, double recharge_ms, double need,
                                                  double duration) {
  auto tables = TablesBuilder()
                    .type(1, "Hull", 25, 6, {{482, capacity}, {55, recharge_ms}})
                    .effect(1, 1)
                    .type(2, "Drain", 60, 7, {{6, need}, {73, duration}}, {1})
                    .build();
  Fit fit{1, {{2, STATE_ACTIVE, {}}}, {}, {}, {}};
  return {simulate_capacitor(DogmaFit::build(tables, fit)), compute_fit_stats(tables, fit)};
}

TEST(FitCapacitor, StableLevelsTimeToEmptyAndScore) {
  struct Case {
    const char* name;
    double capacity, recharge_ms, need, duration;
    std::optional<double> stable, lasts;
    double score;
  };
  const Case cases[] = {
      {"no use", 400, 100000, 0, 5000, 100.0, std::nullopt, 1.0},
      // Exactly the peak recharge, 10 * 400 / 100 / 4 = 10 GJ/s, settles at a quarter.
      {"use at the peak", 400, 100000, 50, 5000, 25.0, std::nullopt, 0.625},
      {"no recharge time", 400, 0, 50, 5000, std::nullopt, 0.0, 0},
      {"no recharge and no use", 0, 0, 0, 5000, 100.0, std::nullopt, 1.0},
      // Barely over the peak of a huge capacitor: it never empties within the hour.
      {"beyond the horizon", 1e6, 1000000, 25000.1, 10000, std::nullopt, 3600.099999997821, 0.5},
  };
  for (const auto& c : cases) {
    auto [capacitor, stats] = capacitor_of(c.capacity, c.recharge_ms, c.need, c.duration);
    EXPECT_EQ(capacitor.stable, c.stable) << c.name;
    EXPECT_EQ(capacitor.lasts, c.lasts) << c.name;
    EXPECT_EQ(stats.cap_stable, c.stable) << c.name;
    EXPECT_EQ(stats.cap_lasts, c.lasts) << c.name;
    EXPECT_EQ(stats.cap_score, c.score) << c.name;
  }
  auto [peak, stats] = capacitor_of(400, 100000, 50, 5000);
  EXPECT_EQ(peak.use_per_second, 10);
  EXPECT_EQ(peak.peak_recharge, 10);
  EXPECT_EQ(peak.capacity, 400);
  EXPECT_EQ(peak.recharge_time, 100);
}

TEST(FitCapacitor, TimeToEmptyReadsInWholeMinutesAndSeconds) {
  const std::pair<double, const char*> cases[] = {
      {0, "0m 0s"},     {59.4, "0m 59s"}, {59.6, "1m 0s"},
      {92.5, "1m 33s"}, {119.6, "2m 0s"}, {3600.099999997821, "60m 0s"},
      {-3, "0m 0s"},    {NAN, "0m 0s"},
  };
  for (auto [seconds, text] : cases) EXPECT_EQ(format_minutes_seconds(seconds), text) << seconds;
}

}  // namespace
}  // namespace brelvix::domain
