/*
 * Pins down the rules that the import's readers build on, from bytes to values. Entries of an
 * archive are split into lines, lines become JSON values, and small helpers take integers, flags
 * and names out of them; types have a typed reader with rules of its own. The tests climb in that
 * order and end with a full import. Throughout, a value of the wrong kind reads as absent, while
 * broken JSON or a repeated typed field is an error.
 */
#include <gtest/gtest.h>

#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_json.hpp"
#include "core/sde/type_line.hpp"
#include "sde_fixture.hpp"

namespace brelvix::core {
namespace {

using testing::ArchiveFile;
using testing::SdeArchiveBuilder;

// Sends the bytes through a real archive and returns the lines as the reader hands them out. They
// are copied because the archive is gone when the function returns.
std::vector<std::string> lines_of(std::string bytes) {
  ArchiveFile file(SdeArchiveBuilder().raw("x.jsonl", std::move(bytes)));
  std::vector<std::string> seen;
  auto read = file.open().for_each_line("x.jsonl", [&](std::string_view line) -> std::expected<void, std::string> {
    seen.emplace_back(line);
    return {};
  });
  // EXPECT and not ASSERT, since gtest's fatal checks can't be used in a function that returns a
  // value.
  EXPECT_TRUE(read) << read.error();
  return seen;
}

// A line is blank if it holds only white space, and the no-break space (C2 A0) counts as such.
// Lines with content keep their leading spaces, and a last line without a line feed is still
// delivered.
TEST(SdeLines, SplitAtLineFeedsDroppingCarriageReturnsAndBlankLines) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"empty entry", "", {}},
      {"only blank lines", "\n  \n\t\r\n\xC2\xA0\n", {}},
      {"LF", "{\"a\":1}\n{\"b\":2}\n", {"{\"a\":1}", "{\"b\":2}"}},
      {"CRLF", "{\"a\":1}\r\n{\"b\":2}\r\n", {"{\"a\":1}", "{\"b\":2}"}},
      {"no final line feed", "1\n2", {"1", "2"}},
      {"line longer than the buffer", std::string(20000, ' ') + "3\n", {std::string(20000, ' ') + "3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_of(c.bytes), c.want) << c.name;
}

// A line may hold any JSON value, not just an object.
TEST(SdeLines, ReadWholeFilesAsJsonValuesOrNameTheFileThatFailed) {
  ArchiveFile file(SdeArchiveBuilder()
                       .lines("good.jsonl", {R"({"_key":1,"_key":2})", "[1,2]", "\"text\""})
                       .lines("trailing.jsonl", {R"({"a":1} x)"})
                       .raw("latin1.jsonl", "{\"a\":\"caf\xE9\"}\n"));
  SdeArchive archive = file.open();

  auto good = read_sde_jsonl_file(archive, "good.jsonl");
  ASSERT_TRUE(good) << good.error();
  ASSERT_EQ(good->size(), 3u);
  EXPECT_EQ((*good)[0]["_key"], 2) << "a key twice in a file read whole is no error";

  // Entry names are case-sensitive: "Good.jsonl" is not "good.jsonl".
  auto missing = read_sde_jsonl_file(archive, "Good.jsonl");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "Good.jsonl: specified file not found in archive");

  // One file has text after its value, the other a byte that is not valid UTF-8.
  for (const char* name : {"trailing.jsonl", "latin1.jsonl"}) {
    auto bad = read_sde_jsonl_file(archive, name);
    ASSERT_FALSE(bad) << name;
    EXPECT_TRUE(bad.error().starts_with(std::string(name) + ": ")) << bad.error();
  }
}

// The record holds each kind of value once, so that every helper can be shown what it takes and
// what it passes over.
TEST(SdeValues, ReadLeniently) {
  Json record = Json::parse(R"({"int":5,"float":5.0,"big":9223372036854775808,"neg":-7,"str":"5",
    "t":true,"one":1,"zero":0,"onef":1.0,"name":{"en":"Alpha","de":"A"},"plain":"Beta",
    "emptyen":{"en":""},"empty":"","null":null,"wh":3,"wh0":0})");
  EXPECT_EQ(sde_integer(record, "int"), 5);
  EXPECT_EQ(sde_integer(record, "neg"), -7);
  // Only an integer within 64 bits counts: 5.0 is a floating value, "5" a text, and
  // 9223372036854775808 is one too large.
  for (const char* key : {"float", "big", "str", "null", "missing"}) EXPECT_FALSE(sde_integer(record, key)) << key;
  EXPECT_EQ(sde_integer_or(record, "float", 0), 0);
  // Numbers are wider than integers: 5 reads as 5.0, but a text gives the fallback.
  EXPECT_EQ(sde_number_or(record, "int", 0.0), 5.0);
  EXPECT_EQ(sde_number_or(record, "str", 0.5), 0.5);
  // A flag is true or the integer 1; 1.0 doesn't set it.
  for (const char* key : {"t", "one"}) EXPECT_TRUE(sde_flag(record, key)) << key;
  for (const char* key : {"zero", "onef", "str", "missing"}) EXPECT_FALSE(sde_flag(record, key)) << key;
  // The English name has to come from an object and may be empty. The localized name below also
  // accepts plain text, but treats an empty one as no name.
  EXPECT_EQ(sde_english_name(record), "Alpha");
  EXPECT_FALSE(sde_english_name(Json::parse(R"({"name":"Beta"})")));
  EXPECT_EQ(sde_english_name(Json::parse(R"({"name":{"en":""}})")), "");
  EXPECT_EQ(sde_localized_name(record, "name"), "Alpha");
  EXPECT_EQ(sde_localized_name(record, "plain"), "Beta");
  for (const char* key : {"emptyen", "empty", "null", "int"}) EXPECT_FALSE(sde_localized_name(record, key)) << key;
  // Class 0 stands for no class, which is what lets a system fall back on its constellation and
  // region.
  EXPECT_EQ(sde_wormhole_class(record, "wh"), 3);
  for (const char* key : {"wh0", "float", "missing"}) EXPECT_FALSE(sde_wormhole_class(record, key)) << key;
  EXPECT_FALSE(sde_integer(Json::parse("[1]"), "0")) << "a record that is no object has no keys";
}

