/*
 * Checks how answers about colonies and skills, given as JSON, become plain values.
 * read_colony_list takes the planets, read_colony_layout the factories and the hourly extraction
 * of one colony, and applied_skill_level a single skill. The readers are tolerant: a field of the
 * wrong type counts as absent and a body of the wrong shape gives an empty result. Extraction
 * depends on the time passed in, which is fixed here.
 */
#include "domain/pi/colony_answers.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "domain/pi/extractor.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

TEST(ColonyList, ReadsEachEntryInOrderAndNothingFromAnythingElse) {
  json body = json::parse(R"([
      {"solar_system_id": 30000142, "planet_id": 40009077, "planet_type": "barren"},
      {"solar_system_id": "30000142", "planet_id": 40009078.0},
      7])");
  // Malformed entries stay as zeros, so positions in the result still match the answer. An id
  // given as a string or as a real number is not accepted as an integer.
  EXPECT_EQ(read_colony_list(body),
            (std::vector<ColonyEntry>{{30000142, 40009077}, {0, 0}, {0, 0}}));
  for (const char* other : {R"({"planets": []})", "null", R"("[]")"}) {
    EXPECT_TRUE(read_colony_list(json::parse(other)).empty()) << other;
  }
}

constexpr const char* NOW = "2026-08-18T12:00:00Z";

// One extractor pin making type 2268; a time left out is missing from the pin.
json extractor_pin(double qty, const json& cycle, const char* install, const char* expiry, size_t heads = 10) {
  // The cycle is passed as JSON so that a case can choose between an integer and a real number.
  json details = {{"cycle_time", cycle}, {"qty_per_cycle", qty}, {"product_type_id", 2268},
                  {"heads", json::array()}};
  for (size_t head = 0; head < heads; ++head) details["heads"].push_back({{"head_id", head}, {"latitude", 1}, {"longitude", 1}});
  json pin = {{"extractor_details", details}};
  if (install) pin["install_time"] = install;
  if (expiry) pin["expiry_time"] = expiry;
  return pin;
}

struct ExtractorCase {
  const char* what;
  json pin;
  double want;  // units an hour of type 2268, as the game's curve yields them over the program
};

// The quantity per cycle feeds the curve and is not itself the hourly rate: 6,000 an hour averages
// 13,919 over 48 cycles. It covers the whole pin, so one head yields as much as ten, but no heads
// yield nothing. A program that expires exactly at NOW has ended.
TEST(ColonyLayout, ARunningExtractorCountsAtItsProgramsAverageByTheCurve) {
  const char* installed = "2026-08-18T00:00:00Z";
  const ExtractorCase cases[] = {
      {"6,000 per 1-hour cycle, 48 hours", extractor_pin(6000, 3600, installed, "2026-08-20T00:00:00Z"), 13919},
      {"12,000 per 2-hour cycle, 96 hours", extractor_pin(12000, 7200, installed, "2026-08-22T00:00:00Z"), 20172},
      {"6,000 per 30-minute cycle, 48 hours", extractor_pin(6000, 1800, installed, "2026-08-20T00:00:00Z"), 13871},
      {"5,095 per 15-minute cycle, 24 hours", extractor_pin(5095, 900, installed, "2026-08-19T00:00:00Z"), 15439},
      {"the same on one head", extractor_pin(5095, 900, installed, "2026-08-19T00:00:00Z", 1), 15439},
      {"a cycle time in a real number", extractor_pin(6000, 1800.0, installed, "2026-08-20T00:00:00Z"), 13871},
      {"no heads", extractor_pin(6000, 1800, installed, "2026-08-20T00:00:00Z", 0), 0},
      {"no install time", extractor_pin(6000, 1800, nullptr, "2026-08-20T00:00:00Z"), 0},
      {"installed at its expiry: no cycles", extractor_pin(6000, 1800, "2026-08-20T00:00:00Z", "2026-08-20T00:00:00Z"), 0},
      {"a zero cycle", extractor_pin(6000, 0, installed, "2026-08-20T00:00:00Z"), 0},
      {"no expiry", extractor_pin(6000, 1800, installed, nullptr), 0},
      {"expired", extractor_pin(6000, 1800, "2026-08-16T12:00:00Z", "2026-08-18T11:00:00Z"), 0},
      {"expires now", extractor_pin(6000, 1800, "2026-08-16T12:00:00Z", NOW), 0},
      {"details not an object", {{"install_time", installed}, {"expiry_time", "2026-08-19"}, {"extractor_details", 5}}, 0},
  };
  for (const ExtractorCase& c : cases) {
    json body = {{"pins", json::array({c.pin})}};
    ColonyLayout layout = read_colony_layout(body, NOW);
    // A pin that yields nothing may leave its type out of the map, which counts as 0 here.
    double got = layout.extraction.contains(2268) ? layout.extraction.at(2268) : 0;
    EXPECT_NEAR(got, c.want, 0.5) << c.what;
  }
}

