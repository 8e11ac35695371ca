// The score of a change of figures, the best single swap per kind of module and the plan that
// spends a budget, over the small dogma universe with a few made-up gyrostabilizer versions.
#include "domain/fitting/fit_upgrades.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/fixture_universe.hpp"

namespace brelvix::domain {
namespace {

using namespace testing::universe;

// Versions of the gyrostabilizer: stronger, an equally strong twin, one too heavy for the CPU.
constexpr int64_t GYRO_PLUS = 95001, GYRO_PLUS_TWIN = 95002, GYRO_HEAVY = 95003, GYRO_WEAK = 95004;

// All four versions share group, category and effects and differ only in CPU and damage. The
// damage figure therefore decides their rank and the CPU figure only whether the fit still fits.
// The twin equals the first version in both, so only price or list order can separate the two.
DogmaTables tables_with_gyro_versions() {
  DogmaTables tables = fitting_universe();
  auto add = [&](int64_t id, const char* name, double cpu, double damage) {
    tables.add_type_info(id, name, {59, 7}, std::nullopt, "group59");
    for (auto [attribute, value] : {std::pair{50, cpu}, {30, 1.0}, {64, damage}, {204, 0.9}}) {
      tables.add_type_attribute(id, attribute, value);
    }
    tables.type_effects[id] = {11, 16, 9200};
  };
  add(GYRO_PLUS, "Gyrostabilizer Plus", 20, 1.2);
  add(GYRO_PLUS_TWIN, "Gyrostabilizer Plus Twin", 20, 1.2);
  add(GYRO_HEAVY, "Gyrostabilizer Heavy", 200, 1.4);
  add(GYRO_WEAK, "Gyrostabilizer Weak", 20, 1.0);
  // Comes after the last attribute is added, as in the other tests that extend a table set.
  tables.finish_attributes();
  return tables;
}

// The three gyrostabilizers come first in the text and end up as modules 0, 1 and 2. The tests
// below name them by those indices, so a module put before them would shift every expected index.
Fit three_gyro_rifter(const DogmaTables& tables) {
  auto resolved = resolve_eft_fit(tables, R"([Rifter, Gyros]
Gyrostabilizer II
Gyrostabilizer II
Gyrostabilizer II

1MN Afterburner II

200mm AutoCannon II, Republic Fleet EMP S
200mm AutoCannon II, Republic Fleet EMP S)");
  // An unknown name would leave a module out and change the figures and indices the tests compare,
  // so it counts as a failure here.
  EXPECT_TRUE(resolved && resolved->unknown_names.empty());
  resolved->fit.skills = all_skills_v();
  return resolved->fit;
}

// Plain data that build() turns into the callbacks the search asks for. The members are filled by
// position in the tests, so their order matters; max_each stands last so that cases without a
// limit can leave it out.
struct Options {
  std::vector<int64_t> candidates;
  std::map<int64_t, double> prices;
  std::vector<int64_t> unusable;
  std::optional<double> max_each;

