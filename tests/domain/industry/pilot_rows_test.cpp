/*
 * Checks that rows of pilot data are read the same way from two JSON libraries, nlohmann for
 * joined answers and simdjson for streamed pages. Each table pairs a JSON text with the row it
 * must give, and one helper runs both readers over it. A field that is missing or has the wrong
 * type falls back to its default instead of failing the row. The last two tests fill a pilot from
 * whole answers, one with skills and one with jobs.
 */
#include <simdjson.h>

#include <cstdint>
#include <cstring>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "domain/industry/pilot_answers.hpp"

namespace brelvix::domain {
namespace {

template <class Row>
struct RowCase {
  const char* element;
  // Empty means the reader must refuse the row. A reader that returns a plain row can be compared
  // with this as well as one that returns an optional.
  std::optional<Row> want;
};

// Both readers, the one of joined answers and the one of streamed pages, read every case alike.
template <class Row, class Read>
void expect_both_read(const std::vector<RowCase<Row>>& cases, Read read) {
  // One parser serves all cases. An element points into the parser's own document and lasts only
  // until the next parse, so it is read within the same turn of the loop.
  simdjson::dom::parser parser;
  for (const RowCase<Row>& c : cases) {
    EXPECT_EQ(read(nlohmann::json::parse(c.element)), c.want) << c.element;
    simdjson::dom::element element;
    // The literal has no spare bytes behind it, which simdjson needs; this call copies the text
    // into a padded buffer when necessary.
    ASSERT_EQ(parser.parse(c.element, std::strlen(c.element)).get(element), simdjson::SUCCESS) << c.element;
    EXPECT_EQ(read(element), c.want) << "streamed: " << c.element;
  }
}

// Only whole numbers that fit in a signed 64-bit integer count: 34.0, 1e3 and 9223372036854775808
// all read as 0. With a key named twice the last one counts even if its type is wrong, so a
// quantity of 4 and then "4" gives 0. The repeated keys matter because nlohmann keeps the last
// value, while a simdjson lookup stops at the first. A value that is no object gives a default
// row.
TEST(PilotRows, AssetRowsReadLenientlyAndTheLastOfAKeyNamedTwiceCounts) {
  expect_both_read<AssetRow>(
      {
          {R"({"item_id":1,"location_id":60003760,"location_type":"station","type_id":34,"quantity":5,
               "is_singleton":false,"location_flag":"Hangar"})",
           AssetRow{1, 60003760, "station", 34, 5, false}},
          {R"({"item_id":-0,"location_id":-0.0,"type_id":34.0,"quantity":-0,"is_singleton":true})",
           AssetRow{0, 0, "", 0, 0, true}},
          {R"({"item_id":9223372036854775808,"location_id":9223372036854775807,"type_id":18446744073709551615,
               "quantity":-9223372036854775808})",
           AssetRow{0, 9223372036854775807, "", 0, INT64_MIN, false}},
          {R"({"item_id":1,"item_id":2,"quantity":4,"quantity":"4","is_singleton":true,"is_singleton":1,
               "location_type":"station","location_type":null})",
           AssetRow{2, 0, "", 0, 0, false}},
          {R"({"location_type":"st\u00e4tion\n","location_id":"60003760","quantity":2.5,"type_id":1e3})",
           AssetRow{0, 0, "st\xc3\xa4tion\n", 0, 0, false}},
          {R"([1,2])", AssetRow{}},
          {R"("asset")", AssetRow{}},
          {R"(null)", AssetRow{}},
      },
      [](const auto& element) { return read_asset_row(element); });
}

// Levels are cut to their low 32 bits: 4294967306 is 2^32 + 10 and reads as 10, and -4294967297 is
// -2^32 - 1 and reads as -1. The other numbers are not cut this way, so an item id too large for
// 64 signed bits reads as 0. An array holding a row is not itself a row.
TEST(PilotRows, BlueprintRowsKeepTheLowHalfOfLevelsAndTheLastOfAKeyNamedTwice) {
  expect_both_read<PilotBlueprint>(
      {
          {R"({"type_id":691,"item_id":7,"runs":-1,"material_efficiency":10,"time_efficiency":20})",
           PilotBlueprint{.type_id = 691, .item_id = 7, .runs = -1, .material_efficiency = 10, .time_efficiency = 20}},
          {R"({"material_efficiency":4294967306,"time_efficiency":-4294967297})",
           PilotBlueprint{.material_efficiency = 10, .time_efficiency = -1}},
          {R"({"runs":5,"runs":"5","type_id":1,"type_id":2,"item_id":7.0,"owner":"Bo"})",
           PilotBlueprint{.type_id = 2}},
          {R"({"runs":-0,"item_id":18446744073709551615,"material_efficiency":true})", PilotBlueprint{}},
          {R"([{"type_id":691}])", PilotBlueprint{}},
      },
      [](const auto& element) { return read_blueprint_row(element); });
}

