/*
 * Checks the reading of hangar stacks from both JSON libraries and their summing by type. The two
 * readers must agree on each element, since the tally sees only the stacks.
 */
#include "domain/places/hangar_tally.hpp"

#include <cstring>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brelvix::domain {
namespace {

TEST(HangarTally, StacksReadAlikeFromBothKindsOfJson) {
  struct Case {
    const char* element;
    std::optional<HangarStack> want;
  };
  // Only an element that is no object is refused. A missing or mistyped type id reads as 0, and a
  // quantity that isn't a positive integer as 1. Of a repeated key the last counts, so the text
  // "5" hides the earlier number 5.
  const Case cases[] = {
      {R"({"type_id":34,"quantity":1000,"item_id":1})", HangarStack{34, 1000, false}},
      {R"({"type_id":34,"quantity":0})", HangarStack{34, 1, false}},
      {R"({"type_id":34,"quantity":-5})", HangarStack{34, 1, false}},
      {R"({"type_id":34,"quantity":2.5})", HangarStack{34, 1, false}},
      {R"({"quantity":3})", HangarStack{0, 3, false}},
      {R"({"type_id":"34","is_blueprint_copy":true})", HangarStack{0, 1, true}},
      {R"({"type_id":691,"is_blueprint_copy":"true"})", HangarStack{691, 1, false}},
      {R"({"type_id":34,"quantity":5,"quantity":"5"})", HangarStack{34, 1, false}},
      {R"([34])", std::nullopt},
  };
  simdjson::dom::parser parser;
  for (const Case& c : cases) {
    EXPECT_EQ(read_hangar_stack(nlohmann::json::parse(c.element)), c.want) << c.element;
    simdjson::dom::element element;
    ASSERT_EQ(parser.parse(c.element, std::strlen(c.element)).get(element), simdjson::SUCCESS);
    EXPECT_EQ(read_hangar_stack(element), c.want) << "streamed: " << c.element;
  }
}

TEST(HangarTally, CopiesAreLeftOutAndSumsStopAtTheTop) {
  // Type 99 would overflow at INT64_MAX + 5 and stays at the maximum instead. Of type 691 only the
  // original is counted.
  const std::vector<HangarStack> stacks = {{34, 600, false}, {691, 1, true}, {34, 400, false}, {691, 1, false},
                                           {99, INT64_MAX, false}, {99, 5, false}};
  HangarTally tally;
  tally_hangar_stacks(stacks, tally);
  EXPECT_EQ(tally, (HangarTally{{34, 1000}, {691, 1}, {99, INT64_MAX}}));
}

}  // namespace
}  // namespace brelvix::domain
