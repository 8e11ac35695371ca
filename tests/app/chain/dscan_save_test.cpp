// Saving pasted d-scans: what counts as one, what is stored, and the pruning.
#include "app/chain/dscan_save.hpp"

#include "app/live/dscan_store.hpp"
#include "chain_fixture.hpp"

namespace brelvix::app::testing {
namespace {

// Saves pasted d-scans and reads them back to check what is accepted, what is kept and when old
// ones are dropped. This sample has two readable rows around one that isn't, so a save has to
// count 2 objects. The pruning test moves the manual clock to the exact second at which a scan
// becomes too old.
constexpr std::string_view DSCAN = "587\tAna's Rifter\tRifter\t1,234 km\n"
                                   "not a row\n"
                                   "11182\tCheetah\tCheetah\t-\n";

class DscanSaveTest : public ChainTest {
 protected:
  std::vector<SavedDscan> scans(int64_t system) {
    // A failed read is reported and then treated as no scans, so the test goes on instead of using
    // a missing value.
    auto read = load_dscans(sources_.app_db, system);
    EXPECT_TRUE(read) << read.error();
    return read.value_or(std::vector<SavedDscan>{});
  }
};

TEST_F(DscanSaveTest, OnlyAReadableDscanIsStoredAndThenAsPasted) {
  // A row from the probe scanner also has tabs, but begins with a signature id where a d-scan row
  // has a type number.
  EXPECT_EQ(save_dscan(sources_, C3, "ABC-123\tCosmic Signature\tWormhole\tUnstable Wormhole\t100,0%\t4.2 AU"),
            std::unexpected(std::string("That isn't a D-scan: in game, select all in the D-scan window and copy.")));
  EXPECT_TRUE(scans(C3).empty());
  EXPECT_EQ(save_dscan(sources_, C3, DSCAN), "D-scan saved: 2 objects.");
  auto saved = scans(C3);
  ASSERT_EQ(saved.size(), 1u);
  // The unreadable row is stored as well, since the text is kept whole.
  EXPECT_EQ(saved[0].text, DSCAN);
  EXPECT_EQ(saved[0].at, now());
}

TEST_F(DscanSaveTest, EachSystemKeepsItsNewestFiveForThreeDays) {
  ASSERT_TRUE(save_dscan(sources_, JITA, DSCAN));
  double jita_at = now();
  advance(1);
  ASSERT_TRUE(save_dscan(sources_, THERA, DSCAN));
  // Six saves ten seconds apart, one more than is kept. The five left span 40 s.
  for (int i = 0; i < 6; ++i) {
    advance(10);
    ASSERT_TRUE(save_dscan(sources_, C3, DSCAN));
  }
  auto kept = scans(C3);
  ASSERT_EQ(kept.size(), 5u);
  EXPECT_EQ(kept.front().at, now());
  EXPECT_EQ(kept.back().at, now() - 40) << "the oldest went";
  EXPECT_EQ(scans(JITA).size(), 1u);

  // Moves the clock to exactly 259200 s, three days, after Jita's scan. Thera's was saved a second
  // later and is that much younger.
  advance(259200 - (now() - jita_at));
  ASSERT_TRUE(save_dscan(sources_, C3, DSCAN));
  EXPECT_EQ(scans(JITA).size(), 1u) << "exactly three days old";
  EXPECT_EQ(scans(THERA).size(), 1u);
  advance(1);
  // Saving in J160650 also prunes the other systems: Jita's scan is now a second over three days,
  // Thera's exactly three days old.
  ASSERT_TRUE(save_dscan(sources_, C3, DSCAN));
  EXPECT_TRUE(scans(JITA).empty());
  EXPECT_EQ(scans(THERA).size(), 1u);
}

}  // namespace
}  // namespace brelvix::app::testing