  UpgradeOptions build() const {
    // The callbacks capture copies, not references, because the tests call build() on temporaries
    // that are gone before the search runs. Only the plain gyrostabilizer has candidates, so every
    // other type, its own versions included, gets an empty list.
    return {max_each,
            [c = candidates](int64_t type) { return type == GYROSTABILIZER ? c : std::vector<int64_t>{}; },
            [u = unusable](int64_t type) { return std::ranges::find(u, type) == u.end(); },
            [p = prices](int64_t type) -> std::optional<double> {
              // A type missing from the map is unpriced, which is not the same as a price of zero:
              // a limit per module rules it out.
              auto found = p.find(type);
              return found == p.end() ? std::nullopt : std::optional(found->second);
            },
            FitActivity{FitActivity::pve}};
  }
};

// Sets one figure and leaves the others at their defaults. Two results for the same figure differ
// in nothing else, so the score of the pair comes from that figure alone.
FitStats with(double FitStats::*figure, double value) {
  FitStats stats;
  stats.*figure = value;
  return stats;
}

struct ScoreCase {
  FitActivity::Value activity;
  double FitStats::*figure;
  double before, after, score;
};

TEST(ScoreFitChange, WeighsRelativeChangesHeldWithinOneAndTheCapacitorScoreAsADifference) {
  // For pve, dps from 100 to 110 is a change of 0.1, and 0.1 x 0.35 = 0.035. From 10 to 100 the
  // change of 9 is held at 1, which gives the full 0.35, and a rise from 0 counts as 1 too. Align
  // and signature score positive when they fall. The capacitor score counts by its difference: 0.3
  // x 0.15 = 0.045.
  const ScoreCase cases[] = {
      {FitActivity::pve, &FitStats::dps, 100, 110, 0.035},
      {FitActivity::pve, &FitStats::dps, 0, 5, 0.35},
      {FitActivity::pve, &FitStats::dps, 0, 0, 0},
      {FitActivity::pve, &FitStats::dps, 10, 100, 0.35},
      {FitActivity::pve, &FitStats::dps, 100, 0, -0.35},
      {FitActivity::pvp, &FitStats::align, 10, 9, 0.01},
      {FitActivity::pvp, &FitStats::signature, 40, 20, 0.025},
      {FitActivity::pve, &FitStats::cap_score, 0.5, 0.8, 0.045},
      {FitActivity::mining, &FitStats::mining, 2, 3, 0.35},
      {FitActivity::mining, &FitStats::dps, 1, 100, 0},
  };
  for (const ScoreCase& c : cases) {
    EXPECT_NEAR(score_fit_change({c.activity}, with(c.figure, c.before), with(c.figure, c.after)), c.score, 1e-12)
        << c.before << " -> " << c.after;
  }
}

TEST(FindModuleUpgrades, EachKindOnceAtItsFirstModuleWithTheBestCheapestUsableVersion) {
  DogmaTables tables = tables_with_gyro_versions();
  Fit fit = three_gyro_rifter(tables);
  // The weak and the heavy version have no price, which alone doesn't exclude them since no limit
  // is set. The heavy one has the highest damage and would win if the CPU were ignored.
  Options options{{GYRO_WEAK, GYRO_PLUS, GYRO_PLUS_TWIN, GYRO_HEAVY}, {{GYRO_PLUS, 5e6}, {GYRO_PLUS_TWIN, 4e6}}};
  auto found = find_module_upgrades(tables, fit, options.build());
  EXPECT_EQ(found.base_stats.dps, compute_fit_stats(tables, fit).dps);
  ASSERT_EQ(found.upgrades.size(), 1u) << "one suggestion for the three gyrostabilizers";
  const ModuleUpgrade& best = found.upgrades[0];
  EXPECT_EQ(best.module_index, 0u);
  EXPECT_EQ(best.old_type, GYROSTABILIZER);
  EXPECT_EQ(best.new_type, GYRO_PLUS_TWIN) << "of two equal versions the cheaper; the heavy one breaks the CPU";
  EXPECT_EQ(best.price, 4e6);
  EXPECT_GT(best.score, 0.005);
  // The stats in a suggestion are those after the swap, so the score can be worked out again from
  // them and the base stats.
  EXPECT_NEAR(best.score, score_fit_change({FitActivity::pve}, found.base_stats, best.stats), 1e-15);

  struct Case {
    const char* what;
    Options options;
    // Empty means that no suggestion at all may come back.
    std::optional<int64_t> picked;
  };
  // Each case leaves one rule to decide. In the first, even a price of 9e9 beats having none. In
  // the fifth, the barred version stands first and would win the tie between two unpriced ones if
  // the pilot could use it.
  const Case cases[] = {
      {"an unpriced version loses a tie to a priced one", {{GYRO_PLUS, GYRO_PLUS_TWIN}, {{GYRO_PLUS_TWIN, 9e9}}},
       GYRO_PLUS_TWIN},
      {"two unpriced keep the earlier", {{GYRO_PLUS_TWIN, GYRO_PLUS}, {}}, GYRO_PLUS_TWIN},
      {"under a limit an unpriced version is never taken", {{GYRO_PLUS}, {}, {}, 1e9}, std::nullopt},
      {"nor one above the limit", {{GYRO_PLUS}, {{GYRO_PLUS, 2e6}}, {}, 1e6}, std::nullopt},
      {"a version the pilot can't use", {{GYRO_PLUS, GYRO_PLUS_TWIN}, {}, {GYRO_PLUS}}, GYRO_PLUS_TWIN},
      {"a worse version", {{GYRO_WEAK}, {}}, std::nullopt},
  };
  for (const Case& c : cases) {
    auto upgrades = find_module_upgrades(tables, fit, c.options.build()).upgrades;
    if (!c.picked) {
      EXPECT_TRUE(upgrades.empty()) << c.what;
    } else {
      ASSERT_EQ(upgrades.size(), 1u) << c.what;
      EXPECT_EQ(upgrades[0].new_type, *c.picked) << c.what;
    }
  }
}

TEST(FindModuleUpgrades, AFitAlreadyOverItsCpuMayTakeAHeavierVersion) {
  DogmaTables tables = tables_with_gyro_versions();
  Fit fit = three_gyro_rifter(tables);
  // This puts the fit over its CPU before the search starts. The same heavy version is refused
  // above, where the swap would break a fit that fits. The module changed here has no candidates
  // of its own, so the one suggestion is for module 0.
  fit.modules[1].type_id = GYRO_HEAVY;
  ASSERT_FALSE(compute_fit_stats(tables, fit).fits);
  auto upgrades = find_module_upgrades(tables, fit, Options{{GYRO_HEAVY}, {}}.build()).upgrades;
  ASSERT_EQ(upgrades.size(), 1u);
  EXPECT_EQ(upgrades[0].module_index, 0u);
}

TEST(ApplyUpgradesWithinBudget, ChangesAsManyModulesOfAKindAsTheBudgetAllows) {
  DogmaTables tables = tables_with_gyro_versions();
  Fit fit = three_gyro_rifter(tables);
  UpgradeOptions options = Options{{GYRO_PLUS}, {{GYRO_PLUS, 4e6}}}.build();
  auto found = find_module_upgrades(tables, fit, options);
  ASSERT_EQ(found.upgrades.size(), 1u);

  struct Case {
    std::optional<double> budget;
    std::vector<size_t> changed;
    double spent;
  };
  // One swap costs 4e6, so the count is the budget divided by that, rounded down and held at the
  // three modules present: 10e6 allows 2 and leaves 2e6 unspent, 3e6 allows none. No budget means
  // no bound.
  const Case cases[] = {{std::nullopt, {0, 1, 2}, 12e6}, {10e6, {0, 1}, 8e6}, {5e6, {0}, 4e6}, {3e6, {}, 0}};
  for (const Case& c : cases) {
    auto plan = apply_upgrades_within_budget(tables, fit, options, c.budget, found.base_stats, found.upgrades);
    std::vector<size_t> changed;
    for (const ModuleUpgrade& applied : plan.applied) changed.push_back(applied.module_index);
    EXPECT_EQ(changed, c.changed) << c.budget.value_or(-1);
    EXPECT_EQ(plan.spent, c.spent);
    // The starting fit holds none of the new type, so its slots in the plan's fit must be exactly
    // the changed ones.
    EXPECT_EQ(list_module_slots_of_type(plan.fit, GYRO_PLUS), c.changed);
    // The gain compares the finished plan with the base stats as a whole; it is not a sum of the
    // scores of single swaps.
    EXPECT_NEAR(plan.gain, score_fit_change(options.activity, found.base_stats, plan.stats), 1e-15);
    EXPECT_EQ(plan.gain > 0, !c.changed.empty());
  }
  EXPECT_EQ(fit, three_gyro_rifter(tables)) << "the fit handed in stays as it was";
}

TEST(ApplyUpgradesWithinBudget, AnUnpricedUpgradeCostsNothingAndComesLast) {
  DogmaTables tables = tables_with_gyro_versions();
  Fit fit = three_gyro_rifter(tables);
  UpgradeOptions options = Options{{GYRO_PLUS}, {}}.build();
  auto found = find_module_upgrades(tables, fit, options);
  // The unpriced version counts as 1 ISK when the number of modules is worked out, so 2.5 allows
  // two of the three, yet nothing is added to the amount spent.
  auto plan = apply_upgrades_within_budget(tables, fit, options, 2.5, found.base_stats, found.upgrades);
  EXPECT_EQ(plan.applied.size(), 2u) << "floor of 2.5 ISK at 1 ISK a module";
  EXPECT_EQ(plan.spent, 0);
}

TEST(TypeVariantCandidates, TheParentAndItsListWithoutTheTypeItself) {
  DogmaTables tables;
  tables.add_variant(2, 1);
  tables.add_variant(3, 1);
  // The same pair a second time is kept, so type 1 lists 2 twice. Asking for type 2 gives its
  // parent first and then the parent's list with both entries of 2 left out.
  tables.add_variant(2, 1);
  EXPECT_EQ(type_variant_candidates(tables, 1), (std::vector<int64_t>{2, 3, 2}));
  EXPECT_EQ(type_variant_candidates(tables, 2), (std::vector<int64_t>{1, 3}));
  EXPECT_TRUE(type_variant_candidates(tables, 9).empty());
}

TEST(FitCopies, ChangeOneOrSeveralModulesOrReplaceSomeByANewOne) {
  Fit fit;
  // Two modules share type 1 but differ in state and last field, which shows which module was
  // changed and what it kept.
  fit.modules = {{1, STATE_ACTIVE, 7}, {2, STATE_ONLINE, std::nullopt}, {1, STATE_OFFLINE, std::nullopt}};
  Fit one = fit.with_module_type_at(1, 5);
  EXPECT_EQ(one.modules[1], (FitModule{5, STATE_ONLINE, std::nullopt}));
  // The last argument is the most modules to change, counted from the front: 1 changes only module
  // 0, 5 changes both that exist, and 0 returns an equal fit.
  EXPECT_EQ(fit.with_module_type_replaced(1, 9, 1).modules[0], (FitModule{9, STATE_ACTIVE, 7}));
  EXPECT_EQ(list_module_slots_of_type(fit.with_module_type_replaced(1, 9, 5), 9), (std::vector<size_t>{0, 2}));
  EXPECT_EQ(fit.with_module_type_replaced(1, 9, 0), fit);
  // Modules 0 and 2 are taken out by their indices in the old list, and the new one goes to the
  // end, online. With no indices to remove, the three modules become four.
  Fit added = fit.with_module_added(4, std::vector<size_t>{0, 2});
  EXPECT_EQ(added.modules, (std::vector<FitModule>{{2, STATE_ONLINE, std::nullopt}, {4, STATE_ONLINE, std::nullopt}}));
  EXPECT_EQ(fit.with_module_added(4, {}).modules.size(), 4u);
}

}  // namespace
}  // namespace brelvix::domain
