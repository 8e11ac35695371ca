// The character file's layout and reading rules, byte for byte.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/pilots/character_file.hpp"
#include "core/pilots/character_store.hpp"
#include "core/pilots/token_seal.hpp"
#include "log_capture.hpp"
#include "support/temp_home.hpp"

namespace brelvix::core {
namespace {

// Pins the text form of the character file in both directions: what a PilotMap is written as, and
// which texts read back, with which defaults or which error. Tokens are sealed on the way out and
// unsealed on the way in, so a round trip compares equal although the text holds no clear token.
// The string tests go through character_file_text and read_character_text; the last test takes a
// real file through CharacterStore instead. A damaged record shape refuses the whole text, while a
// damaged token costs only its own pilot the login.
std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Folds both outcomes into one string, so that a table row can name either a success or an exact
// error.
std::string error_of(std::string_view text) {
  auto read = read_character_text(text);
  return read ? std::string("(read)") : read.error().display_text();
}

TEST(CharacterFile, WritesTheIndentedLayout) {
  testing::TempHome home;
  PilotMap pilots;
  EXPECT_EQ(character_file_text(pilots).value(), "{\n  \"characters\": []\n}");

  // The name holds quotes, which must be escaped, and a two-byte UTF-8 letter, which must go out
  // as its raw bytes. The goal is given with "z" before "a" to show that nested keys are sorted
  // too. Both tokens are empty and so stay "" instead of being sealed, which lets the expected
  // text be fixed.
  Character pilot{.character_id = 90000001, .name = "Ana \"Ace\" \xC3\x89ve", .refresh_token = "", .owner_hash = "own",
                  .scopes = {"esi-a.v1"}, .access_token = "", .expires_at = 1700000000.0, .account = "",
                  .main = true, .needs_relogin = false, .role = "trader",
                  .goals = {nlohmann::json{{"z", 1}, {"a", "b"}}}};
  pilots.emplace(pilot.character_id, pilot);
  // Keys stand in alphabetical order, the indent is two spaces and no newline ends the text. The
  // whole-second expiry keeps its ".0", so it stays a floating-point number in the file.
  EXPECT_EQ(character_file_text(pilots).value(),
            "{\n"
            "  \"characters\": [\n"
            "    {\n"
            "      \"access_token\": \"\",\n"
            "      \"account\": \"\",\n"
            "      \"character_id\": 90000001,\n"
            "      \"expires_at\": 1700000000.0,\n"
            "      \"goals\": [\n"
            "        {\n"
            "          \"a\": \"b\",\n"
            "          \"z\": 1\n"
            "        }\n"
            "      ],\n"
            "      \"main\": true,\n"
            "      \"name\": \"Ana \\\"Ace\\\" \xC3\x89ve\",\n"
            "      \"needs_relogin\": false,\n"
            "      \"owner_hash\": \"own\",\n"
            "      \"refresh_token\": \"\",\n"
            "      \"role\": \"trader\",\n"
            "      \"scopes\": [\n"
            "        \"esi-a.v1\"\n"
            "      ]\n"
            "    }\n"
            "  ]\n"
            "}");
}

TEST(CharacterFile, SealsTokensAndReadsThemBack) {
  testing::TempHome home;
  PilotMap pilots;
  // The map key and character_id must agree: reading builds the map from character_id, and the
  // last check compares whole maps.
  Character& pilot = pilots[7];
  pilot.character_id = 7;
  pilot.name = "A";
  pilot.refresh_token = "refresh-secret";
  pilot.access_token = "access-secret";
  // A quarter second has an exact binary value, so both the decimal text and the equality after
  // reading are exact.
  pilot.expires_at = 1700000123.25;
  auto text = character_file_text(pilots).value();
  // Both tokens contain "secret" and no field name does, so one search covers the two.
  EXPECT_EQ(text.find("secret"), std::string::npos);
  EXPECT_NE(text.find("\"refresh_token\": \"dpapi:"), std::string::npos);
  EXPECT_NE(text.find("\"expires_at\": 1700000123.25,"), std::string::npos);
  EXPECT_EQ(read_character_text(text).value(), pilots);
}

TEST(CharacterFile, FillsDefaultsAndKeepsTheLastDuplicate) {
  testing::TempHome home;
  // The first record repeats a key and has an unknown one. The second is the array form, with
  // fields by position: id, name, refresh token, owner hash, scopes, access token, expiry; what
  // follows takes its default. The third repeats id 5, so three records make two pilots.
  auto pilots = read_character_text(R"({"characters": [
      {"character_id": 5, "name": "First", "name": "Second", "refresh_token": "", "owner_hash": "h", "extra": 1},
      [6, "Seq", "", "h", ["s"], "", 12],
      {"character_id": 5, "name": "Later", "refresh_token": "", "owner_hash": "h", "expires_at": 99}]})");
  ASSERT_TRUE(pilots) << pilots.error().display_text();
  ASSERT_EQ(pilots->size(), 2u);
  const Character& five = pilots->at(5);
  EXPECT_EQ(five.name, "Later");
  EXPECT_EQ(five.expires_at, 99.0);
  EXPECT_EQ(five.access_token, "");
  EXPECT_TRUE(five.scopes.empty() && five.goals.empty() && !five.main && !five.needs_relogin);
  EXPECT_EQ(pilots->at(6).scopes, std::vector<std::string>{"s"});
  EXPECT_EQ(pilots->at(6).expires_at, 12.0);
  // A repeated key inside one object needs its own check, because the record named "Second" above
  // was replaced as a whole by "Later".
  EXPECT_EQ(read_character_text(R"({"characters": [{"character_id": 5, "name": "A", "name": "B",
      "refresh_token": "", "owner_hash": "h"}]})")->at(5).name, "B");
}

