#include "domain/gank/contact_plan.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

GankerEntry entry(int64_t id, uint64_t ganks) {
  GankerEntry e;
  e.id = id;
  e.ganks = ganks;
  return e;
}

// Entries 1..count, each with two ganks.
std::vector<GankerEntry> entries(int64_t count) {
  std::vector<GankerEntry> ranked;
  for (int64_t id = 1; id <= count; ++id) ranked.push_back(entry(id, 2));
  return ranked;
}

// `count` contacts of the player's own, with ids far from the ranked ones.
std::set<int64_t> own_contacts(int64_t count) {
  std::set<int64_t> own;
  for (int64_t i = 0; i < count; ++i) own.insert(5'000'000 + i);
  return own;
}

TEST(GankPlanContacts, RoomDependsOnThePlayersOwnContacts) {
  struct Case { int64_t own; size_t added; uint64_t skipped; };
  constexpr Case kCases[] = {
      {0, 300, 100}, {100, 300, 100}, {800, 124, 276}, {923, 1, 399},
      {924, 0, 400}, {1000, 0, 400}, {2000, 0, 400},
  };
  for (const Case& c : kCases) {
    ContactPlan plan = gank_plan_contacts(entries(400), {}, own_contacts(c.own), {});
    EXPECT_EQ(plan.add.size(), c.added) << c.own;
    EXPECT_EQ(plan.skipped, c.skipped) << c.own;
  }
}

TEST(GankPlanContacts, WithoutRoomOnlyRemovalsArePlanned) {
  ContactPlan plan = gank_plan_contacts(entries(3), {3, 1, 2}, own_contacts(1000), {{1, -10}});
  EXPECT_TRUE(plan.add.empty());
  EXPECT_TRUE(plan.change.empty());
  EXPECT_EQ(plan.remove, (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(plan.skipped, 3u);
}

TEST(GankPlanContacts, AddsChangesAndRemovesOnlyItsOwnContacts) {
  std::vector<GankerEntry> ranked = {entry(10, 2), entry(11, 1), entry(12, 3), entry(13, 1),
                                     entry(14, 2)};
  std::set<int64_t> applied = {10, 12, 13, 50, 40};
  // 12 was deleted by the player since it was added; 13 already has the wanted -5.
  std::map<int64_t, int32_t> standings = {{10, -5}, {13, -5}, {40, -10}, {50, -10}};
  std::set<int64_t> own = {14, 77};
  ContactPlan plan = gank_plan_contacts(ranked, applied, own, standings);
  std::vector<ContactChange> add = {{11, -5}, {12, -10}};
  std::vector<ContactChange> change = {{10, -10}};
  EXPECT_EQ(plan.add, add);
  EXPECT_EQ(plan.change, change);
  EXPECT_EQ(plan.remove, (std::vector<int64_t>{40, 50}));
  EXPECT_EQ(plan.skipped, 0u);
}

TEST(GankPlanContacts, APartyOnThePlayersListUsesNoRoom) {
  // 923 own contacts leave room for one mark; the player's own entry 1 must not take it.
  std::set<int64_t> own = own_contacts(922);
  own.insert(1);
  ContactPlan plan = gank_plan_contacts(entries(2), {1}, own, {{1, -10}});
  EXPECT_EQ(plan.add, (std::vector<ContactChange>{{2, -10}}));
  EXPECT_TRUE(plan.change.empty());
  EXPECT_EQ(plan.remove, (std::vector<int64_t>{1}));
}

}  // namespace
}  // namespace brelvix::domain
