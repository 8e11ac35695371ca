/*
 * Checks the order in which pilots are offered for building: more manufacturing slots first, then
 * the higher sum of Industry and Advanced Industry, then the order they came in. The helpers turn
 * short skill lists into pilots and the sorted result into names.
 */
#include "domain/industry/build_order.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

const SkillIds kBuildSkillIds{
    {"Industry", 1}, {"Advanced Industry", 2}, {"Mass Production", 3}, {"Advanced Mass Production", 4}};

IndustryPilot pilot(std::string name, int32_t industry, int32_t advanced_industry, int32_t mass, int32_t advanced_mass) {
  IndustryPilot p;
  p.name = std::move(name);
  p.skills = {{1, industry}, {2, advanced_industry}, {3, mass}, {4, advanced_mass}};
  return p;
}

// The sort rearranges pointers into the caller's vector, so names are copied out before that
// vector goes away.
std::vector<std::string> order(const std::vector<IndustryPilot>& pilots, const SkillIds& ids) {
  std::vector<const IndustryPilot*> refs;
  for (const IndustryPilot& p : pilots) refs.push_back(&p);
  sort_pilots_by_build_slots(refs, ids);
  std::vector<std::string> names;
  for (const IndustryPilot* p : refs) names.push_back(p->name);
  return names;
}

using Names = std::vector<std::string>;

// Zed, Abe and Max tie on four slot levels and a total of 5, so they stay as given. Trained wins
// by 12 to 10; it would lose if Mass Production 9 counted in full or if Industry were cut to 5.
TEST(BuildOrder, SlotsFirstThenIndustryTotalThenScanOrder) {
  EXPECT_EQ(order({pilot("B", 5, 5, 3, 0), pilot("A", 1, 0, 4, 0)}, kBuildSkillIds), (Names{"A", "B"}));
  EXPECT_EQ(order({pilot("Six", 5, 1, 4, 0), pilot("Seven", 5, 2, 4, 0)}, kBuildSkillIds), (Names{"Seven", "Six"}));
  EXPECT_EQ(order({pilot("Zed", 4, 1, 2, 2), pilot("Abe", 5, 0, 4, 0), pilot("Max", 3, 2, 0, 4)}, kBuildSkillIds),
            (Names{"Zed", "Abe", "Max"}));
  // Mass Production above 5 counts as 5 for slots; the Industry total is not clamped.
  EXPECT_EQ(order({pilot("Capped", 5, 5, 9, 0), pilot("Trained", 12, 0, 5, 0)}, kBuildSkillIds),
            (Names{"Trained", "Capped"}));
}

TEST(BuildOrder, UnknownSlotSkillsLeaveTheIndustryTotal) {
  const SkillIds industry_only{{"Industry", 1}, {"Advanced Industry", 2}};
  EXPECT_EQ(order({pilot("Slots", 1, 0, 5, 5), pilot("Industry", 5, 3, 0, 0)}, industry_only),
            (Names{"Industry", "Slots"}));
  EXPECT_EQ(order({pilot("Alone", 1, 0, 0, 0)}, kBuildSkillIds), (Names{"Alone"}));
}

}  // namespace
}  // namespace brelvix::domain
