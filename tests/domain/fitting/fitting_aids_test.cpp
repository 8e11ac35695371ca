// What it takes to make a fit fit: the cheapest fitting implants the estimate lets through, else
// the best fitting module in place of a low-slot module, and the walk over the rig groups.
#include "domain/fitting/fitting_aids.hpp"

#include <gtest/gtest.h>

#include "domain/fitting/lab_universe.hpp"

namespace brelvix::domain {
namespace {

using namespace testing::lab;

constexpr int64_t CPU_HOG = 96501, GRID_HOG = 96502, BIG_CPU_HOG = 96503, HIDDEN_GRID = 96510, CO_PROCESSOR_TWIN = 96402;
constexpr int64_t GRID_1 = 96521;  // GRID_1 + n - 1 gives n percent, n = 1..5

// Adds to the lab universe modules that overrun the hull by known amounts and implants that make
// up for known percentages. The tests rely on these exact ratios, so a change to one number here
// can change which aid is the cheapest that suffices.
DogmaTables aids_universe() {
  DogmaTables t = lab_universe();
  add_type(t, CPU_HOG, "CPU Hog", 59, {{50, 133.9}}, {11, 16});  // 3 % over the Rifter's 130
  add_type(t, GRID_HOG, "Grid Hog", 59, {{30, 42.23}}, {11, 16});  // 3 % over its 41
  add_type(t, BIG_CPU_HOG, "Bigger CPU Hog", 59, {{50, 143}}, {11, 16});
  for (int n = 1; n <= 5; ++n) {
    // Attribute 331 holds the implant's slot. All five share slot 9, so a set can hold only one of
    // them and 1 and 2 percent can't be added up to 3.
    add_type(t, GRID_1 + n - 1, "grid implant", 745, {{331, 9}, {9711, double(n)}}, {9701});
  }
  // Ten percent more powergrid, but not in a way the estimate reads.
  t.effects[9799] = {0, {testing::item_modifier("shipID", 11, 9799, 4)}};
  t.attributes[9799] = {1, true, true};
  // It would lift the powergrid from 41 to 45.1, enough for the grid hog's 42.23, and sits in slot
  // 10, so it can be combined with the implants of slot 9.
  add_type(t, HIDDEN_GRID, "hidden grid implant", 745, {{331, 10}, {9799, 1.1}}, {9799});
  add_type(t, CO_PROCESSOR_TWIN, "Co-Processor Twin", 285, {{30, 1}, {9712, 10}}, {11, 16, 9702});
  t.finish_attributes();
  return t;
}

std::vector<std::vector<int64_t>> implant_lists(const std::vector<ImplantSet>& sets) {
  std::vector<std::vector<int64_t>> out;
  for (const ImplantSet& set : sets) out.push_back(set.implants);
  return out;
}

TEST(ImplantSets, TakeAtMostOnePricedImplantPerSlotCheapestFirst) {
  DogmaTables tables = aids_universe();
  const int64_t a = GRID_1, b = GRID_1 + 1, c = HIDDEN_GRID;  // a and b share the lower slot
  // The last two entries must drop out: one has no price, the other is a module without an implant
  // slot. The rest give (none, a or b) x (none or c), six sets. All cost nothing, so the expected
  // order is that of the walk itself, slot by slot with the empty choice first.
  std::vector<FittingAidCandidate> free{{0.0, a}, {0.0, b}, {0.0, c}, {std::nullopt, GRID_1 + 2}, {0.0, CPU_HOG}};
  EXPECT_EQ(implant_lists(list_implant_sets(tables, free)),
            (std::vector<std::vector<int64_t>>{{}, {c}, {a}, {a, c}, {b}, {b, c}}));
  // The sums are 0, 1, 2, 3, 3 and 5. The set of a alone and the set of b and c both cost 3, and
  // the tie keeps the order of the walk, where a comes first.
  std::vector<FittingAidCandidate> priced{{3.0, a}, {1.0, b}, {2.0, c}};
  EXPECT_EQ(implant_lists(list_implant_sets(tables, priced)),
            (std::vector<std::vector<int64_t>>{{}, {b}, {c}, {a}, {b, c}, {a, c}}));
}

TEST(FittingAids, TheEstimateAdmitsOnlyImplantsThatCanCoverTheShortfall) {
  DogmaTables tables = aids_universe();
  struct Case {
    const char* name;
    std::array<double, 5> prices;  // of the 1 % to 5 % implants
    int64_t want;
  };
  // The grid hog needs 42.23 of 41, so 2 percent (41.82) falls short and 3 percent just reaches
  // it. The 1 and 2 percent implants are the cheaper ones in both cases, so a search by price
  // alone would pick wrongly.
  const Case cases[] = {
      {"the cheapest of 3, 4 and 5 %", {1, 2, 30, 20, 10}, GRID_1 + 4},
      {"3 % is enough", {1, 2, 5, 20, 10}, GRID_1 + 2},
  };
  for (const Case& c : cases) {
    std::vector<FittingAidCandidate> implants{{0.5, HIDDEN_GRID}};  // would fit, but the estimate can't see it
    // Here n starts at 0, so GRID_1 + n is the implant of n + 1 percent, in step with the prices.
    for (int n = 0; n < 5; ++n) implants.push_back({c.prices[n], GRID_1 + n});
    auto aid = search_fitting_aids(tables, rifter_fit({GRID_HOG}), implants, {}, PVE, {});
    ASSERT_TRUE(aid) << c.name;
    EXPECT_EQ(aid->implants, std::vector<int64_t>{c.want}) << c.name;
    EXPECT_FALSE(aid->swap) << c.name;
    EXPECT_TRUE(aid->stats.fits) << c.name;
  }
  // A fit that fits needs nothing.
  EXPECT_FALSE(search_fitting_aids(tables, rifter_fit({GYROSTABILIZER}), std::vector<FittingAidCandidate>{{1.0, GRID_1}},
                                   {}, PVE, {}));
}

TEST(FittingAids, ImplantsThatSufficeComeBeforeAnyModule) {
  DogmaTables tables = aids_universe();
  // The implant costs a billion times as much as the module and must still win: modules are turned
  // to only when no set of implants is enough. It has to raise the CPU from 130 to the 133.9 the
  // fit needs.
  std::vector<FittingAidCandidate> implants{{1e9, CPU_IMPLANT_3}};
  std::vector<FittingAidCandidate> modules{{1.0, CO_PROCESSOR}};
  auto aid = search_fitting_aids(tables, rifter_fit({CPU_HOG}), implants, modules, PVE, {});
  ASSERT_TRUE(aid);
  EXPECT_FALSE(aid->swap);
  EXPECT_EQ(aid->implants, std::vector<int64_t>{CPU_IMPLANT_3});
  EXPECT_EQ(aid->cost, 1e9);
}

TEST(FittingAids, OfEqualModuleSwapsTheCheaperWinsAndAnUnpricedOneIsNeverTried) {
  DogmaTables tables = aids_universe();
  Fit fit = rifter_fit({BIG_CPU_HOG, AUTOCANNON});  // 153 CPU of 130; implants can't help
  struct Case {
    const char* name;
    std::vector<FittingAidCandidate> modules;
    int64_t want;
    double cost;
  };
  // Both modules bring the same gain, so price decides, and at equal price the place in the list.
  // An unpriced module is passed over even when it stands first.
  const Case cases[] = {
      {"cheaper second", {{10.0, CO_PROCESSOR}, {5.0, CO_PROCESSOR_TWIN}}, CO_PROCESSOR_TWIN, 5},
      {"equal price: the first", {{5.0, CO_PROCESSOR}, {5.0, CO_PROCESSOR_TWIN}}, CO_PROCESSOR, 5},
      {"unpriced", {{std::nullopt, CO_PROCESSOR}, {7.0, CO_PROCESSOR_TWIN}}, CO_PROCESSOR_TWIN, 7},
  };
  for (const Case& c : cases) {
    auto aid = search_fitting_aids(tables, fit, {}, c.modules, PVE, {});
    ASSERT_TRUE(aid) << c.name;
    ASSERT_TRUE(aid->swap) << c.name;
    // The first of the pair is the type taken out, the second the type put in.
    EXPECT_EQ(aid->swap->first, BIG_CPU_HOG) << c.name;
    EXPECT_EQ(aid->swap->second, c.want) << c.name;
    // With no implants in the result, the cost is the price of the module put in.
    EXPECT_EQ(aid->cost, c.cost) << c.name;
  }
  EXPECT_FALSE(search_fitting_aids(tables, fit, {}, std::vector<FittingAidCandidate>{{std::nullopt, CO_PROCESSOR}},
                                   PVE, {}));
}

TEST(FittingAids, DropImplantsInTheSlotsASetUses) {
  DogmaTables tables = aids_universe();
  std::vector<int64_t> implants{CPU_IMPLANT_1, GRID_1, HIDDEN_GRID};
  // The grid implant sits in slot 9 and the CPU implant in slot 6, so both go; the hidden one in
  // slot 10 stays.
  EXPECT_EQ(drop_implants_in_used_slots(tables, implants, std::vector<int64_t>{9, 6}),
            std::vector<int64_t>{HIDDEN_GRID});
  // A type without the slot attribute gives 0, which marks it as no implant.
  EXPECT_EQ(implant_slot(tables, CPU_HOG), 0);
}

TEST(LabSearchPerFaction, YieldsTheChosenFactionsGroupsEachWithItsAids) {
  DogmaTables tables = aids_universe();
  Fit plain = rifter_fit({GYROSTABILIZER, GYROSTABILIZER, GYROSTABILIZER, AFTERBURNER, AUTOCANNON, AUTOCANNON,
                          BURST_AERATOR});
  auto versions = faction_versions({{GYROSTABILIZER, {CALDARI_GYRO, SERPENTIS_GYRO}}, {AUTOCANNON, {CALDARI_AUTOCANNON}}});
  // Both calls must return rows, since the results are dereferenced unchecked: each rig has to
  // match the hull's size, belong to a faction and fit the calibration.
  std::vector<std::vector<LabRow>> groups{*score_lab_candidate(tables, plain, versions, PVE, CALDARI_SYNC_S),
                                          *score_lab_candidate(tables, plain, versions, PVE, SERPENTIS_SYNC_S)};
  const FitStats plain_stats = compute_fit_stats(tables, plain);
  // The dearer implant comes first, so a search that took the first sufficient one would not reach
  // the cost expected below.
  std::vector<FittingAidCandidate> implants{{20e6, CPU_IMPLANT_3}, {5e6, CPU_IMPLANT_1}};
  std::vector<FittingAidCandidate> modules{{1e6, CO_PROCESSOR}};
  struct Case {
    const char* faction;
    std::vector<std::string_view> want;
  };
  // The word "all" keeps every group in the order given. A name has to match exactly, upper and
  // lower case included, and a faction without a group gives an empty result, not an error.
  for (const Case& c : {Case{"all", {"Caldari Navy", "Shadow Serpentis"}}, Case{"Caldari Navy", {"Caldari Navy"}},
                        Case{"Republic Fleet", {}}, Case{"caldari navy", {}}}) {
    auto found = run_lab_search_per_faction(groups, c.faction, tables, implants, modules, PVE, plain_stats);
    std::vector<std::string_view> names;
    for (const LabFactionGroup& group : found) names.push_back(group.rows.front().faction->name);
    EXPECT_EQ(names, c.want) << c.faction;
  }
  auto caldari = run_lab_search_per_faction(groups, "Caldari Navy", tables, implants, modules, PVE, plain_stats);
  ASSERT_EQ(caldari.size(), 1u);
  // 166 CPU: a co-processor in place of a Caldari gyrostabilizer leaves 144 of 143, and the 1 %
  // implant covers the rest.
  ASSERT_TRUE(caldari[0].aids);
  // The Caldari gyrostabilizer taken out uses 22 CPU, so 166 falls to 144, while the co-processor
  // raises the output from 130 to 143. The cost is 1e6 for the module and 5e6 for the cheaper
  // implant.
  EXPECT_EQ(caldari[0].aids->swap, (std::pair<int64_t, int64_t>{CALDARI_GYRO, CO_PROCESSOR}));
  EXPECT_EQ(caldari[0].aids->implants, std::vector<int64_t>{CPU_IMPLANT_1});
  EXPECT_EQ(caldari[0].aids->cost, 6e6);
  EXPECT_TRUE(caldari[0].aids->stats.fits);
  // The Serpentis set fits as it is (three gyrostabilizers only): no aids.
  auto all = run_lab_search_per_faction(groups, "all", tables, implants, modules, PVE, plain_stats);
  // The Serpentis group is at index 1 because the groups keep the order they were handed in.
  EXPECT_FALSE(all[1].aids);
}

}  // namespace
}  // namespace brelvix::domain
