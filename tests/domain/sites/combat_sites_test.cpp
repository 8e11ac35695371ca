/*
 * Checks a built-in table of combat sites and two things derived from it: the groups by DED rating
 * with the unrated sites at the end, and the wording of a site's gate limit. Groups hold pointers
 * to sites, not copies, so the sites have to outlive them. The table itself must be one shared
 * object whichever thread asks first.
 */
#include "domain/sites/combat_sites.hpp"

#include <future>
#include <vector>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

const CombatSite& site_named(std::string_view name) {
  for (const CombatSite& site : combat_sites()) {
    if (site.name == name) return site;
  }
  ADD_FAILURE() << "no site " << name;
  // The function returns a reference, so the stand-by site has to be static. ADD_FAILURE marks the
  // test as failed without leaving the function, and the caller goes on with this empty site.
  static const CombatSite none{};
  return none;
}

TEST(CombatSites, GroupsByRatingThenTheUnratedComplexes) {
  std::vector<CombatSiteGroup> groups = list_combat_site_groups();
  struct Want { const char* label; size_t sites; };
  constexpr Want kWant[] = {{"DED 1/10", 5}, {"DED 2/10", 6}, {"DED 3/10", 6},
                            {"DED 4/10", 6}, {"DED 5/10", 6}, {"Unrated complexes", 23}};
  // Must stop the test on a mismatch, since the loop indexes kWant by the groups' count.
  ASSERT_EQ(groups.size(), std::size(kWant));
  for (size_t i = 0; i < groups.size(); ++i) {
    EXPECT_EQ(groups[i].label, kWant[i].label);
    EXPECT_EQ(groups[i].sites.size(), kWant[i].sites) << kWant[i].label;
  }
  // 5 + 4 * 6 + 23 = 52, so the groups together account for the whole table.
  EXPECT_EQ(combat_sites().size(), 52u);
  for (const CombatSite* site : groups[0].sites) EXPECT_NE(site->faction, "Rogue Drones") << site->name;
  EXPECT_EQ(groups[4].sites.back()->name, "Outgrowth Rogue Drone Hive (5/10)");
  EXPECT_EQ(groups[4].sites.back()->faction, "Rogue Drones");
  EXPECT_EQ(groups[5].sites.front()->name, "Angel Hideout");
  EXPECT_EQ(groups[5].sites.back()->name, "Serpentis Vigil");
}

TEST(CombatSites, WordsEachGateLimit) {
  struct Case { const char* site; const char* label; };
  // T3 cruisers are mentioned for cruiser, battlecruiser and unknown limits only; frigate,
  // destroyer and battleship labels stay bare.
  constexpr Case kCases[] = {
      {"Blood Lookout", "Unknown (T3 cruisers allowed)"},
      {"Serpentis Lookout", "Battlecruiser + T3 cruiser"},
      {"Desolate Site", "Cruiser + T3 cruiser"},
      {"Haunted Yard", "Cruiser (no T3 cruiser)"},
      {"Gurista Hideout", "Battleship"},
      {"Angel Creo-Corp Mining", "Destroyer"},
      {"Serpentis Drug Outlet", "Frigate"},
      {"Mul-Zatah Monastery", "Battlecruiser (no T3 cruiser)"},
  };
  for (auto c : kCases) EXPECT_EQ(combat_site_size_label(site_named(c.site)), c.label) << c.site;
  EXPECT_EQ(combat_site_size_label(CombatSite{}), "Unknown");
  CombatSite battleship_gate;
  battleship_gate.size_limit = 5;
  // Size 5 is the battleship, whose label stays the same even with the T3 flag set.
  battleship_gate.t3_cruisers = true;
  EXPECT_EQ(combat_site_size_label(battleship_gate), "Battleship");
}

TEST(CombatSites, ThreadsShareOneTable) {
  std::vector<std::future<const CombatSite*>> askers;
  for (int i = 0; i < 8; ++i) {
    // std::launch::async forces real threads; the default policy may defer each call until get()
    // and run them one after another.
    askers.push_back(std::async(std::launch::async, [] { return combat_sites().data(); }));
  }
  const CombatSite* first = askers.front().get();
  for (size_t i = 1; i < askers.size(); ++i) EXPECT_EQ(askers[i].get(), first);
}

}  // namespace
}  // namespace brelvix::domain
