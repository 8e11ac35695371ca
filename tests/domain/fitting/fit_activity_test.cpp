/*
 * Checks that FitActivity::parse accepts pve, pvp and mining, gives the same text back, and
 * refuses other casing, a leading space and empty text.
 */
#include <gtest/gtest.h>

#include "domain/fitting/fit.hpp"

namespace brelvix::domain {
namespace {

TEST(FitActivity, ParsesOnlyTheThreeExactTexts) {
  for (auto text : {"pve", "pvp", "mining"}) {
    auto activity = FitActivity::parse(text);
    ASSERT_TRUE(activity) << text;
    EXPECT_EQ(activity->text(), text);
  }
  for (auto text : {"auto", "PVE", " pve", ""}) EXPECT_FALSE(FitActivity::parse(text)) << text;
}

}  // namespace
}  // namespace brelvix::domain
