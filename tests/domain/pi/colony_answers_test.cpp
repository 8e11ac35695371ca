#include "domain/pi/colony_answers.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace brelvix::domain {
namespace {

using nlohmann::json;

TEST(ColonyList, ReadsEachEntryInOrderAndNothingFromAnythingElse) {
  json body = json::parse(R"([
      {"solar_system_id": 30000142, "planet_id": 40009077, "planet_type": "barren"},
      {"solar_system_id": "30000142", "planet_id": 40009078.0},
      7])");
  EXPECT_EQ(read_colony_list(body),
            (std::vector<ColonyEntry>{{30000142, 40009077}, {0, 0}, {0, 0}}));
  for (const char* other : {R"({"planets": []})", "null", R"("[]")"}) {
    EXPECT_TRUE(read_colony_list(json::parse(other)).empty()) << other;
  }
}

constexpr const char* NOW = "2026-08-18T12:00:00Z";

struct ExtractorCase {
  const char* what;
  const char* pin;
  double want;  // units an hour of type 2268
};

TEST(ColonyLayout, OnlyRunningExtractorsWithAWholeCycleCount) {
  const ExtractorCase cases[] = {
      {"running", R"({"expiry_time": "2026-08-18T13:00:00Z", "extractor_details":
          {"cycle_time": 1800, "qty_per_cycle": 6000, "product_type_id": 2268}})", 12000},
      {"no expiry", R"({"extractor_details":
          {"cycle_time": 1800, "qty_per_cycle": 6000, "product_type_id": 2268}})", 0},
      {"expired", R"({"expiry_time": "2026-08-18T11:00:00Z", "extractor_details":
          {"cycle_time": 1800, "qty_per_cycle": 6000, "product_type_id": 2268}})", 0},
      {"expires now", R"({"expiry_time": "2026-08-18T12:00:00Z", "extractor_details":
          {"cycle_time": 1800, "qty_per_cycle": 6000, "product_type_id": 2268}})", 0},
      {"a fractional cycle", R"({"expiry_time": "2026-08-19T00:00:00Z", "extractor_details":
          {"cycle_time": 1800.0, "qty_per_cycle": 6000, "product_type_id": 2268}})", 0},
      {"a zero cycle", R"({"expiry_time": "2026-08-19T00:00:00Z", "extractor_details":
          {"cycle_time": 0, "qty_per_cycle": 6000, "product_type_id": 2268}})", 0},
      {"details not an object", R"({"expiry_time": "2026-08-19", "extractor_details": 5})", 0},
  };
  for (const ExtractorCase& c : cases) {
    json body = {{"pins", json::array({json::parse(c.pin)})}};
    ColonyLayout layout = read_colony_layout(body, NOW);
    double got = layout.extraction.contains(2268) ? layout.extraction.at(2268) : 0;
    EXPECT_EQ(got, c.want) << c.what;
  }
}

TEST(ColonyLayout, FactoriesInPinOrderAndExtractorsSummedByProduct) {
  json body = json::parse(R"({"pins": [
      {"schematic_id": 126}, {"schematic_id": 65}, {"schematic_id": 126},
      {"schematic_id": 0}, {"schematic_id": "65"}, {"schematic_id": -3},
      {"expiry_time": "2027-01-01T00:00:00Z", "extractor_details":
          {"cycle_time": 3600, "qty_per_cycle": 100, "product_type_id": 2268}},
      {"expiry_time": "2027-01-01T00:00:00Z", "extractor_details":
          {"cycle_time": 900, "qty_per_cycle": 10, "product_type_id": 2268}},
      {"expiry_time": "2027-01-01T00:00:00Z", "extractor_details": {"cycle_time": 900}}]})");
  ColonyLayout layout = read_colony_layout(body, NOW);
  EXPECT_EQ(layout.factory_schematics, (std::vector<int64_t>{126, 65, 126}));
  EXPECT_EQ(layout.extraction, (ExtractionRates{{0, 0}, {2268, 140}}));
  EXPECT_TRUE(read_colony_layout(json::parse(R"({"pins": {}})"), NOW).factory_schematics.empty());
}

TEST(TrainedSkillLevel, TheSkillsRowOfThatIdHeldToFive) {
  json skills = json::parse(R"({"skills": [
      {"skill_id": 2505, "trained_skill_level": 3}, {"skill_id": 2403, "trained_skill_level": 9},
      {"skill_id": 3000, "trained_skill_level": -2}, {"trained_skill_level": 5}]})");
  EXPECT_EQ(trained_skill_level(skills, 2505), 3u);
  EXPECT_EQ(trained_skill_level(skills, 2403), 5u);
  EXPECT_EQ(trained_skill_level(skills, 3000), 0u);
  EXPECT_EQ(trained_skill_level(skills, 1), 0u);
  // Without a known skill id no row is looked at, even one without an id.
  EXPECT_EQ(trained_skill_level(skills, 0), 0u);
  EXPECT_EQ(trained_skill_level(json::parse(R"({"skills": {}})"), 2505), 0u);
}

}  // namespace
}  // namespace brelvix::domain
