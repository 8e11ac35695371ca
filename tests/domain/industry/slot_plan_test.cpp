/*
 * Checks how free industry slots are shared out among pilots and products. The first tests feed
 * plain numbers to the greedy assignment and to the slot counter. The SlotPlanTest cases fill one
 * scan result through pilot() and item(), then plan() runs the whole build, from choosing pilots
 * and items to giving each job a blueprint and runs. The plan reaches its pilots and items through
 * pointers, so leave result_ unchanged while reading one.
 */
#include "domain/industry/slot_plan.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

constexpr int64_t INDUSTRY = 3380;
constexpr int64_t MASS_PRODUCTION = 3387;

// The leading false and 0 mean that no number of blueprint copies limits the jobs; the copies case
// below spells out true and 2 instead.
SlotCandidate candidate(double value, double cap) { return {false, 0, value, cap}; }

struct Pick {
  size_t candidate;
  size_t pilot;
  double units;
};

std::vector<Pick> picks(const std::vector<SlotAssignment>& assignments) {
  std::vector<Pick> made;
  for (const SlotAssignment& a : assignments) made.push_back({a.candidate, a.pilot, a.units_per_day});
  return made;
}

// This and the printer sit in the same namespace as Pick so that GoogleTest finds them by
// argument-dependent lookup.
bool operator==(const Pick& a, const Pick& b) {
  return a.candidate == b.candidate && a.pilot == b.pilot && a.units == b.units;
}
std::ostream& operator<<(std::ostream& out, const Pick& p) {
  return out << "(" << p.candidate << ", " << p.pilot << ", " << p.units << ")";
}

