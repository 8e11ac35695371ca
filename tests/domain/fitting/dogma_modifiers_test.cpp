/*
 * Pins down how strictly parse_modifiers reads a stored JSON list. A table of texts first checks
 * whether each one is readable at all, where "[]" is a valid empty list and not a failure; then a
 * two-entry list is read back field by field to show where the keys land and what absent ones turn
 * into.
 */
#include <gtest/gtest.h>

#include "domain/fitting/dogma_modifiers.hpp"

namespace brelvix::domain {
namespace {

struct ModifierCase {
  const char* text;
  bool readable;
};

TEST(DogmaModifiers, ReadTheStoredListStrictly) {
  // Null passes for groupID but not for operation or domain, and a repeated key is refused instead
  // of one value winning. 9223372036854775808 is one more than int64_t can hold, so it must fail
  // and not wrap.
  const ModifierCase cases[] = {
      {"[]", true},
      {R"([{"domain":"shipID","func":"ItemModifier","note":{"a":[1,{"b":null}]},"groupID":null}])", true},
      {R"([{"domain":"shipID","func":"ItemModifier","operation":2,"operation":3}])", false},
      {R"([{"func":"ItemModifier"}])", false},
      {R"([{"domain":"shipID","func":"ItemModifier","operation":2.5}])", false},
      {R"([{"domain":"shipID","func":"ItemModifier","operation":"2"}])", false},
      {R"([{"domain":"shipID","func":"ItemModifier","operation":null}])", false},
      {R"([{"domain":null,"func":"ItemModifier"}])", false},
      {R"([{"domain":"shipID","func":"ItemModifier","operation":9223372036854775808}])", false},
      {R"([{"domain":"shipID","func":"ItemModifier","skillTypeID":1.5}])", false},
      {R"([1])", false},
      {R"({})", false},
      {"not json", false},
      {"[] []", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_modifiers(c.text).has_value(), c.readable) << c.text;

  auto list = parse_modifiers(
      R"([{"domain":"charID","func":"OwnerRequiredSkillModifier","modifiedAttributeID":64,"modifyingAttributeID":292,)"
      R"("operation":6,"skillTypeID":-1,"description":"x"},{"domain":"shipID","func":"LocationGroupModifier","groupID":55}])");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  const Modifier& first = (*list)[0];
  EXPECT_EQ(first.domain, "charID");
  EXPECT_EQ(first.func, "OwnerRequiredSkillModifier");
  EXPECT_EQ(first.modifiedAttributeID, 64);
  EXPECT_EQ(first.modifyingAttributeID, 292);
  EXPECT_EQ(first.operation, 6);
  EXPECT_EQ(first.skillTypeID, -1);
  // An absent groupID stays empty, unlike an absent operation.
  EXPECT_FALSE(first.groupID);
  EXPECT_EQ((*list)[1].groupID, 55);
  EXPECT_EQ((*list)[1].operation, 0);  // absent reads as 0
}

}  // namespace
}  // namespace brelvix::domain
