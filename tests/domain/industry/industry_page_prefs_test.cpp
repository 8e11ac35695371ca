// The industry pages' preferences read leniently and changed whole: the What to make bar, the
// slot settings, the build plan and the stock targets.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "domain/industry/build_plan.hpp"
#include "domain/industry/make_settings.hpp"
#include "domain/industry/slot_settings.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

// A negative number is treated like a missing one and takes the default, while a number merely out
// of range is clamped: shown -4 gives 25, but shown 1 gives 5. The margin is stored in percent and
// read as a fraction, at most 1.
TEST(MakeSettings, ReadDefaultsForWhatIsMissingNegativeOrNoNumberAndHoldTheRowsWithin5And250) {
  struct Case {
    const char* stored;
    double margin;
    double daily;
    int shown;
  };
  const Case cases[] = {
      {"null", 0.08, 10, 25},
      {"[1]", 0.08, 10, 25},
      {R"({"min_margin_pct": 12, "min_daily": 0, "shown": 7.9})", 0.12, 0, 7},
      {R"({"min_margin_pct": 150, "min_daily": -1, "shown": 300})", 1, 10, 250},
      {R"({"min_margin_pct": "12", "min_daily": null, "shown": 1})", 0.08, 10, 5},
      {R"({"shown": -4})", 0.08, 10, 25},
  };
  for (const Case& c : cases) {
    MakeSettings read = make_settings_from_json(json::parse(c.stored));
    EXPECT_DOUBLE_EQ(read.min_margin, c.margin) << c.stored;
    EXPECT_EQ(read.min_daily, c.daily) << c.stored;
    EXPECT_EQ(read.shown, c.shown) << c.stored;
  }
  const json none;
  // Writing applies the same rules as reading, but keeps percent: 150 becomes 100, -3 becomes the
  // default 10 and 2 becomes 5.
  EXPECT_EQ(make_settings_json(none, 150, -3, 2), json::parse(R"({"min_daily":10,"min_margin_pct":100,"shown":5})"));
  EXPECT_EQ(make_settings_json(none, {}, {}, {}), json::parse(R"({"min_daily":10,"min_margin_pct":8,"shown":25})"));
  // The writer keeps the fraction of 7.5; cutting to a whole number of rows happens on reading, as
  // with 7.9 above.
  EXPECT_EQ(make_settings_json(none, 12.5, 1e9, 7.5),
            json::parse(R"({"min_daily":1e9,"min_margin_pct":12.5,"shown":7.5})"));
  // JSON comparison treats 30 and 30.0 as equal, so the checks above can't see the number type and
  // it needs its own test.
  EXPECT_TRUE(make_settings_json(none, 1, 2, 30)["shown"].is_number_float()) << "numbers with a fraction part";
  // A number the form didn't send, or sent unreadable, keeps the stored one.
  const json stored = json::parse(R"({"min_daily":4.0,"min_margin_pct":12.0,"shown":50.0})");
  EXPECT_EQ(make_settings_json(stored, {}, 3, {}), json::parse(R"({"min_daily":3,"min_margin_pct":12,"shown":50})"));
  // A stored value that is no number is not carried over; it is replaced by the default.
  EXPECT_EQ(make_settings_json(json::parse(R"({"shown":"many"})"), {}, {}, {}),
            json::parse(R"({"min_daily":10,"min_margin_pct":8,"shown":25})"));
}

// The same split as above: a negative bp_max falls back to its default, while 0 away hours rise to
// 1 and 1000 drop to 720, which is 30 days. In skip, entries that aren't text are dropped one by
// one, but a skip that is no array is ignored as a whole.
TEST(SlotSettings, ReadTheirDefaultsAndBounds) {
  SlotSettings none = slot_settings_from_json(json());
  EXPECT_TRUE(none.skip.empty());
  EXPECT_EQ(none.bp_max, 50'000'000);
  EXPECT_EQ(none.min_daily, 5);
  EXPECT_DOUBLE_EQ(none.min_margin, 0.1);
  EXPECT_EQ(none.ore_pct, 0);
  EXPECT_EQ(none.away_hours, 24);
  SlotSettings read = slot_settings_from_json(json::parse(
      R"({"min_margin_pct": 150, "ore_pct": 250, "bp_max": -5, "away_hours": 0, "skip": ["A", 3, null], "min_daily": 2.5})"));
  EXPECT_EQ(read.min_margin, 1);
  EXPECT_EQ(read.ore_pct, 100);
  EXPECT_EQ(read.bp_max, 50'000'000);
  EXPECT_EQ(read.away_hours, 1);
  EXPECT_EQ(read.skip, std::vector<std::string>{"A"});
  EXPECT_EQ(read.min_daily, 2.5);
  EXPECT_EQ(slot_settings_from_json(json::parse(R"({"away_hours": 1000, "bp_max": 7})")).away_hours, 720);
  EXPECT_EQ(slot_settings_from_json(json::parse(R"({"away_hours": "x", "skip": "A"})")).away_hours, 24);
  EXPECT_TRUE(slot_settings_from_json(json::parse(R"({"skip": "A"})")).skip.empty());
}