// With a null outcome only the common start of the error text is compared.
struct ReadCase {
  const char* text;
  const char* outcome;  // display text of the error, or "(read)"
};
// An object without "characters", a value of the wrong type there and a top-level array are read
// without an error, but one bad record refuses the text. 9223372036854775808 is one more than the
// largest int64_t. An array of 3 stops before the owner hash, which is required and comes fourth;
// one of 13 goes past the 12 fields.
const ReadCase kReadCases[] = {
    {"", nullptr},
    {"{}", "(read)"},
    {R"({"characters": 3})", "(read)"},
    {"[1, 2]", "(read)"},
    {R"({"characters": [{"character_id": 1, "name": "A", "refresh_token": ""}]})",
     "character file is not valid JSON: missing field `owner_hash`"},
    {R"({"characters": [{"character_id": 1.5, "name": "A", "refresh_token": "", "owner_hash": ""}]})",
     "character file is not valid JSON: invalid type: number, expected i64"},
    {R"({"characters": [{"character_id": 9223372036854775808, "name": "A", "refresh_token": "", "owner_hash": ""}]})",
     "character file is not valid JSON: invalid value: integer `9223372036854775808`, expected i64"},
    {R"({"characters": [{"character_id": 1, "name": null, "refresh_token": "", "owner_hash": ""}]})",
     "character file is not valid JSON: invalid type: null, expected a string"},
    {R"({"characters": ["pilot"]})", "character file is not valid JSON: invalid type: string, expected struct Character"},
    {R"({"characters": [[1, "A", ""]]})",
     "character file is not valid JSON: invalid length 3, expected struct Character with 12 elements"},
    {R"({"characters": [[1, "A", "", "", [], "", 0, "", false, false, "", [], 1]]})",
     "character file is not valid JSON: invalid length 13, expected fewer elements in array"},
};

TEST(CharacterFile, ReadsOrRefusesWholeFiles) {
  testing::TempHome home;
  for (const auto& c : kReadCases) {
    std::string got = error_of(c.text);
    if (c.outcome) EXPECT_EQ(got, c.outcome) << c.text;
    else EXPECT_TRUE(got.starts_with("character file is not valid JSON: ")) << c.text << " -> " << got;
  }
  // A file that does not exist means no pilots, whereas the empty text in the table is an error.
  EXPECT_TRUE(read_character_file(home.data() / "missing.json").value().empty());
}