TEST(ColonyLayout, FactoriesInPinOrderAndExtractorsSummedByProduct) {
  json body = json::parse(R"({"pins": [
      {"schematic_id": 126}, {"schematic_id": 65}, {"schematic_id": 126},
      {"schematic_id": 0}, {"schematic_id": "65"}, {"schematic_id": -3}]})");
  body["pins"].push_back(extractor_pin(100, 3600, "2026-08-18T00:00:00Z", "2026-08-19T00:00:00Z"));
  body["pins"].push_back(extractor_pin(10, 900, "2026-08-18T00:00:00Z", "2026-08-19T00:00:00Z"));
  body["pins"].push_back(extractor_pin(0, 900, "2026-08-18T00:00:00Z", "2026-08-19T00:00:00Z"));
  ColonyLayout layout = read_colony_layout(body, NOW);
  // Repeated schematics stay, since each stands for one factory, while ids that are zero, negative
  // or strings are dropped.
  EXPECT_EQ(layout.factory_schematics, (std::vector<int64_t>{126, 65, 126}));
  // A program of 24 hours has 24 cycles of 3600 s or 96 of 900 s. The expected sum comes from the
  // simulator itself, so it can be compared exactly; the pin with quantity 0 adds nothing.
  auto whole = [](double qty, double cycle, uint64_t cycles) { return *simulate_extractor(qty, cycle, cycles, 1); };
  EXPECT_EQ(layout.extraction, (ExtractionRates{{2268, whole(100, 3600, 24) + whole(10, 900, 96)}}));
  EXPECT_TRUE(read_colony_layout(json::parse(R"({"pins": {}})"), NOW).factory_schematics.empty());
}

// The active level wins over the trained one wherever a row has both, so skill 2505 counts as 4
// and not 5.
TEST(AppliedSkillLevel, AnAlphaClonesSkillsAtTheirActiveLevel) {
  json skills = json::parse(R"({"skills": [
      {"skill_id": 2505, "trained_skill_level": 5, "active_skill_level": 4},
      {"skill_id": 2495, "trained_skill_level": 5, "active_skill_level": 5}]})");
  EXPECT_EQ(applied_skill_level(skills, 2505), 4u);
  EXPECT_EQ(applied_skill_level(skills, 2495), 5u);
  EXPECT_EQ(read_skill_levels(skills), (std::unordered_map<int64_t, int64_t>{{2505, 4}, {2495, 5}}));
}

// Rows without an active level fall back to the trained one. The level is held to 0 through 5, so
// 9 becomes 5 and -2 becomes 0, and a skill without a row counts as 0.
TEST(AppliedSkillLevel, TheSkillsRowOfThatIdHeldToFive) {
  json skills = json::parse(R"({"skills": [
      {"skill_id": 2505, "trained_skill_level": 3}, {"skill_id": 2403, "trained_skill_level": 9},
      {"skill_id": 3000, "trained_skill_level": -2}, {"trained_skill_level": 5}]})");
  EXPECT_EQ(applied_skill_level(skills, 2505), 3u);
  EXPECT_EQ(applied_skill_level(skills, 2403), 5u);
  EXPECT_EQ(applied_skill_level(skills, 3000), 0u);
  EXPECT_EQ(applied_skill_level(skills, 1), 0u);
  // Without a known skill id no row is looked at, even one without an id.
  EXPECT_EQ(applied_skill_level(skills, 0), 0u);
  EXPECT_EQ(applied_skill_level(json::parse(R"({"skills": {}})"), 2505), 0u);
}

}  // namespace
}  // namespace brelvix::domain