// The index is the place in the stored array, counting the entries that were skipped. The three
// good lines sit at 0, 4 and 5, and those are the positions a removal needs; their places in the
// returned list would hit the wrong entries.
TEST(BuildPlan, LinesSkipWhatIsNoItemButKeepTheirStoredPositions) {
  json stored = json::parse(R"([{"type_id": 34, "runs": 3, "builder": "Ava"}, {"type_id": 0}, {"type_id": "35"}, 7,
    {"type_id": 36}, {"type_id": 37, "runs": 0, "builder": 5}, {"type_id": -2, "runs": 9}])");
  std::vector<PlanLine> lines = plan_lines_from_json(stored);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].type_id, 34);
  EXPECT_EQ(lines[0].runs, 3);
  EXPECT_EQ(lines[0].builder, "Ava");
  EXPECT_EQ(lines[0].index, 0u);
  EXPECT_EQ(lines[1].type_id, 36);
  EXPECT_EQ(lines[1].runs, 1) << "no runs";
  EXPECT_EQ(lines[1].index, 4u);
  EXPECT_EQ(lines[2].runs, 1) << "runs 0";
  EXPECT_EQ(lines[2].builder, "") << "a builder that is no text";
  EXPECT_EQ(lines[2].index, 5u);
  EXPECT_TRUE(plan_lines_from_json(json::parse(R"({"type_id": 34})")).empty());
}

TEST(BuildPlan, ChangesAppendAndRemoveByPosition) {
  json plan = with_plan_line(json(), 34, 1, "");
  EXPECT_EQ(plan, json::parse(R"([{"builder":"","runs":1,"type_id":34}])"));
  plan = with_plan_line(plan, 34, 2, "Bo");
  plan = with_plan_line(plan, 35, 1, "");
  EXPECT_EQ(plan.size(), 3u) << "the same item twice is two lines";
  // A position past the end changes nothing.
  EXPECT_EQ(without_plan_line(plan, 7), plan);
  // Removing a line moves the later ones down, so Bo's line goes from 1 to 0. A position is good
  // just for the plan it was read from.
  json shifted = without_plan_line(plan, 0);
  EXPECT_EQ(shifted, json::parse(R"([{"builder":"Bo","runs":2,"type_id":34},{"builder":"","runs":1,"type_id":35}])"));
  // A stored value that is no array is dropped and a new plan started.
  EXPECT_EQ(with_plan_line(json::parse(R"({"a": 1})"), 36, 1, ""), json::parse(R"([{"builder":"","runs":1,"type_id":36}])"));
}

// Keys must be whole decimal numbers: a leading plus is accepted, a leading space is not. Values
// must be JSON integers above 0, so 1.5 and the text "4" are left out. A rejected entry doesn't
// affect the others.
TEST(StockTargets, ReadPositiveWholeUnitsUnderDecimalKeysAndChangeOneKey) {
  auto targets = stock_targets_from_json(json::parse(
      R"({"35": 20, "34": 5, "36": 0, "37": -2, "38": 1.5, "x": 4, " 39": 4, "40": "4", "+41": 3})"));
  EXPECT_EQ(targets, (std::map<int64_t, int64_t>{{34, 5}, {35, 20}, {41, 3}}));
  EXPECT_TRUE(stock_targets_from_json(json::parse("[1]")).empty());
  json stored = with_stock_target(json(), 34, 20);
  EXPECT_EQ(stored, json::parse(R"({"34": 20})"));
  stored = with_stock_target(stored, 34, 5);
  EXPECT_EQ(stored, json::parse(R"({"34": 5})"));
  // A target of 0 or less removes the key. Removing the last one leaves an empty object, not null.
  EXPECT_EQ(with_stock_target(stored, 34, 0), json::object());
  EXPECT_EQ(with_stock_target(stored, 35, -2), stored) << "removing what isn't there";
}

}  // namespace
}  // namespace brelvix::domain