TEST(CharacterFile, ADamagedTokenCostsOnlyThatPilotItsLogin) {
  testing::TempHome home;
  auto& log = testing::LogCapture::instance();
  // The capture is shared by the whole test program, so older lines would spoil the counts below.
  log.clear();
  std::string good = seal_token("fine").value();
  // Pilot 1 has a damaged refresh token, pilot 2 a good one beside a damaged access token, and
  // pilot 3 one clear and one sealed token, both usable.
  auto pilots = read_character_text(R"({"characters": [
      {"character_id": 1, "name": "A", "refresh_token": "dpapi:AAAA", "owner_hash": "", "access_token": "x",
       "expires_at": 5},
      {"character_id": 2, "name": "B", "refresh_token": ")" + good + R"(", "owner_hash": "", "access_token": "dpapi:%%%%",
       "expires_at": 5},
      {"character_id": 3, "name": "C", "refresh_token": "plain", "owner_hash": "", "access_token": ")" + good + R"("}]})");
  ASSERT_TRUE(pilots) << pilots.error().display_text();
  // One damaged token empties both and the expiry with them: pilot 2 loses its good refresh token
  // as well.
  for (int64_t id : {1, 2}) {
    const Character& damaged = pilots->at(id);
    EXPECT_EQ(damaged.refresh_token, "") << id;
    EXPECT_EQ(damaged.access_token, "") << id;
    EXPECT_EQ(damaged.expires_at, 0.0) << id;
    EXPECT_TRUE(damaged.needs_relogin) << id;
  }
  EXPECT_EQ(pilots->at(3).refresh_token, "plain");
  EXPECT_EQ(pilots->at(3).access_token, "fine");
  EXPECT_FALSE(pilots->at(3).needs_relogin);
  // "AAAA" is valid base64 but no sealed token, while "%%%%" fails already at the base64 step, so
  // the two pilots log different reasons.
  EXPECT_EQ(log.count_containing("brelvix_core::store: Can't decrypt saved tokens for character 1: "
                                 "The data is invalid. (0x8007000D). Log in again."), 1u);
  EXPECT_EQ(log.count_containing("Can't decrypt saved tokens for character 2: bad base64. Log in again."), 1u);
  // The text holds two clear tokens, "x" for pilot 1 and "plain" for pilot 3, yet the warning
  // comes once.
  EXPECT_EQ(log.count_containing("brelvix_core::secret: A saved token is not encrypted; it will be sealed on the next save."), 1u);
}

TEST(CharacterFile, AClearTextTokenIsSealedAtTheNextSave) {
  testing::TempHome home;
  auto path = home.data() / "characters.json";
  // An ofstream makes no folders and would fail without a word if this one were absent.
  std::filesystem::create_directories(home.data());
  // The unnamed stream closes at the end of this statement, so the load below sees the full text.
  std::ofstream(path) << R"({"characters": [{"character_id": 4, "name": "D", "refresh_token": "clear-refresh",
      "owner_hash": "h", "expires_at": 10}]})";
  auto store = CharacterStore::load(path).value();
  EXPECT_EQ(store.get(4)->refresh_token, "clear-refresh");
  // Only the main mark is edited, yet the save must also replace the clear token with a sealed
  // one.
  store.set_main(4);
  ASSERT_TRUE(store.save());
  std::string text = read_text(path);
  EXPECT_EQ(text.find("clear-refresh"), std::string::npos);
  EXPECT_NE(text.find("\"expires_at\": 10.0,"), std::string::npos);
  // A fresh load proves that the sealed text still yields the same token.
  EXPECT_EQ(CharacterStore::load(path)->get(4)->refresh_token, "clear-refresh");
}

}  // namespace
}  // namespace brelvix::core
