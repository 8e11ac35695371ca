// The large files are read through simdjson, the small lookup files through nlohmann: where
// the two parsers could disagree, every reader answers as the nlohmann reading always has.
#include <cmath>

#include <gtest/gtest.h>

#include "core/sde/dogma_reading.hpp"
#include "core/sde/planet_reading.hpp"
#include "core/sde/sde_json.hpp"
#include "core/sde/type_line.hpp"
#include "sde_fixture.hpp"

namespace brelvix::core {
namespace {

using testing::SdeArchiveBuilder;

// Balanced empty arrays: a depth of 2 gives [[]]. The tests use 1100 because simdjson's default
// limit is 1024.
std::string nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The expected message isn't written down here but taken from nlohmann's parse of the same line,
// and the three typed readers must return it word for word. A fault counts even in a field that a
// reader doesn't use, such as securityStatus for a type.
TEST(SdeJsonReaders, RefuseWhatNlohmannRefusesWithItsMessage) {
  struct Case {
    const char* name;
    std::string line;
  };
  const Case cases[] = {
      {"a number beyond a double", R"({"_key":1,"volume":1e400})"},
      {"a negative one", R"({"_key":1,"securityStatus":-1e400})"},
      {"a trailing comma", R"({"_key":1,"name":{"en":"A"},})"},
      {"a trailing comma in a list", R"({"_key":1,"dogmaAttributes":[{"attributeID":1},]})"},
      {"invalid UTF-8 inside a string", "{\"_key\":1,\"name\":{\"en\":\"caf\xE9\"}}"},
      {"an overlong UTF-8 form", "{\"_key\":1,\"name\":\"\xC0\xAF\"}"},
      {"a lone surrogate", R"({"_key":1,"name":{"en":"\ud800"}})"},
      {"a truncated last line", R"({"_key":1,"na)"},
      {"half a byte order mark", "\xEF\xBB{\"_key\":1}"},
      {"a second value", R"({"_key":1} {})"},
  };
  for (const Case& c : cases) {
    auto nlohmann = parse_sde_line(c.line);
    ASSERT_FALSE(nlohmann) << c.name;
    const std::string& message = nlohmann.error();
    auto type = TypeLine::deserialize(c.line);
    auto dogma = DogmaLine::deserialize(c.line);
    auto planet = PlanetLine::deserialize(c.line);
    // Fails as soon as one of the three accepts the line.
    ASSERT_FALSE(type || dogma || planet) << c.name;
    EXPECT_EQ(type.error(), message) << c.name;
    EXPECT_EQ(dogma.error(), message) << c.name;
    EXPECT_EQ(planet.error(), message) << c.name;
    // As the last line of a file read whole, without its line feed.
    auto read = testing::read_archive(
        SdeArchiveBuilder().raw("mapSolarSystems.jsonl", "{\"_key\":30000001}\n" + c.line));
    ASSERT_FALSE(read) << c.name;
    // The message is the same as for the line alone, although it is now the file's second: each
    // line is parsed by itself, and only the file name is added in front.
    EXPECT_EQ(read.error(), "mapSolarSystems.jsonl: " + message) << c.name;
  }
}

// Here the expected values are written out by hand. An integer that doesn't fit into 64 bits turns
// into a double, so it leaves an id unset but still fills volume or mass.
TEST(SdeJsonReaders, ReadWhatNlohmannReadsToItsValues) {
  struct Case {
    const char* name;
    std::string line;
    bool (*check)(const TypeLine&);
  };
  // -0 is an integer and loses its sign, while -0.0 is a floating value that keeps it and can't be
  // a group id. 1e-400 becomes 0, whereas 1e400 is refused in the test above. The expected name
  // with the NUL needs its length given, 2 + 1 + 1 + 4 = 8 bytes, because a plain C string would
  // end at the NUL.
  const Case cases[] = {
      {"a byte order mark before the value", "\xEF\xBB\xBF{\"_key\":34,\"volume\":0.01}",
       [](const TypeLine& t) { return t.type_id == 34 && t.volume == 0.01; }},
      {"-0 is the integer 0", R"({"_key":1,"groupID":-0,"volume":-0})",
       [](const TypeLine& t) { return t.group_id == 0 && t.volume == 0.0 && !std::signbit(*t.volume); }},
      {"-0.0 is a negative zero", R"({"_key":1,"mass":-0.0,"groupID":-0.0})",
       [](const TypeLine& t) { return std::signbit(*t.mass) && !t.group_id; }},
      {"an integer beyond 64 bits is a floating value", R"({"_key":18446744073709551616,"volume":18446744073709551616})",
       [](const TypeLine& t) { return !t.type_id && t.volume == 18446744073709551616.0; }},
      {"and below", R"({"_key":-9223372036854775809,"mass":-9223372036854775809})",
       [](const TypeLine& t) { return !t.type_id && t.mass == -9223372036854775808.0; }},
      {"the largest integers", R"({"_key":9223372036854775807,"groupID":9223372036854775808,"metaLevel":-9223372036854775808})",
       [](const TypeLine& t) {
         // 9223372036854775808 is one above the largest 64-bit integer, so the group stays unset;
         // the smallest one still fits.
         return t.type_id == INT64_MAX && !t.group_id && t.meta_level == INT64_MIN;
       }},
      {"a number below a double's reach is zero", R"({"_key":1,"volume":1e-400})",
       [](const TypeLine& t) { return t.volume == 0.0; }},
      {"a later en replaces an earlier one", R"({"_key":1,"name":{"en":"A","en":"B"}})",
       [](const TypeLine& t) { return t.name == "B"; }},
      {"escapes and a NUL inside a name", R"({"_key":1,"name":{"en":"\u00e9\u0000\"\ud83d\ude00"}})",
       [](const TypeLine& t) { return t.name == std::string("\xC3\xA9\0\"\xF0\x9F\x98\x80", 8); }},
      {"nesting deeper than simdjson's default", "{\"_key\":7,\"description\":" + nested(1100) + "}",
       [](const TypeLine& t) { return t.type_id == 7; }},
  };
  for (const Case& c : cases) {
    // Confirms first that nlohmann accepts the line too, so that no case expects more of the typed
    // reader than of the other parser.
    ASSERT_TRUE(parse_sde_line(c.line)) << c.name;
    auto type = TypeLine::deserialize(c.line);
    ASSERT_TRUE(type) << c.name << ": " << type.error();
    EXPECT_TRUE(c.check(*type)) << c.name;
  }
}

