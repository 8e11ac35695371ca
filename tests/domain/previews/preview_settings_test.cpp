// Reading whatever may be stored under "previews": migration of older versions, each field
// kept or dropped on its own, the width repair, the choices normalised, and the stored form.
#include <gtest/gtest.h>

#include "domain/previews/preview_settings.hpp"

namespace brelvix::domain {
namespace {

using Json = nlohmann::json;

// Json::parse throws on malformed text, so the cases must be valid JSON; what is examined is the
// reading of well-formed values of the wrong shape.
PreviewSettings read(const char* stored) { return parse_preview_settings(Json::parse(stored)); }

TEST(PreviewSettings, ValuesThatAreNoObjectGiveTheDefaults) {
  EXPECT_EQ(parse_preview_settings(std::nullopt), preview_settings_default());
  for (const char* stored : {"null", "[1, 2]", "42", "\"strip\"", "true", "{}"}) {
    EXPECT_EQ(read(stored), preview_settings_default()) << stored;
  }
}

struct MigrationCase {
  const char* stored;
  const char* active_client;
  bool only_with_eve;
};
// Version 2 keeps only_with_eve but loses active_client, and version 1 loses both. 3.0 is a
// floating-point number in JSON and so doesn't count as version 3. Choices are matched by exact
// case, which sends "Hide" back to "stay".
constexpr MigrationCase kMigrations[] = {
    {R"({"v": 3, "active_client": "hide"})", "hide", false},
    {R"({"v": 3, "active_client": "last", "only_with_eve": true})", "last", true},
    {R"({"v": 2, "active_client": "hide", "only_with_eve": true})", "stay", true},
    {R"({"v": 3, "active_client": "Hide"})", "stay", false},
    // No version, or one that is no integer, is version 1.
    {R"({"only_with_eve": true, "active_client": "last"})", "stay", false},
    {R"({"v": 3.0, "only_with_eve": true, "active_client": "last"})", "stay", false},
    {R"({"v": 1, "hide_active": true, "active_client": "hide"})", "stay", false},
};

TEST(PreviewSettings, OlderVersionsLoseTheFieldsTheyDidNotHave) {
  for (const auto& c : kMigrations) {
    PreviewSettings settings = read(c.stored);
    EXPECT_EQ(settings.active_client, c.active_client) << c.stored;
    EXPECT_EQ(settings.only_with_eve, c.only_with_eve) << c.stored;
    // Whatever version was stored, the result carries the current one.
    EXPECT_EQ(settings.v, 3) << c.stored;
  }
}

struct WidthCase {
  const char* width;
  int32_t want;
};
// Numbers and numeric strings are both read, strings after trimming, and fractions are cut off. A
// value that can't be read or doesn't fit int32 becomes the default 300, so 5000000000 gives 300
// while 1000, which fits, is clamped to 640. -250.9 is cut to -250 and then raised to 160.
constexpr WidthCase kWidths[] = {
    {"250", 250},        {"\"250\"", 250}, {"\" +250 \"", 250}, {"250.9", 250},   {"\"abc\"", 300},
    {"\"\"", 300},       {"\"-\"", 300},   {"1000", 640},       {"100", 160},     {"-3", 160},
    {"5000000000", 300}, {"null", 300},    {"[250]", 300},      {"-250.9", 160},  {"1e300", 300},
    {"\"99999999999999999999\"", 300},     {"18446744073709551615", 300},
};

TEST(PreviewSettings, TheWidthIsRepairedThenClamped) {
  for (const auto& c : kWidths) {
    // The case text goes in as raw JSON, so inner quotes make the width a string and their absence
    // a number.
    std::string stored = std::string(R"({"v": 3, "width": )") + c.width + "}";
    EXPECT_EQ(read(stored.c_str()).width, c.want) << c.width;
  }
}

TEST(PreviewSettings, ABadFieldFallsBackAloneAndTheOthersStay) {
  // The fallback works per field, not per entry: the number under "Bo" costs the whole keys map,
  // Ana's valid hotkey included. strip_pos is dropped for having three numbers.
  PreviewSettings settings = read(R"({"v": 3, "enabled": "no", "keys": {"Ana": "Ctrl+1", "Bo": 2},
      "strip_pos": [10, 20, 30], "pos": {"Ana": [5, 6]}, "hidden": ["Bo"], "order": ["Bo", "Ana"],
      "layout": "free", "next_key": "Ctrl+F1", "unknown": 1})");
  EXPECT_TRUE(settings.enabled);
  EXPECT_TRUE(settings.keys.empty());
  EXPECT_FALSE(settings.strip_pos);
  EXPECT_EQ(settings.pos, (std::map<std::string, base::ScreenPoint>{{"Ana", {5, 6}}}));
  EXPECT_EQ(settings.hidden, std::vector<std::string>{"Bo"});
  EXPECT_EQ(settings.order, (std::vector<std::string>{"Bo", "Ana"}));
  EXPECT_EQ(settings.layout, "free");
  EXPECT_EQ(settings.next_key, "Ctrl+F1");

