// The figures of one full-rack fit, as the lab and the upgrade search compute them many times
// a page.
//
// The game's skill list is not at hand, so the fixture universe of the tests is grown to full
// size: 480 more skills, each with a per-level bonus and a modifier of one of the kinds real
// skills carry (on modules needing the skill, on the ship, on drones and charges needing it, on
// the pilot, on one weapon group), and the fitted modules require some of them. "All skills V"
// trains all 487 skills; the pilot trains 200 of them at levels 1 to 5.
#include <benchmark/benchmark.h>

#include <random>

#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/fit_stats.hpp"
#include "domain/fitting/fixture_universe.hpp"

namespace {

using namespace brelvix::domain;
using namespace brelvix::testing::universe;
using brelvix::testing::group_modifier;
using brelvix::testing::item_modifier;
using brelvix::testing::owner_modifier;
using brelvix::testing::skill_modifier;

constexpr int64_t FIRST_SKILL = 100000, SYNTHETIC_SKILLS = 480, BONUS_ATTRIBUTES = 20, FIRST_BONUS = 5000;

DogmaTables full_size_tables() {
  DogmaTables tables = fitting_universe();
  for (int64_t k = 0; k < BONUS_ATTRIBUTES; ++k) {
    int64_t bonus = FIRST_BONUS + k;
    tables.attributes[bonus] = {0, true, true};
    tables.effects[20000 + k] = {0, {item_modifier("itemID", bonus, 280, 0)}};
  }
  const std::vector<Modifier> kinds[] = {
      {skill_modifier(-1, 50, 0, 6)},
      {item_modifier("shipID", 263, 0, 6)},
      {owner_modifier(-1, 64, 0, 6)},
      {item_modifier("charID", 212, 0, 6)},
      {group_modifier(PROJECTILE_GROUP, 54, 0, 6)},
  };
  for (int64_t k = 0; k < SYNTHETIC_SKILLS; ++k) {
    int64_t skill = FIRST_SKILL + k, bonus = FIRST_BONUS + k % BONUS_ATTRIBUTES;
    std::vector<Modifier> modifiers = kinds[k % 5];
    modifiers[0].modifyingAttributeID = bonus;
    tables.effects[30000 + k] = {0, modifiers};
    tables.add_type_info(skill, "Skill " + std::to_string(k), {255, 16}, std::nullopt, "Skills");
    tables.add_type_attribute(skill, bonus, 1);
    tables.type_effects[skill] = {20000 + k % BONUS_ATTRIBUTES, 30000 + k};
  }
  // Fitted modules and drones also require synthetic skills.
  for (int64_t type :
       {AUTOCANNON, LIGHT_LAUNCHER, GYROSTABILIZER, AFTERBURNER, HAMMERHEAD, WARRIOR, EMP_S, SCOURGE}) {
    tables.add_type_attribute(type, 183, static_cast<double>(FIRST_SKILL + type % SYNTHETIC_SKILLS));
    tables.add_type_attribute(type, 184, static_cast<double>(FIRST_SKILL + (type * 7) % SYNTHETIC_SKILLS));
  }
  tables.add_type_attribute(TRISTAN, 1271, 125);
  tables.finish_attributes();
  return tables;
}

const DogmaTables& tables() {
  static const DogmaTables t = full_size_tables();
  return t;
}

Fit full_rack_fit(std::map<int64_t, int32_t> skills) {
  auto resolved = resolve_eft_fit(tables(), R"([Tristan, Full rack]
Gyrostabilizer II
Gyrostabilizer II
Gyrostabilizer II
Small Armor Repairer II
Small Armor Repairer II

1MN Afterburner II
5MN Microwarpdrive II
Warp Scrambler II
Small Shield Booster II
Small Shield Booster II

200mm AutoCannon II, Republic Fleet EMP S
200mm AutoCannon II, Republic Fleet EMP S
200mm AutoCannon II, Republic Fleet EMP S
200mm AutoCannon II, Republic Fleet EMP S
200mm AutoCannon II, Republic Fleet EMP S
Light Missile Launcher II, Scourge Light Missile
Light Missile Launcher II, Scourge Light Missile
Light Missile Launcher II, Scourge Light Missile

Small Projectile Burst Aerator I
Small Projectile Burst Aerator I
Small Projectile Burst Aerator I

Hammerhead II x5
Warrior II x5)");
  resolved->fit.skills = std::move(skills);
  return resolved->fit;
}

std::map<int64_t, int32_t> all_v() {
  auto skills = all_skills_v();
  for (int64_t k = 0; k < SYNTHETIC_SKILLS; ++k) skills[FIRST_SKILL + k] = 5;
  return skills;
}

std::map<int64_t, int32_t> a_pilots_skills() {
  std::mt19937 random(15);
  std::map<int64_t, int32_t> skills = {{GUNNERY, 4}, {MISSILE_OPERATION, 3}, {DRONES, 5}, {LIGHT_DRONES, 4}};
  while (skills.size() < 200)
    skills[FIRST_SKILL + random() % SYNTHETIC_SKILLS] = 1 + static_cast<int32_t>(random() % 5);
  return skills;
}

void run(benchmark::State& state, const Fit& fit) {
  for (auto _ : state) benchmark::DoNotOptimize(compute_fit_stats(tables(), fit));
}

void BM_FitStatsAllSkillsV(benchmark::State& state) { run(state, full_rack_fit(all_v())); }
void BM_FitStatsPilotSkills(benchmark::State& state) { run(state, full_rack_fit(a_pilots_skills())); }
BENCHMARK(BM_FitStatsAllSkillsV)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitStatsPilotSkills)->Unit(benchmark::kMicrosecond);

void BM_ResolveEftFit(benchmark::State& state) {
  auto text = fit_to_eft_text(tables(), full_rack_fit({}), "Full rack");
  for (auto _ : state) benchmark::DoNotOptimize(resolve_eft_fit(tables(), text));
}
BENCHMARK(BM_ResolveEftFit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
