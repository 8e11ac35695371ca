/*
 * Checks the figures shown for an item that can be built: how many runs to plan, how many the
 * stock allows, how long the blueprint takes to pay off, and margin, capital and ore share. Most
 * tests fill in just the fields of a costed item that the figure reads and leave the rest at their
 * defaults. The cases lean on the edges, where a division by zero, a NaN or a rounding step
 * decides the answer.
 */
#include "domain/industry/item_figures.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

CostedItem item(double units_per_day, int64_t per_run) {
  CostedItem made;
  made.blueprint.product_qty = per_run;
  made.units_per_day = units_per_day;
  return made;
}

TEST(ItemFigures, RunsADayCoverTheDailyUnitsAndNoMoreThanTheCopiesMake) {
  struct Case {
    const char* what;
    double units_per_day;
    int64_t per_run;
    std::optional<int64_t> copy_units;
    int64_t runs;
  };
  // Runs round up, so 25 units at 10 a run need 3. An empty copy limit sets no cap, while 20 units
  // from copies cap the 5 runs at 2. The result stays at 1 or more, even for NaN or when the
  // copies make less than a run.
  const Case cases[] = {
      {"25 a day at 10 a run", 25, 10, {}, 3},
      {"4 a day at 10 a run", 4, 10, {}, 1},
      {"nothing a day", 0, 10, {}, 1},
      {"not a number", std::nan(""), 10, {}, 1},
      {"copies make 20 units", 45, 10, 20, 2},
      {"copies make less than a run", 45, 10, 5, 1},
  };
  for (const Case& c : cases) {
    CostedItem made = item(c.units_per_day, c.per_run);
    made.copy_units = c.copy_units;
    EXPECT_EQ(runs_a_day(made), c.runs) << c.what;
  }
}

TEST(ItemFigures, RunsToPlanStopAtTheBestCopysRunsLeft) {
  CostedItem made = item(12.5, 10);
  EXPECT_EQ(runs_to_plan(made), 2);
  // The third value is the runs left: 1 cuts the plan from 2 runs to 1, while the -1 below sets no
  // limit.
  made.copies = {{"Ava", 1, 1, 10, 20}};
  EXPECT_EQ(runs_to_plan(made), 1);
  made.copies = {{"Ava", 1, -1, 10, 20}};
  EXPECT_EQ(runs_to_plan(made), 2);
  // Such a count does not fit in 64 bits, and casting it straight from double would be undefined,
  // so the result stops at the largest value.
  EXPECT_EQ(runs_to_plan(item(1e30, 1)), std::numeric_limits<int64_t>::max());
}

TEST(ItemFigures, RunsOnHandTakeEachMaterialFromItsOwnStock) {
  CostedItem made = item(10, 1);
  // The second value is the need per run. A stock of 250 covers 2 runs of the first line and 60
  // covers 2 of the second; the scarcest material decides.
  made.cost.lines = {{34, 100, 5}, {35, 30, 10}, {36, 0, 1}};
  struct Case {
    const char* what;
    LocationStock stock;
    int64_t runs;
  };
  const Case cases[] = {
      {"materials for two runs", {{34, 250}, {35, 60}}, 2},
      {"one material short", {{34, 250}}, 0},
      {"the product itself at home", {{587, 1000}}, 0},
      {"a line needing none counts nothing", {{34, 100}, {35, 30}}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(runs_on_hand(made, c.stock), c.runs) << c.what;
  // With no line to limit the runs, the answer is 0 rather than an endless number.
  made.cost.lines = {{36, 0, 1}};
  EXPECT_EQ(runs_on_hand(made, {{36, 5}}), 0) << "no line needs any";
}

TEST(ItemFigures, PaybackReadsInMinutesHoursOrDays) {
  struct Case {
    double price;
    double isk_per_day;
    std::optional<std::string> text;
  };
  // At 24 a day the item earns 1 an hour, so the price reads directly as hours. Days start at 48
  // hours and minutes below 1 hour; 60 hours are 2.5 days, shown as 3.
  const Case cases[] = {
      {47, 24, "47 h"}, {48, 24, "2 days"}, {0.5, 24, "30 min"}, {1, 24, "1 h"}, {10, 0, std::nullopt},
      {60, 24, "3 days"}, {36.5, 24, "37 h"}, {0.025, 24, "2 min"},  // halves away from zero
  };
  for (const Case& c : cases) {
    CostedItem made;
    made.blueprint_price = c.price;
    made.isk_per_day = c.isk_per_day;
    EXPECT_EQ(payback_time(made), c.text) << c.price;
  }
  EXPECT_EQ(payback_time(CostedItem{.isk_per_day = 5}), std::nullopt) << "no price";
}

TEST(ItemFigures, HoursReadInDaysHoursOrMinutes) {
  struct Case {
    double seconds;
    const char* text;
  };
  // The unit is picked before rounding, so 47.9 hours read "48 h" and not "2 days".
  const Case cases[] = {{48 * 3600, "2 days"}, {47.9 * 3600, "48 h"}, {3600, "1 h"},       {59 * 60, "59 min"},
                        {60 * 3600, "3 days"}, {90 * 60, "2 h"},      {0, "0 min"},        {36.5 * 3600, "37 h"},
                        {150, "3 min"}};
  for (const Case& c : cases) EXPECT_EQ(hours_text(c.seconds / 3600), c.text) << c.seconds;
}

TEST(ItemFigures, MarginOrePercentAndCapital) {
  CostedItem made;
  made.cost = {.units = 0, .material_cost = 600, .job_fee = 100, .output_value = 1000};
  made.units_per_day = 3;
  // What is left after materials and fee, as a share of the output: (1000 - 600 - 100) / 1000.
  EXPECT_DOUBLE_EQ(margin_of(made.cost), 0.3);
  // Only materials tie up capital here, not the job fee: 600 x 3 = 1800.
  EXPECT_DOUBLE_EQ(capital_a_day(made), 1800) << "0 units divide by 1";
  EXPECT_EQ(margin_of(CostBreakdown{}), 0);
  made.ore_share = 0.996;
  // The percentage is cut, not rounded, so 99.6 does not read as 100; the full 100 appears below
  // once everything comes from ore.
  EXPECT_EQ(ore_percent(made), 99);
  made.all_from_ore = true;
  EXPECT_EQ(ore_percent(made), 100);
}

}  // namespace
}  // namespace brelvix::domain