  EXPECT_EQ(read(R"({"v": 3, "strip_pos": [10, 20]})").strip_pos, (base::ScreenPoint{10, 20}));
  EXPECT_FALSE(read(R"({"v": 3, "strip_pos": null})").strip_pos);
  // 3000000000 doesn't fit int32; the position is dropped as a whole, not clamped.
  EXPECT_FALSE(read(R"({"v": 3, "strip_pos": [10, 3000000000]})").strip_pos);
}

TEST(PreviewSettings, UnknownChoicesGoBackToTheirDefaults) {
  PreviewSettings settings = read(R"({"v": 3, "layout": "grid", "strip_dir": "up", "active_colour": "red"})");
  EXPECT_EQ(settings.layout, "strip");
  EXPECT_EQ(settings.strip_dir, "down");
  EXPECT_EQ(settings.active_colour, "lime");
  EXPECT_EQ(preview_active_colour_hex(settings), "#a6ff00");
  settings.active_colour = "magenta";
  EXPECT_EQ(preview_active_colour_hex(settings), "#ff3df2");
  // Set directly, the colour skips the repair done on reading, so the hex lookup needs its own
  // fallback to lime for a name it doesn't know, and case counts.
  settings.active_colour = "Magenta";
  EXPECT_EQ(preview_active_colour_hex(settings), "#a6ff00");
}

TEST(PreviewSettings, TheStoredFormIsCompactInKeyOrderAndReadsBack) {
  std::string text = serialize_preview_settings(preview_settings_default()).dump();
  // nlohmann::json keeps object keys sorted by default, which puts active_client first and width
  // last.
  EXPECT_TRUE(text.starts_with(R"({"active_client":"stay",)")) << text;
  EXPECT_TRUE(text.ends_with(R"("width":300})")) << text;
  // An unset position is written as null, not left out, and null reads back as unset.
  EXPECT_NE(text.find(R"("strip_pos":null)"), std::string::npos) << text;
  EXPECT_EQ(text.find(' '), std::string::npos) << text;

  // Keys without a field of their own are not carried along, so saving drops them.
  PreviewSettings settings = read(R"({"v": 3, "hide_active": true, "extra": [1], "width": 200})");
  std::string saved = serialize_preview_settings(settings).dump();
  EXPECT_EQ(saved.find("hide_active"), std::string::npos);
  EXPECT_EQ(saved.find("extra"), std::string::npos);

  // A negative coordinate, an optional and two maps are filled so that the round trip covers more
  // than the defaults.
  settings.strip_pos = base::ScreenPoint{-5, 7};
  settings.pos["client 42"] = {1, 2};
  settings.keys["Ana"] = "Ctrl+1";
  EXPECT_EQ(deserialize_preview_settings(serialize_preview_settings(settings)).value(), settings);
}

TEST(PreviewSettings, TheStrictReaderRefusesWhatDoesNotFit) {
  // An array is taken by position, here v, enabled and layout, and the fields after its end keep
  // their defaults. parse_preview_settings gives plain defaults for an array instead.
  EXPECT_EQ(deserialize_preview_settings(Json::parse(R"([3, false, "free"])")).value().layout, "free");
  EXPECT_FALSE(deserialize_preview_settings(Json::parse(R"([3, false, "free"])")).value().enabled);
  EXPECT_FALSE(deserialize_preview_settings(Json(std::vector<int>(17, 0))));
  // One bad member fails the whole reading here. The lenient reader would repair the same width of
  // 3000000000 to 300 and go on.
  for (const char* bad : {"null", "true", "3", "\"x\"", R"({"width": 3000000000})", R"({"hidden": ["a", 1]})",
                          R"({"pos": {"a": [1]}})", R"({"v": 3.5})", R"({"enabled": 1})"}) {
    EXPECT_FALSE(deserialize_preview_settings(Json::parse(bad))) << bad;
  }
}

}  // namespace
}  // namespace brelvix::domain
