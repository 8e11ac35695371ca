/*
 * Replays extractor programs into sums per system and turns those sums into an average yield per
 * head. A program is first accepted or refused; an accepted one adds to the sums, a refused one
 * leaves them as they were, and the division by heads comes last, over the whole map.
 */
#include "domain/pi/extraction_measure.hpp"

#include <gtest/gtest.h>

#include "domain/pi/extractor.hpp"

namespace brelvix::domain {
namespace {

constexpr double INSTALLED = 1787054400;  // 2026-08-18T12:00:00Z

// 1000 a cycle, 1800-second cycles, 48 cycles and 5 heads: about 600.59 a head an hour.
ExtractorProgram program(double qty = 1000, double cycle = 1800, double length = 48 * 1800, uint64_t heads = 5) {
  // The aggregate takes the heads third, before the two times, whereas this helper takes them as
  // its last argument.
  return {qty, cycle, heads, INSTALLED, INSTALLED + length};
}

struct ProgramCase {
  const char* what;
  ExtractorProgram program;
  bool measured;
};

// The cycle count is the program's length over its cycle time, rounded, and 10,000 still passes:
// 100,000 s / 10 s is replayed, while 100,005 s / 10 s gives 10,000.5 and is refused.
TEST(MeasuredProgram, OnlyAProgramThatCanBeReplayed) {
  ExtractorProgram no_install = program();
  no_install.install_time.reset();
  ExtractorProgram no_expiry = program();
  no_expiry.expiry_time.reset();
  const ProgramCase cases[] = {
      {"a running program", program(), true},
      {"expiry at the install", program(1000, 1800, 0), false},
      {"expiry before the install", program(1000, 1800, -3600), false},
      {"a cycle time of 0", program(1000, 0), false},
      {"no quantity", program(0), false},
      {"no heads", program(1000, 1800, 48 * 1800, 0), false},
      {"an unreadable install time", no_install, false},
      {"an unreadable expiry time", no_expiry, false},
      {"10,000 cycles", program(1000, 10, 100000), true},
      {"installed in 2020, expiring in 9999, 1-second cycles", {1000, 1, 5, 1577836800, 253402300799}, false},
      {"10,000.5 cycles round to 10,001", program(1000, 10, 100005), false},
  };
  for (const ProgramCase& c : cases) {
    ExtractionSums sums;
    EXPECT_EQ(add_measured_program(c.program, sums), c.measured) << c.what;
    EXPECT_EQ(sums.extractors, c.measured ? 1u : 0u) << c.what;
  }
}

TEST(MeasuredYields, WeightedByHeadsWithTheAverageProgramLength) {
  ExtractionBySystem sums;
  ASSERT_TRUE(add_measured_program(program(), sums[30000142]));
  ASSERT_TRUE(add_measured_program(program(5000, 3600, 24 * 3600, 10), sums[30000142]));
  // A replay that is skipped leaves the other programs of the system measured.
  EXPECT_FALSE(add_measured_program({1000, 1, 5, 1577836800, 253402300799}, sums[30000142]));
  ExtractionSums nothing;
  // This entry holds no heads, so an average over it would be 0 / 0; it has to be left out of the
  // yields.
  sums[30002187] = nothing;

  MeasuredYields yields = measured_yields(sums);
  ASSERT_EQ(yields.size(), 1u) << "a system without a measured head has no yield";
  const MeasuredYield& jita = yields.at(30000142);
  double small = *simulate_extractor(1000, 1800, 48, 5);
  double large = *simulate_extractor(5000, 3600, 24, 10);
  EXPECT_NEAR(small, 600.59, 0.01);
  EXPECT_NEAR(large, 1560.12, 0.01);
  // (5 * 600.59 + 10 * 1560.12) / 15 is about 1240.3, where a plain mean of the two programs would
  // give about 1080.4.
  EXPECT_DOUBLE_EQ(jita.per_head, (5 * small + 10 * large) / 15);
  EXPECT_EQ(jita.extractors, 2u);
  EXPECT_DOUBLE_EQ(jita.days, (1 + 1) / 2.0);
}

}  // namespace
}  // namespace brelvix::domain