// "description" occurs twice here without harm, because only the fields that the reader keeps may
// not be repeated.
TEST(TypeLineRead, FieldsReadLenientlyAndOnlyRealFaultsFail) {
  auto type = TypeLine::deserialize(
      R"({"_key":34,"name":{"en":"Tritanium","de":"Tritanium"},"groupID":18,"published":true,"marketGroupID":1857,)"
      R"("volume":0.01,"metaGroupID":1,"portionSize":1,"variationParentTypeID":33,"metaLevel":0,"mass":0,)"
      R"("description":{"en":"x"},"description":{"en":"y"}})");
  ASSERT_TRUE(type) << type.error();
  EXPECT_EQ(type->type_id, 34);
  EXPECT_EQ(type->name, "Tritanium");
  EXPECT_EQ(type->group_id, 18);
  EXPECT_TRUE(type->published);
  EXPECT_EQ(type->market_group_id, 1857);
  EXPECT_EQ(type->volume, 0.01);
  EXPECT_EQ(type->variation_parent_type_id, 33);
  EXPECT_EQ(type->mass, 0.0);

  struct Case {
    const char* line;
    bool (*check)(const TypeLine&);
  };
  // Stricter than the flag helper: only a real true publishes a type, not 1. Inside a name the
  // last "en" wins even if it is unusable, so "A" followed by an object leaves no name at all.
  // Objects and lists in place of a value are skipped whole, and the `_key` within a groupID is
  // not taken for the record's own.
  const Case lenient[] = {
      {R"({"_key":1,"published":1})", [](const TypeLine& t) { return !t.published; }},
      {R"({"_key":1,"published":"true"})", [](const TypeLine& t) { return !t.published; }},
      {R"({"_key":1,"groupID":988.0})", [](const TypeLine& t) { return !t.group_id; }},
      {R"({"_key":1,"name":"Plain"})", [](const TypeLine& t) { return !t.name; }},
      {R"({"_key":1,"name":{"en":""}})", [](const TypeLine& t) { return t.name == ""; }},
      {R"({"_key":"1"})", [](const TypeLine& t) { return !t.type_id; }},
      {R"({"_key":1,"volume":"5"})", [](const TypeLine& t) { return !t.volume; }},
      {R"({"_key":1,"name":{"en":"A","en":"B"}})", [](const TypeLine& t) { return t.name == "B"; }},
      {R"({})", [](const TypeLine& t) { return !t.type_id && !t.name; }},
      {R"({"_key":[1],"volume":[5],"mass":{"v":1},"name":["x"],"groupID":{"_key":2}})",
       [](const TypeLine& t) { return !t.type_id && !t.volume && !t.mass && !t.name && !t.group_id; }},
      {R"({"_key":1,"name":{"en":"A","en":{"en":"B"}}})", [](const TypeLine& t) { return !t.name; }},
  };
  for (const Case& c : lenient) {
    auto read = TypeLine::deserialize(c.line);
    ASSERT_TRUE(read) << c.line << ": " << read.error();
    EXPECT_TRUE(c.check(*read)) << c.line;
  }
  // What does fail is a repeated field, a line that is no object, text after the record and a
  // record cut short.
  for (const char* bad : {R"({"_key":1,"volume":1,"volume":2})", R"({"_key":1,"_key":1})", "[]", "null", "5",
                          "\"text\"", R"({"_key":1} {})", R"({"_key":)"}) {
    EXPECT_FALSE(TypeLine::deserialize(bad)) << bad;
  }
}

// The first line is fine, but the import gives no partial data: one bad line fails it, and the
// message names both the file and the field.
TEST(TypeLineRead, ADuplicatedFieldFailsTheWholeImportNamingTypesJsonl) {
  auto read = testing::read_archive(
      SdeArchiveBuilder().lines("types.jsonl", {R"({"_key":1})", R"({"_key":2,"volume":1,"volume":2})"}));
  ASSERT_FALSE(read);
  EXPECT_TRUE(read.error().starts_with("types.jsonl: ")) << read.error();
  EXPECT_NE(read.error().find("volume"), std::string::npos) << read.error();
}

}  // namespace
}  // namespace brelvix::core
