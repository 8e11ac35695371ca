/*
 * Tests walks over the gate map read from a universe database: routes and reach confined to high
 * security, rings of jumps beyond that area, and plain reach from several starts. Tests write the
 * small map below into the test's data folder before asking, or leave it out to see what a missing
 * file gives. The last tests cover a replaced file and one without the expected tables.
 */
#include "app/readmodel/jump_walks.hpp"

#include <gtest/gtest.h>

#include "readmodel_fixture.hpp"

namespace brelvix::app {
namespace {

// High security: 1 (1.0), 2 (0.9), 5 (0.45), 8 (0.6). Low: 3 (0.449), 4 (0.2), 7 (-0.3).
//   1 - 2 - 3 - 4 - 8
//   |       |
//   5 ------+       7 (no gates), 6 (in no row at all)
class JumpWalksTest : public ReadmodelTest {
 protected:
  std::filesystem::path universe_path() { return home_.data() / "universe.db"; }
  // The file object closes its database when this returns, before a walk opens it.
  void map() {
    UniverseFile file(universe_path());
    file.system(1, "One", 1.0).system(2, "Two", 0.9).system(3, "Three", 0.449).system(4, "Four", 0.2);
    file.system(5, "Five", 0.45).system(7, "Seven", -0.3).system(8, "Eight", 0.6);
    file.gate(1, 2).gate(2, 3).gate(3, 4).gate(4, 8).gate(1, 5).gate(3, 5);
  }
};

TEST_F(JumpWalksTest, HighsecJumpsAvoidLowSecurity) {
  map();
  EXPECT_EQ(highsec_jumps_between(1, 5), 1u) << "0.45 is high security";
  EXPECT_EQ(highsec_jumps_between(2, 5), 2u);
  // 8 itself is high security (0.6), but each route to it passes 3 and 4. A low-security goal such
  // as 3 is refused as well.
  EXPECT_EQ(highsec_jumps_between(1, 8), std::nullopt) << "only through 0.449";
  EXPECT_EQ(highsec_jumps_between(1, 3), std::nullopt);
  EXPECT_EQ(highsec_jumps_between(4, 4), 0u) << "equal ids whatever their security";
  EXPECT_EQ(highsec_jumps_between(0, 1), std::nullopt);
  EXPECT_EQ(highsec_jumps_between(1, -2), std::nullopt);
}

TEST_F(JumpWalksTest, HighsecReachStaysInsideHighSecurity) {
  map();
  EXPECT_EQ(highsec_systems_within(2, NO_DEPTH_LIMIT), (JumpDepths{{2, 0}, {1, 1}, {5, 2}}));
  EXPECT_EQ(highsec_systems_within(2, 1), (JumpDepths{{2, 0}, {1, 1}}));
  // 4 borders 8, which is high security, yet a walk starting in low security does not leave its
  // start.
  EXPECT_EQ(highsec_systems_within(4, 3), (JumpDepths{{4, 0}}));
}

TEST_F(JumpWalksTest, RingsCountJumpsOutsideTheHighsecArea) {
  map();
  // Each pair is the jumps inside the connected high-security area, then the jumps beyond it. 8
  // counts as outside despite its 0.6, because it is reached through 3 and 4: one jump to 2, then
  // three more.
  EXPECT_EQ(highsec_jump_rings(1), (HighsecReach{{1, {0, 0}},
                                                 {2, {1, 0}},
                                                 {5, {1, 0}},
                                                 {3, {1, 1}},  // claimed by 2: same depth as 5, lower id
                                                 {4, {1, 2}},
                                                 {8, {1, 3}}}));
  // A low-security start is an area of its own, so the first number stays 0 and the second is the
  // plain jump distance.
  EXPECT_EQ(highsec_jump_rings(4), (HighsecReach{{4, {0, 0}},
                                                 {3, {0, 1}},
                                                 {8, {0, 1}},
                                                 {2, {0, 2}},
                                                 {5, {0, 2}},
                                                 {1, {0, 3}}}));
  EXPECT_EQ(highsec_jump_rings(7), (HighsecReach{{7, {0, 0}}}));
}

TEST_F(JumpWalksTest, SeveralStartsAreWalkedOnceEach) {
  map();
  // Zero and negative ids are dropped and the repeated 3 gives one entry. 6 is in no row but still
  // reaches itself.
  auto depths = systems_within_jumps(std::vector<int64_t>{3, 0, 3, -1, 6}, 1);
  EXPECT_EQ(depths.size(), 2u);
  EXPECT_EQ(depths.at(3), (JumpDepths{{3, 0}, {2, 1}, {4, 1}, {5, 1}}));
  EXPECT_EQ(depths.at(6), (JumpDepths{{6, 0}}));
  EXPECT_TRUE(systems_within_jumps(std::vector<int64_t>{0, -4}, 3).empty());
}

TEST_F(JumpWalksTest, ANewMapFileIsReadAgain) {
  map();
  // This first answer makes the old map get read, so the later one shows that the replacement is
  // noticed.
  ASSERT_EQ(highsec_jumps_between(1, 8), std::nullopt);
  std::filesystem::path fresh = home_.data() / "fresh.db";
  // The temporary closes its database at the end of this statement, so the file is complete before
  // the rename puts it in place.
  UniverseFile(fresh).system(1, "One", 1.0).system(8, "Eight", 0.6).gate(1, 8);
  std::filesystem::rename(fresh, universe_path());
  EXPECT_EQ(highsec_jumps_between(1, 8), 1u);
}

TEST_F(JumpWalksTest, AMissingMapGivesEmptyAnswersAndCreatesNoFile) {
  // Without a file even the start is missing from the answers, unlike a map without tables, where
  // it is returned at depth 0.
  EXPECT_TRUE(systems_within_jumps(std::vector<int64_t>{1}, 3).empty());
  EXPECT_EQ(highsec_jumps_between(1, 2), std::nullopt);
  EXPECT_TRUE(highsec_systems_within(1, 3).empty());
  EXPECT_TRUE(highsec_jump_rings(1).empty());
  EXPECT_FALSE(std::filesystem::exists(universe_path()));
}

TEST_F(JumpWalksTest, AMapWithoutTablesHasNoGates) {
  // A valid database whose single table is unrelated, so the queries for systems and gates find
  // nothing to read.
  SQLite::Database(universe_path().string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
      .exec("CREATE TABLE meta (key TEXT)");
  EXPECT_EQ(systems_within_jumps(std::vector<int64_t>{1}, 3).at(1), (JumpDepths{{1, 0}}));
  EXPECT_EQ(highsec_jumps_between(1, 2), std::nullopt);
  EXPECT_EQ(highsec_systems_within(1, 3), (JumpDepths{{1, 0}}));
  EXPECT_EQ(highsec_jump_rings(1), (HighsecReach{{1, {0, 0}}}));
}

}  // namespace
}  // namespace brelvix::app