TEST(PilotRows, OnlyCourierContractsReadAndTheLastOfAKeyNamedTwiceCounts) {
  // The issue time is cut to its date, the first ten characters, while the expiry time is kept
  // whole.
  const CourierContract full{.issued = "2026-08-10",
                             .status = "outstanding",
                             .start_location_id = 60008494,
                             .end_location_id = 60003760,
                             .volume = 5000,
                             .collateral = 1e8,
                             .reward = 2e6,
                             .date_expired = "2026-08-24T12:00:00Z"};
  // The type must be exactly "courier", and of two types the last decides, so the same pair of
  // keys is accepted in one order and refused in the other. Once a row is accepted, badly typed
  // fields only fall back: a volume of "5" reads as 0 and a status of 7 as empty text.
  expect_both_read<IssuedCourierContract>(
      {
          {R"({"type":"courier","issuer_id":90000002,"date_issued":"2026-08-10T12:00:00Z","status":"outstanding",
               "start_location_id":60008494,"end_location_id":60003760,"volume":5000,"collateral":1e8,
               "reward":2000000.0,"days_to_complete":3,"date_expired":"2026-08-24T12:00:00Z"})",
           IssuedCourierContract{90000002, full}},
          {R"({"type":"item_exchange","issuer_id":90000002})", std::nullopt},
          {R"({"type":"courier","type":"auction","issuer_id":90000002})", std::nullopt},
          {R"({"type":"auction","type":"courier","issuer_id":1,"issuer_id":-0,"date_issued":"2026",
               "volume":"5","reward":-0.0,"status":7})",
           IssuedCourierContract{0, CourierContract{.issued = "2026"}}},
          {R"({"type":"Courier","issuer_id":90000002})", std::nullopt},
          {R"({"issuer_id":90000002})", std::nullopt},
          {R"(["courier"])", std::nullopt},
      },
      [](const auto& element) { return read_courier_contract(element); });
}

// An Alpha clone's Industry trained to V applies at IV; an Omega one's at V; an answer without
// active levels gives the trained ones.
TEST(PilotRows, SkillsReadAtTheLevelTheGameApplies) {
  IndustryPilot pilot;
  read_skills_answer(nlohmann::json::parse(R"({"skills":[
      {"skill_id":3380,"trained_skill_level":5,"active_skill_level":4},
      {"skill_id":3388,"trained_skill_level":5,"active_skill_level":5},
      {"skill_id":3387,"trained_skill_level":3}]})"),
                     pilot);
  EXPECT_EQ(pilot.skills, (std::unordered_map<int64_t, int32_t>{{3380, 4}, {3388, 5}, {3387, 3}}));
}

// How many slots of each sort a single active job of this activity must take; at most one of the
// two counts is 1.
struct JobSlotCase {
  int64_t activity_id;
  uint32_t manufacturing;
  uint32_t science;
};

// Manufacturing 1; research 3 and 4, copying 5, reverse engineering 7, invention 8; reactions 9
// and, on older jobs, 11.
constexpr JobSlotCase kJobSlotCases[] = {{1, 1, 0}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {7, 0, 1},
                                         {8, 0, 1}, {9, 0, 0}, {11, 0, 0}};

TEST(PilotRows, ReactionsTakeNeitherAScienceNorAManufacturingSlot) {
  for (const JobSlotCase& c : kJobSlotCases) {
    // A new pilot and job list for each case, so the counts come from this one job.
    IndustryPilot pilot;
    std::vector<PilotJob> jobs;
    // The nested braces build an array with one object in it: nlohmann turns a list of pairs that
    // start with a string into an object.
    read_jobs_answer(nlohmann::json::array({{{"activity_id", c.activity_id}, {"status", "active"}}}), pilot, jobs);
    EXPECT_EQ(pilot.active_manufacturing_jobs, c.manufacturing) << "activity " << c.activity_id;
    EXPECT_EQ(pilot.active_other_jobs, c.science) << "activity " << c.activity_id;
    // A reaction takes no counted slot, yet it must still appear in the list of jobs.
    EXPECT_EQ(jobs.size(), 1u) << "activity " << c.activity_id;
  }
}

}  // namespace
}  // namespace brelvix::domain
