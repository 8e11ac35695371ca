// The lab's search for one Synchronizer: the rig's place, the faction swaps and the rows made
// of them, over the small universe with two factions' rigs and module versions.
#include "domain/fitting/fitting_lab.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "domain/fitting/lab_universe.hpp"

namespace brelvix::domain {
namespace {

using namespace testing::lab;

// Sorted, so that two fits with the same rigs compare equal whichever slot each rig went into.
std::vector<int64_t> rig_types(const DogmaTables& tables, const Fit& fit) {
  std::vector<int64_t> rigs;
  for (const FitModule& module : fit.modules) {
    if (module_is_rig(tables, module.type_id)) rigs.push_back(module.type_id);
  }
  std::ranges::sort(rigs);
  return rigs;
}

// Keeps the order of the fit, unlike the list of rigs, because the tests also check that a swap
// stays in its slot and that the new rig goes to the end.
std::vector<int64_t> module_types(const Fit& fit) {
  std::vector<int64_t> types;
  for (const FitModule& module : fit.modules) types.push_back(module.type_id);
  return types;
}

std::vector<LabRowKind> kinds(const std::vector<LabRow>& rows) {
  std::vector<LabRowKind> out;
  for (const LabRow& row : rows) out.push_back(row.kind);
  return out;
}

TEST(LabCandidate, OnlyARigOfTheHullsSizeWithAFactionGivesRows) {
  DogmaTables tables = lab_universe();
  Fit plain = rifter_fit({GYROSTABILIZER, AFTERBURNER, BURST_AERATOR});
  EXPECT_FALSE(score_lab_candidate(tables, plain, faction_versions(), PVE, CALDARI_SYNC_M));  // size 2 on size 1
  EXPECT_FALSE(score_lab_candidate(tables, plain, faction_versions(), PVE, BURST_AERATOR));   // no faction
  EXPECT_FALSE(score_lab_candidate(tables, plain, faction_versions(), PVE, CALDARI_SYNC_BULKY));  // over calibration
  // The same plain setup gives rows here, so each refusal above is due to the rig alone.
  EXPECT_TRUE(score_lab_candidate(tables, plain, faction_versions(), PVE, CALDARI_SYNC_S));
  Fit no_slots = plain;
  // The fit is unchanged and only the hull in the tables loses its rig slots. This alters the
  // tables for everything after it, so it has to stay the last check.
  tables.add_type_attribute(RIFTER, RIG_SLOTS, 0);
  tables.finish_attributes();
  EXPECT_FALSE(score_lab_candidate(tables, no_slots, faction_versions(), PVE, CALDARI_SYNC_S));
}

TEST(LabCandidate, PutsTheRigInAFreeSlotUnlessOnlyARemovalFits) {
  DogmaTables tables = lab_universe();
  // The modules are the same in every case, and the search below gets no faction versions, so the
  // rigs are all that can differ between the rows.
  const std::vector<int64_t> rack{GYROSTABILIZER, GYROSTABILIZER, GYROSTABILIZER, AFTERBURNER, AUTOCANNON};
  auto with = [&](std::vector<int64_t> rigs) {
    std::vector<int64_t> modules = rack;
    modules.insert(modules.end(), rigs.begin(), rigs.end());
    return rifter_fit(modules);
  };
  struct Case {
    const char* name;
    Fit plain;
    int64_t rig;
    std::vector<int64_t> rigs_after;  // sorted
  };
  // The hull takes three rigs: two leave a slot free, three fill it. With a full rack one rig has
  // to go, and a choice that fits comes before one that scores higher. That is why the dampening
  // rig is dropped for the plain Synchronizer, but the hungry rig for the one that needs 5 CPU.
  const Case cases[] = {
      // Taking the dampening rig out would score higher, but a free slot is there.
      {"free slot", with({BURST_AERATOR, DAMPENING_RIG}), CALDARI_SYNC_S,
       {BURST_AERATOR, DAMPENING_RIG, CALDARI_SYNC_S}},
      // The 5 CPU of the rig fit only without the hungry rig.
      {"only a removal fits", with({BURST_AERATOR, HUNGRY_RIG}), CALDARI_SYNC_CPU, {BURST_AERATOR, CALDARI_SYNC_CPU}},
      {"full: the best score", with({BURST_AERATOR, DAMPENING_RIG, HUNGRY_RIG}), CALDARI_SYNC_S,
       {BURST_AERATOR, HUNGRY_RIG, CALDARI_SYNC_S}},
      {"full: fitting beats a higher score", with({BURST_AERATOR, DAMPENING_RIG, HUNGRY_RIG}), CALDARI_SYNC_CPU,
       {BURST_AERATOR, DAMPENING_RIG, CALDARI_SYNC_CPU}},
  };
  for (const Case& c : cases) {
    auto rows = score_lab_candidate(tables, c.plain, faction_versions({}), PVE, c.rig);
    ASSERT_TRUE(rows) << c.name;
    // Sorted like the result of rig_types, since the cases list the rigs in reading order and not
    // by id.
    std::vector<int64_t> want = c.rigs_after;
    std::ranges::sort(want);
    // The first row carries the rig and the last one doesn't, so the last must still show the rigs
    // of the plain setup.
    EXPECT_EQ(rig_types(tables, rows->front().fit), want) << c.name;
    EXPECT_EQ(rig_types(tables, rows->back().fit), rig_types(tables, c.plain)) << c.name << ": same modules keep the rigs";
  }
}

TEST(LabCandidate, SwapsEachKindToItsBestFactionVersion) {
  DogmaTables tables = lab_universe();
  // Already Caldari, a cloak, and two plain gyrostabilizers whose two versions gain alike.
  Fit plain = rifter_fit({CALDARI_GYRO, CLOAK, GYROSTABILIZER, GYROSTABILIZER, AUTOCANNON, BURST_AERATOR});
  // Three entries here must have no effect: the Serpentis version, which isn't of the rig's
  // faction, the twin offered for a module that is already Caldari, and the version offered for
  // the cloak, which is never swapped.
  auto versions = faction_versions({{GYROSTABILIZER, {SERPENTIS_GYRO, CALDARI_GYRO, CALDARI_GYRO_TWIN}},
                                    {CALDARI_GYRO, {CALDARI_GYRO_TWIN}},
                                    {CLOAK, {CALDARI_GYRO}}});
  auto rows = score_lab_candidate(tables, plain, versions, PVE, CALDARI_SYNC_S);
  ASSERT_TRUE(rows);
  EXPECT_EQ(kinds(*rows), (std::vector{LabRowKind::MaxedWithRig, LabRowKind::SameModulesNoRig}));  // it fits
  const LabRow& maxed = rows->front();
  EXPECT_EQ(module_types(maxed.fit), (std::vector<int64_t>{CALDARI_GYRO, CLOAK, CALDARI_GYRO_TWIN, CALDARI_GYRO_TWIN,
                                                           AUTOCANNON, BURST_AERATOR, CALDARI_SYNC_S}));
  // Counts the modules changed against the plain setup, so neither the rig nor the Caldari module
  // fitted from the start is included.
  EXPECT_EQ(maxed.swaps, 2u);
  EXPECT_EQ(maxed.matched, 3);  // the Caldari gyrostabilizer fitted before counts too
  EXPECT_EQ(maxed.top_bonus, 5);
  EXPECT_EQ(maxed.faction->name, "Caldari Navy");
  const LabRow& same = rows->back();
  EXPECT_EQ(module_types(same.fit),
            (std::vector<int64_t>{CALDARI_GYRO, CLOAK, CALDARI_GYRO_TWIN, CALDARI_GYRO_TWIN, AUTOCANNON, BURST_AERATOR}));
  EXPECT_EQ(same.swaps, 2u);
  EXPECT_FALSE(same.rig);
  // The Caldari modules are all still there, but without the rig none is counted and there is no
  // bonus to show.
  EXPECT_EQ(same.matched, 0);
  EXPECT_FALSE(same.top_bonus);
  EXPECT_GT(maxed.score, 0);

  struct Swappable {
    int64_t type;
    bool want;
  };
  // Type 1 is refused for its group. Types 2 and 3 share a group, so the effect alone makes the
  // difference between them. Type 4 isn't in the tables at all and still counts as swappable.
  DogmaTables small = testing::TablesBuilder()
                          .type(1, "cloak", 330, 7)
                          .type(2, "never swapped", 59, 7, {}, {3772})
                          .type(3, "gyro", 59, 7, {}, {11})
                          .build();
  for (Swappable c : {Swappable{1, false}, {2, false}, {3, true}, {4, true}}) {
    EXPECT_EQ(module_is_swappable(small, c.type), c.want) << c.type;
  }
}

TEST(LabCandidate, MostThatFitsBacksOutTheLeastUsefulSwapOneModuleAtATime) {
  DogmaTables tables = lab_universe();
  // 100 CPU of 130; Caldari gyrostabilizers add 6, Caldari autocannons 30 each.
  Fit plain = rifter_fit({GYROSTABILIZER, GYROSTABILIZER, GYROSTABILIZER, AFTERBURNER, AUTOCANNON, AUTOCANNON,
                          BURST_AERATOR});
  // All five swaps need 100 + 3 x 2 + 2 x 30 = 166 CPU of 130. Backing out one autocannon leaves
  // 136, still too much; backing out the second leaves 106, which fits. The three gyrostabilizers
  // stay, so 3 swaps remain.
  auto versions = faction_versions({{GYROSTABILIZER, {CALDARI_GYRO}}, {AUTOCANNON, {CALDARI_AUTOCANNON}}});
  auto rows = score_lab_candidate(tables, plain, versions, PVE, CALDARI_SYNC_S);
  ASSERT_TRUE(rows);
  ASSERT_EQ(kinds(*rows),
            (std::vector{LabRowKind::MaxedWithRig, LabRowKind::MostThatFits, LabRowKind::SameModulesNoRig}));
  const LabRow& maxed = (*rows)[0];
  const LabRow& most = (*rows)[1];
  EXPECT_FALSE(maxed.stats.fits);
  EXPECT_EQ(maxed.swaps, 5u);
  EXPECT_EQ(maxed.matched, 5);
  EXPECT_EQ(maxed.top_bonus, 7);
  EXPECT_TRUE(most.stats.fits);
  EXPECT_EQ(most.swaps, 3u);
  EXPECT_EQ(module_types(most.fit), (std::vector<int64_t>{CALDARI_GYRO, CALDARI_GYRO, CALDARI_GYRO, AFTERBURNER,
                                                          AUTOCANNON, AUTOCANNON, BURST_AERATOR, CALDARI_SYNC_S}));
  EXPECT_EQ(most.matched, 3);
  // The result points into the rows handed in, so they have to outlive it.
  EXPECT_EQ(find_lab_base_row(*rows), &most);

  // A plain setup that doesn't fit gets no most that fits.
  Fit heavy = rifter_fit({GYROSTABILIZER, GYROSTABILIZER, GYROSTABILIZER, AFTERBURNER, AUTOCANNON, AUTOCANNON,
                          HUNGRY_RIG});
  // The hungry rig puts even the setup without swaps over its limits, so backing out swaps can't
  // reach a fit that fits. The row without the rig is never taken as the base, which leaves none.
  auto heavy_rows = score_lab_candidate(tables, heavy, versions, PVE, CALDARI_SYNC_S);
  ASSERT_TRUE(heavy_rows);
  EXPECT_EQ(kinds(*heavy_rows), (std::vector{LabRowKind::MaxedWithRig, LabRowKind::SameModulesNoRig}));
  EXPECT_EQ(find_lab_base_row(*heavy_rows), nullptr);
}

TEST(LabBaseRow, IsTheFirstFittingMaxedElseTheFirstMostThatFits) {
  // Only the kind and whether the fit fits are set, as nothing else should sway the choice.
  auto row = [](LabRowKind kind, bool fits) {
    LabRow r;
    r.kind = kind;
    r.stats.fits = fits;
    return r;
  };
  using K = LabRowKind;
  struct Case {
    std::vector<LabRow> rows;
    int want;  // index, -1 for none
  };
  // The third case puts the maxed row second and still expects it: the kind goes before the place
  // in the list. The first two show that a fitting row without the rig is no substitute.
  const Case cases[] = {
      {{row(K::MaxedWithRig, false), row(K::MostThatFits, true), row(K::SameModulesNoRig, true)}, 1},
      {{row(K::MaxedWithRig, false), row(K::SameModulesNoRig, true)}, -1},
      {{row(K::MostThatFits, true), row(K::MaxedWithRig, true)}, 1},
      {{}, -1},
  };
  for (const Case& c : cases) {
    const LabRow* found = find_lab_base_row(c.rows);
    // The pointer's distance from the first row is its index, and it shows that a row of the list
    // itself comes back and not a copy.
    EXPECT_EQ(found ? found - c.rows.data() : -1, c.want);
  }
}

TEST(LabFittingLoad, OrdersChangedSlotsByTheirAddedShareOfTheOutputs) {
  DogmaTables tables = lab_universe();
  const FittingOutputs outputs{100, 50, 400};
  // CPU 20 / 100 + grid 1 / 50; the Caldari version 22 / 100 + 1 / 50.
  EXPECT_DOUBLE_EQ(module_fitting_load(tables, outputs, GYROSTABILIZER), 0.22);
  EXPECT_DOUBLE_EQ(module_fitting_load(tables, {0, 0, 0}, BURST_AERATOR), 100);  // outputs below 1 count as 1
  // Slot 1 is the same in both fits and must not be listed. Slot 3 differs in type but not in
  // load, so it is listed and later sorts to the end.
  Fit first = rifter_fit({CALDARI_GYRO, AFTERBURNER, CALDARI_AUTOCANNON, CALDARI_AFTERBURNER, CALDARI_GYRO});
  Fit second = rifter_fit({GYROSTABILIZER, AFTERBURNER, AUTOCANNON, AFTERBURNER, GYROSTABILIZER});
  std::vector<size_t> changed = list_changed_module_slots(first.modules, second.modules, 0, 5);
  EXPECT_EQ(changed, (std::vector<size_t>{0, 2, 3, 4}));
  // Slots 0 and 4 add the same 0.02, and the stable sort keeps them in slot order. The autocannon
  // in slot 2 adds 30 of 100 CPU and comes first.
  std::stable_sort(changed.begin(), changed.end(), [&](size_t a, size_t b) {
    return compare_swap_fitting_load(tables, outputs, first.modules, second.modules, a, b);
  });
  EXPECT_EQ(changed, (std::vector<size_t>{2, 0, 4, 3}));  // +0.30, +0.02, +0.02, 0
  // The end of the range is excluded: slot 3 differs too but lies outside 1 to 3.
  EXPECT_EQ(list_changed_module_slots(first.modules, second.modules, 1, 3), std::vector<size_t>{2});
  // When one list is shorter, only slots present in both are compared, even if the range goes on
  // to 5.
  EXPECT_EQ(list_changed_module_slots(first.modules, std::span(second.modules).first(2), 0, 5), std::vector<size_t>{0});
}

}  // namespace
}  // namespace brelvix::domain