// The typed readers refuse a field named twice, but records read whole let the last one win, here
// for the id, the name and the security status. The deeply nested "star" must not stop the record
// from being read.
TEST(SdeJsonReaders, RecordsReadWholeKeepTheLastOfAKeyNamedTwice) {
  SdeData data = testing::read_archive_ok(
      SdeArchiveBuilder()
          .raw("mapSolarSystems.jsonl",
               "\xEF\xBB\xBF{\"_key\":30000001,\"_key\":30000002,\"name\":{\"en\":\"A\"},\"name\":{\"en\":\"B\"},"
               "\"securityStatus\":0.5,\"securityStatus\":-0,\"regionID\":-0,\"star\":" +
                   nested(1100) + "}")
          .lines("dogmaEffects.jsonl", {R"({"_key":1,"modifierInfo":[{"b":1.50,"a":2,"a":-0,"c":1E2,"d":"\u00e9"}]})",
                                        R"({"_key":2,"modifierInfo":[18446744073709551616,-0.0,1e-400]})"}));
  ASSERT_EQ(data.systems.size(), 1u);
  EXPECT_EQ(data.systems[0].id, 30000002);
  EXPECT_EQ(data.systems[0].name, "B");
  EXPECT_EQ(data.systems[0].security, 0.0);
  // 0.0 and -0.0 compare equal, so the sign needs a check of its own.
  EXPECT_FALSE(std::signbit(data.systems[0].security));
  ASSERT_EQ(data.item_tables.dogma_effects.size(), 2u);
  // The modifiers are stored as JSON written anew, not as the source text: keys are sorted, 1.50
  // becomes 1.5, 1E2 becomes 100.0, the second "a" wins and the escaped letter becomes plain
  // UTF-8.
  EXPECT_EQ(data.item_tables.dogma_effects[0].modifiers, "[{\"a\":0,\"b\":1.5,\"c\":100.0,\"d\":\"\xC3\xA9\"}]");
  // The integer beyond 64 bits is written as a double, -0.0 keeps its sign and 1e-400 has become
  // 0.0.
  EXPECT_EQ(data.item_tables.dogma_effects[1].modifiers, "[1.8446744073709552e+19,-0.0,0.0]");
}