TEST(SlotAssignments, TheGreedyFillsEachSlotWithTheJobWorthMost) {
  struct Case {
    const char* what;
    std::vector<SlotCandidate> candidates;
    std::vector<uint64_t> free;
    SlotYields yields;
    std::vector<Pick> made;
  };
  // The yields list, for each candidate, pairs of pilot and units a day. Pilot 1 with 96 units and
  // one option goes before pilot 0 with 100 and two options, which keeps the more flexible pilot
  // for later; at 94 the larger yield wins. A job is worth value times units, so 2 * 10 ties with
  // 1 * 20 and the lower index goes first.
  const Case cases[] = {
      {"a cap of 10 at 8 a slot: 8, then 2, then nothing", {candidate(1, 10)}, {3}, {{{0, 8}}}, {{0, 0, 8}, {0, 0, 2}}},
      {"96% of the best with fewer options takes the job",
       {candidate(1, 1000), candidate(0.5, 1000)}, {1, 1}, {{{0, 100}, {1, 96}}, {{0, 10}}},
       {{0, 1, 96}, {0, 0, 100}}},
      {"94% does not", {candidate(1, 1000), candidate(0.5, 1000)}, {1, 1}, {{{0, 100}, {1, 94}}, {{0, 10}}},
       {{0, 0, 100}, {0, 1, 94}}},
      {"equal values: fewer options, then the lower index",
       {candidate(1, 1000), candidate(1, 1)}, {1, 1, 1}, {{{0, 50}, {1, 50}, {2, 50}}, {{0, 1}}},
       {{0, 1, 50}, {0, 2, 50}, {0, 0, 50}}},
      {"equal best values: the earlier candidate first", {candidate(2, 10), candidate(1, 20)}, {1}, {{{0, 10}}, {{0, 20}}},
       {{0, 0, 10}}},
      {"copies bound the jobs", {{true, 2, 1, 1000}}, {5}, {{{0, 10}}}, {{0, 0, 10}, {0, 0, 10}}},
      {"nothing worth anything", {candidate(0, 10), candidate(1, -1), candidate(1, std::nan(""))}, {2},
       {{{0, 1}}, {{0, 1}}, {{0, 1}}}, {}},
      {"no free slot", {candidate(1, 10)}, {0}, {{{0, 8}}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(picks(plan_slot_assignments(c.candidates, c.free, c.yields)), c.made) << c.what;
}

TEST(SlotAssignments, AnEndAtNowHasEndedAndFreeSlotsNeverGoBelowZero) {
  std::vector<std::string> ends = {"2026-08-18T12:00:01Z", "2026-08-18T12:00:00Z", "2026-08-18T09:00:00Z",
                                   "2026-08-18T11:00:00Z", "2026-08-19T00:00:00Z"};
  PilotSlotStatus status = pilot_slot_status(5, ends, "2026-08-18T11:00:00Z");
  // At 11:00 the jobs that end at 09:00 and 11:00 no longer hold a slot, so 5 - 3 = 2 are free.
  // The three still running come back sorted by their end.
  EXPECT_EQ(status.free, 2u);
  EXPECT_EQ(status.finishing,
            (std::vector<std::string>{"2026-08-18T12:00:00Z", "2026-08-18T12:00:01Z", "2026-08-19T00:00:00Z"}));
  // Five running jobs against two slots must give 0, since an unsigned 2 - 5 would wrap to a huge
  // count.
  EXPECT_EQ(pilot_slot_status(2, ends, "2026-01-01T00:00:00Z").free, 0u);
}

class SlotPlanTest : public ::testing::Test {
 protected:
  SlotPlanTest() {
    result_.skill_ids = {{"Industry", INDUSTRY}, {"Mass Production", MASS_PRODUCTION}};
  }
  // Finish changing the returned pilot before adding another, because emplace_back can move the
  // elements and leave the reference dangling. The same holds for item().
  IndustryPilot& pilot(std::string name, int32_t mass_production = 0) {
    IndustryPilot& added = result_.pilots.emplace_back();
    added.name = std::move(name);
    added.skills = {{INDUSTRY, 5}, {MASS_PRODUCTION, mass_production}};
    return added;
  }
  // 1 unit a run, 10,800 s a run at Industry 5 (0.8 of 13,500): 8 a slot a day.
  CostedItem& item(int64_t id, std::vector<std::string> builders) {
    // A day of 86,400 s divided by 10,800 gives the 8. The margin is (1000 - 600) / 1000 = 40%,
    // and the default share of 0.1 leaves room for 100 units a day.
    CostedItem& added = result_.items.emplace_back();
    added.blueprint.product_id = id;
    added.blueprint.product_qty = 1;
    added.blueprint.time = 13500;
    added.time_efficiency = 0;
    added.builders = std::move(builders);
    added.cost.units = 1;
    added.cost.material_cost = 600;
    added.cost.output_value = 1000;
    added.daily_volume = 1000;
    added.blueprint_price = 1e6;
    return added;
  }
  SlotPlan plan(SlotSettings settings = {}, double share = 0.1) {
    // Replaces whatever the caller set, so that the daily minimum does not drop the small jobs
    // these cases use.
    settings.min_daily = 0;
    return build_slot_plan(result_, settings, share, {});
  }
  IndustryScanResult result_;
};

TEST_F(SlotPlanTest, PilotsNeedIndustryAndNoSkipAndHaveTheirSlots) {
  pilot("Ava", 4);
  pilot("Bo").skills.erase(INDUSTRY);
  pilot("Cy");
  SlotSettings skip_cy;
  skip_cy.skip = {"Cy"};
  SlotPlan made = plan(skip_cy);
  ASSERT_EQ(made.pilots.size(), 1u);
  EXPECT_EQ(made.pilots[0]->name, "Ava");
  // Mass Production 4 adds four slots to the basic one.
  EXPECT_EQ(made.slots, std::vector<uint64_t>{5});
  result_.skill_ids.erase("Industry");
  EXPECT_TRUE(plan().pilots.empty()) << "no Industry in the skill names";
}

TEST_F(SlotPlanTest, TwoCopiesGiveTwoJobsOnlyToTheirOwners) {
  pilot("Ava", 5);
  pilot("Bo", 5);
  CostedItem& copied = item(1, {"Ava", "Bo"});
  copied.copies = {{"Bo", 11, 3, 10, 20}, {"Bo", 12, 3, 10, 20}};
  copied.copy_units = 20;
  // A tenth of a million units is far more than two jobs make, so demand cannot be what stops the
  // plan at two.
  copied.daily_volume = 1e6;
  SlotPlan made = plan();
  ASSERT_EQ(made.jobs.size(), 2u);
  for (const SlotJob& job : made.jobs) {
    EXPECT_EQ(made.pilots[job.assignment.pilot]->name, "Bo");
    EXPECT_EQ(job.blueprint.source, SlotBlueprint::Source::Copy);
    EXPECT_EQ(job.runs, 3) << "a copy never gets more runs than it has left";
  }
  EXPECT_DOUBLE_EQ(made.jobs[0].assignment.units_per_day + made.jobs[1].assignment.units_per_day, 16)
      << "two jobs of 8: the copies bound the jobs, not the units";
}

TEST_F(SlotPlanTest, LaterPassesFillWhatTheFittingItemsLeave) {
  pilot("Ava", 0);  // 1 slot
  pilot("Bo", 2);  // 3 slots
  SlotSettings settings;
  settings.ore_pct = 80;
  settings.min_margin = 0.3;
  item(1, {"Ava", "Bo"}).all_from_ore = true;  // fits, 8 a day of 10 shared
  CostedItem& outside = item(2, {"Bo"});  // outside the materials, little ore
  outside.cost.output_value = 1200;
  outside.daily_volume = 800;  // one job takes it all
  CostedItem& mostly = item(3, {"Bo"});
  mostly.ore_share = 0.75;
  mostly.daily_volume = 800;
  item(4, {"Bo"}).cost.output_value = 800;  // a margin of 25%: under
  // Item 1 has room for 1000 * 0.01 = 10 units: Ava makes 8 and Bo the other 2. Item 3 goes before
  // item 2, although item 2 earns 600 a unit against 400, because its materials come closer to the
  // ore setting.
  SlotPlan made = plan(settings, 0.01);
  std::vector<std::pair<size_t, std::string>> order;
  for (const SlotAssignment& a : made.assignments) {
    order.push_back({static_cast<size_t>(made.items[a.candidate].item->blueprint.product_id), made.pilots[a.pilot]->name});
  }
  EXPECT_EQ(order, (std::vector<std::pair<size_t, std::string>>{{1, "Ava"}, {1, "Bo"}, {3, "Bo"}, {2, "Bo"}}));
  EXPECT_EQ(made.items[3].slot_class, SlotClass::UnderMargin);
}

TEST_F(SlotPlanTest, ABlueprintMustBeHeldOrCostAtMostTheLimit) {
  pilot("Ava", 5);
  // With neither a price nor a held blueprint, item 1 drops out. Item 4 has no price either but
  // stays through the one its pilot holds; -1 runs mark an original.
  item(1, {"Ava"}).blueprint_price.reset();
  item(2, {"Ava"}).blueprint_price = 50'000'000;
  item(3, {"Ava"}).blueprint_price = 50'000'001;
  CostedItem& owned = item(4, {"Ava"});
  owned.blueprint_price.reset();
  owned.copies = {{"Ava", 7, -1, 10, 20}};
  SlotPlan made = plan();
  std::vector<int64_t> items;
  for (const SlotItem& planned : made.items) items.push_back(planned.item->blueprint.product_id);
  EXPECT_EQ(items, (std::vector<int64_t>{2, 4}));
}

TEST_F(SlotPlanTest, JobsQueueTheRunsForTheTimeAwayAndBuyTheBlueprintsNotHeld) {
  pilot("Ava", 5);
  CostedItem& cheap = item(1, {"Ava"});
  cheap.copies = {{"Ava", 7, -1, 10, 20}};
  cheap.daily_volume = 240;  // 24 a day at 10%: three slots of 8
  SlotSettings settings;
  settings.away_hours = 24;
  SlotPlan made = plan(settings);
  ASSERT_EQ(made.jobs.size(), 3u);
  // 24 hours at 10,800 s a run makes 8 runs. The held original serves one job, the second job buys
  // a blueprint and the third needs yet another.
  EXPECT_EQ(made.jobs[0].blueprint.source, SlotBlueprint::Source::Original);
  EXPECT_EQ(made.jobs[0].runs, 8);
  EXPECT_DOUBLE_EQ(made.jobs[0].job_seconds, 8 * 10800);
  EXPECT_DOUBLE_EQ(made.jobs[0].materials_a_day, 600 * 8);
  EXPECT_EQ(made.jobs[1].blueprint.source, SlotBlueprint::Source::Bought);
  EXPECT_FALSE(made.jobs[1].blueprint.another);
  EXPECT_EQ(made.jobs[1].blueprint.price, 1e6);
  EXPECT_TRUE(made.jobs[2].blueprint.another);

  // Demand for a tenth of a unit a day still gives a job of one whole run.
  result_.items[0].daily_volume = 1;  // 0.1 a day
  EXPECT_EQ(plan(settings).jobs.at(0).runs, 1);
}

}  // namespace
}  // namespace brelvix::domain
