/*
 * Tests small helpers that mostly turn one value into another: number readers and id collectors
 * for JSON, two URL encodings, required skills from type attributes, and name ordering. The last
 * two tests look up market types in a universe.db inside a temporary home. Where JSON has the
 * wrong form or a name isn't found, the helpers give zero or an empty result instead of an error,
 * and many of the cases pin that down.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "base/form_encoding.hpp"
#include "core/esi/json_helpers.hpp"
#include "core/esi/name_order.hpp"
#include "core/esi/required_skills.hpp"
#include "core/esi/universe_lookup.hpp"
#include "esi_fixture.hpp"

namespace brelvix::core {
namespace {

using nlohmann::json;

TEST(JsonReaders, TakeOnlyNumbersOfTheRightKind) {
  struct Case {
    const char* object;
    int64_t i64;
    double f64;
  };
  // 5.0 is a float to the parser, so the integer reader gives 0 although the value is whole.
  // 18446744073709551615 fits only an unsigned 64-bit integer, so it too reads as 0 there, while
  // the double reader takes it. Strings and booleans are not converted.
  const Case cases[] = {
      {R"({"v":-3})", -3, -3.0},
      {R"({"v":5.0})", 0, 5.0},
      {R"({"v":9223372036854775807})", INT64_MAX, 9223372036854775807.0},
      {R"({"v":18446744073709551615})", 0, 18446744073709551615.0},
      {R"({"v":"7"})", 0, 0.0},
      {R"({"v":true})", 0, 0.0},
      {R"({"w":7})", 0, 0.0},
      {R"([7])", 0, 0.0},
  };
  for (const Case& c : cases) {
    json value = json::parse(c.object);
    EXPECT_EQ(json_i64(value, "v"), c.i64) << c.object;
    EXPECT_EQ(json_f64(value, "v"), c.f64) << c.object;
  }
}

TEST(IdCollectors, GiveOneIdPerElementInOrder) {
  std::vector<json> rows = {json::parse(R"({"type_id":34,"skill_id":3300})"), json::parse(R"({"type_id":1.5})"),
                            json(nullptr), json::parse(R"({"corporation_id":1000035,"ship_type_id":587})")};
  // The result has one entry per row, so positions match the input. A fraction, a null row and a
  // missing member each leave a 0.
  EXPECT_EQ(collect_type_ids(rows), (std::vector<int64_t>{34, 0, 0, 0}));
  EXPECT_EQ(collect_skill_ids(rows), (std::vector<int64_t>{3300, 0, 0, 0}));
  EXPECT_EQ(collect_corporation_ids(rows), (std::vector<int64_t>{0, 0, 0, 1000035}));
  EXPECT_EQ(collect_ship_type_ids(rows), (std::vector<int64_t>{0, 0, 0, 587}));
}

TEST(FormEncoding, StrictAndWhatwgForms) {
  EXPECT_EQ(base::percent_encode("a b&c=d/\xC3\xA9~"), "a%20b%26c%3Dd%2F%C3%A9~");
  // The strict form also encodes "*", but leaves "~" as it is.
  EXPECT_EQ(base::percent_encode("line\n*"), "line%0A%2A");
  EXPECT_EQ(base::form_urlencode({{"grant_type", "authorization_code"}, {"code", "x y"}}),
            "grant_type=authorization_code&code=x%20y");
  EXPECT_EQ(base::form_urlencode({}), "");
  // The other form does the reverse: it keeps "*", encodes "~" and writes a space as "+". A pair
  // with an empty name stays, as "=%C3%A9".
  EXPECT_EQ(base::www_form_urlencode({{"q", "a b*~"}, {"", "é"}}), "q=a+b*%7E&=%C3%A9");
}

TEST(RequiredSkills, ReadTheSixAttributePairs) {
  auto type = [](const char* attributes) { return json{{"dogma_attributes", json::parse(attributes)}}; };
  using Skills = std::vector<RequiredSkill>;
  // 182 names the skill and 277 its level. 183 names a second skill, but no level for it is in the
  // list, so it is left out.
  EXPECT_EQ(dogma_attributes_of_type(type(R"([{"attribute_id":182,"value":3300},{"attribute_id":277,"value":5},
                                               {"attribute_id":183,"value":3327}])")),
            (Skills{{3300, 5}}));
  // A level of 0 means that no skill is required.
  EXPECT_EQ(dogma_attributes_of_type(type(R"([{"attribute_id":182,"value":3300.9},{"attribute_id":277,"value":0}])")),
            Skills{});
  // 1289 pairs with 1287; a later duplicate replaces the earlier value.
  EXPECT_EQ(dogma_attributes_of_type(type(R"([{"attribute_id":1289,"value":1},{"attribute_id":1289,"value":20211},
                                               {"attribute_id":1287,"value":3.7},{"attribute_id":1288,"value":2}])")),
            (Skills{{20211, 3}}));
  // Values too large for the integer types are held at their maximum, because converting such a
  // double directly is undefined in C++.
  EXPECT_EQ(dogma_attributes_of_type(type(R"([{"attribute_id":182,"value":1e300},{"attribute_id":277,"value":1e300}])")),
            (Skills{{INT64_MAX, INT32_MAX}}));
  EXPECT_TRUE(dogma_attributes_of_type(json{{"dogma_attributes", 3}}).empty());
  EXPECT_TRUE(dogma_attributes_of_type(json::array()).empty());
}

TEST(NameOrder, IgnoresCaseInEveryScriptAndKeepsTiesInOrder) {
  // The literals are split because "B" and "b" are hex digits and would otherwise be read as part
  // of the escape before them.
  std::vector<std::string> names = {"beta2", "\xC3\x84" "B", "Beta", "alpha", "\xC3\xA4" "b"};
  // The two spellings of "äb" compare as equal, so only a stable sort is sure to keep them in
  // their given order.
  std::stable_sort(names.begin(), names.end(), compare_names_ignoring_case);
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Beta", "beta2", "\xC3\x84" "B", "\xC3\xA4" "b"}));
  // A capital sigma at the end of a word becomes the final form, elsewhere the ordinary one, so
  // lowering needs the neighbouring letters.
  EXPECT_EQ(lowercase_full("\u039F\u0394\u039F\u03A3 \u03A3\u039F"), "\u03BF\u03B4\u03BF\u03C2 \u03C3\u03BF");
  // One character becomes two here, so the result can have more characters than the input.
  EXPECT_EQ(lowercase_full("\u0130x"), "i\u0307x");
  // A byte that isn't UTF-8 passes through unchanged, and the letter after it is still lowered.
  EXPECT_EQ(lowercase_full("\xFF" "A"), "\xFF" "a");
}

class UniverseLookupTest : public ::testing::Test {
 protected:
  // home_ already exists when this body runs, so the config is read with the temporary home in
  // place.
  UniverseLookupTest() { config_reload(); }
  ~UniverseLookupTest() override { config_reload(); }
  testing::TempHome home_;
};

TEST_F(UniverseLookupTest, AMissingDatabaseNamesNothingAndStaysMissing) {
  EXPECT_TRUE(type_names_from_universe({34}).empty());
  EXPECT_FALSE(find_market_type_by_name("Tritanium"));
  // The lookups must not create the file, as SQLite would if it were opened with the create flag.
  EXPECT_FALSE(std::filesystem::exists(home_.data() / "universe.db"));
}

TEST_F(UniverseLookupTest, TypesAreFoundByIdAndByNameIgnoringAsciiCase) {
  write_market_types(home_.data(), {{34, "Tritanium", 18}, {44992, "PLEX", std::nullopt}, {40, "Ärger", 1}});
  // 35 isn't in the table and is simply absent from the map.
  EXPECT_EQ(type_names_from_universe({34, 35, 44992}), (std::map<int64_t, std::string>{{34, "Tritanium"}, {44992, "PLEX"}}));
  EXPECT_EQ(find_market_type_by_name("tritanium"), (std::pair<int64_t, int64_t>{34, 18}));
  // PLEX was stored without a group, which reads as group 0.
  EXPECT_EQ(find_market_type_by_name("plex"), (std::pair<int64_t, int64_t>{44992, 0}));
  // The name isn't trimmed before it is compared.
  EXPECT_FALSE(find_market_type_by_name(" Tritanium"));
  // Only ASCII letters are matched without regard to case, so "ä" doesn't find the stored "Ä".
  EXPECT_FALSE(find_market_type_by_name("ärger"));
}

}  // namespace
}  // namespace brelvix::core