// Runs the same line through all three readers, because each is strict about different fields. The
// type reader ignores the dogma lists and takes a wrong kind of value as unset, the dogma reader
// checks the entries of its lists, and the planet reader insists on integers for its ids.
TEST(SdeJsonReaders, TypedRecordsKeepTheirFaultsAndTheirTexts) {
  struct Case {
    const char* line;
    const char* type;    // nullptr: reads
    const char* dogma;
    const char* planet;
  };
  // The first fault in the line's order is the one reported: with -0.0 as `_key` and a list as
  // `solarSystemID`, the planet reader names `_key`. The dogma reader accepts a list as `_key` but
  // still finds a field named twice inside it. A missing field shows only once the whole record is
  // read.
  const Case cases[] = {
      {"[]", "invalid type: sequence, expected a type record", "invalid type: sequence, expected a dogma record",
       "invalid type: sequence, expected a planet record"},
      {"null", "invalid type: null, expected a type record", "invalid type: null, expected a dogma record",
       "invalid type: null, expected a planet record"},
      {"-0", "invalid type: number, expected a type record", "invalid type: number, expected a dogma record",
       "invalid type: number, expected a planet record"},
      {R"({"_key":1,"_key":2})", "duplicate field `_key`", "duplicate field `_key`", "duplicate field `_key`"},
      {R"({"_key":1,"solarSystemID":2,"typeID":3,"celestialIndex":null,"dogmaEffects":{}})", nullptr,
       "invalid type: map, expected a sequence for `dogmaEffects`", nullptr},
      {R"({"dogmaAttributes":[[1]],"_key":-0.0,"solarSystemID":[2]})", nullptr,
       "invalid type: sequence, expected a record in `dogmaAttributes`", "invalid type: number, expected i64 for `_key`"},
      {R"({"_key":1,"dogmaAttributes":["x"],"solarSystemID":{"a":1}})", nullptr,
       "invalid type: string, expected a record in `dogmaAttributes`", "invalid type: map, expected i64 for `solarSystemID`"},
      {R"({"_key":1,"dogmaAttributes":[{"attributeID":1,"attributeID":1}],"typeID":true})", nullptr,
       "duplicate field `attributeID`", "invalid type: boolean, expected i64 for `typeID`"},
      {R"({"_key":[{"effectID":1,"effectID":2}],"solarSystemID":2})", nullptr, "duplicate field `effectID`",
       "invalid type: sequence, expected i64 for `_key`"},
      {R"({"_key":1,"typeID":2})", nullptr, nullptr, "missing field `solarSystemID`"},
  };
  // Gives an empty text for a line that reads, which matches the nullptr of the table once that is
  // turned into "".
  auto error_of = [](const auto& read) { return read ? std::string() : read.error(); };
  for (const Case& c : cases) {
    EXPECT_EQ(error_of(TypeLine::deserialize(c.line)), c.type ? c.type : "") << c.line;
    EXPECT_EQ(error_of(DogmaLine::deserialize(c.line)), c.dogma ? c.dogma : "") << c.line;
    EXPECT_EQ(error_of(PlanetLine::deserialize(c.line)), c.planet ? c.planet : "") << c.line;
  }
}

}  // namespace
}  // namespace brelvix::core
