/*
 * Checks how stored industry settings are read from JSON that may be incomplete or of the wrong
 * shape. Each field is judged alone, so one bad value falls back without spoiling the rest.
 * Percentages are stored as such and read as fractions. The last test follows the courier fields
 * from the settings into the cost inputs.
 */
#include "domain/industry/industry_settings.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using nlohmann::json;

IndustrySettings read(const char* text) { return industry_settings_from_json(json::parse(text)); }

void expect_defaults(const IndustrySettings& s, const std::string& why) {
  EXPECT_EQ(s.home, 0) << why;
  EXPECT_EQ(s.buy_hub, 60008494) << why;
  EXPECT_EQ(s.facility, "npc") << why;
  EXPECT_EQ(s.me_rig, "none") << why;
  EXPECT_EQ(s.te_rig, "none") << why;
  EXPECT_EQ(s.per_jump, 1100000) << why;
  EXPECT_EQ(s.load_m3, 18000) << why;
  EXPECT_EQ(s.collateral_cap, 1500000000) << why;
  EXPECT_EQ(s.own_per_m3, 0) << why;
  EXPECT_EQ(s.share, 0.1) << why;
  EXPECT_EQ(s.structure_tax, 0) << why;
}

TEST(IndustrySettings, AnythingButAnObjectGivesEveryDefault) {
  // The last two texts are objects, but hold no known key, so they end at the same defaults.
  for (const char* text : {"null", "[1, 2]", "\"home\"", "42", "{}", "{\"unknown\": 5}"}) {
    expect_defaults(read(text), text);
  }
}

TEST(IndustrySettings, ReadsAStoredDocument) {
  IndustrySettings s = read(R"({"home": 1035466617946, "buy_hub": 60003760, "facility": "azbel",
      "me_rig": "t2", "te_rig": "t1", "per_jump": 900000.0, "load_m3": 60000.0,
      "collateral_cap": 3e9, "own_per_m3": 150.0, "share_pct": 25.0, "structure_tax_pct": 2.5})");
  EXPECT_EQ(s.home, 1035466617946);
  EXPECT_EQ(s.buy_hub, 60003760);
  EXPECT_EQ(s.facility, "azbel");
  EXPECT_EQ(s.me_rig, "t2");
  EXPECT_EQ(s.te_rig, "t1");
  EXPECT_EQ(s.per_jump, 900000);
  EXPECT_EQ(s.load_m3, 60000);
  EXPECT_EQ(s.collateral_cap, 3e9);
  EXPECT_EQ(s.own_per_m3, 150);
  EXPECT_DOUBLE_EQ(s.share, 0.25);
  EXPECT_DOUBLE_EQ(s.structure_tax, 0.025);
}

// The JSON type decides, not the value: 60003760.0 is refused although it is whole. The long
// number is 2^64 - 1, too large for int64_t, and is refused rather than wrapped. Home accepts a
// negative id, while buy_hub needs a positive one.
TEST(IndustrySettings, IntegerFieldsTakeOnlyJsonIntegersInRange) {
  struct Case { const char* text; int64_t home; int64_t buy_hub; };
  constexpr Case kCases[] = {
      {R"({"home": 60003760.0})", 0, 60008494},
      {R"({"home": "60003760"})", 0, 60008494},
      {R"({"home": true})", 0, 60008494},
      {R"({"home": 18446744073709551615})", 0, 60008494},
      {R"({"home": -7})", -7, 60008494},
      {R"({"buy_hub": 0})", 0, 60008494},
      {R"({"buy_hub": -5})", 0, 60008494},
      {R"({"buy_hub": 60011866.0})", 0, 60008494},
      {R"({"buy_hub": 60011866})", 0, 60011866},
  };
  for (const Case& c : kCases) {
    IndustrySettings s = read(c.text);
    EXPECT_EQ(s.home, c.home) << c.text;
    EXPECT_EQ(s.buy_hub, c.buy_hub) << c.text;
  }
}

// Negative numbers and text take the default, and other numbers are clamped. A load or collateral
// cap of 0 becomes 1, so it never arrives as the 0 that means no limit in the cost model. The
// share stays between 0.1% and 100%, and the structure tax stops at 50%.
TEST(IndustrySettings, NumberFieldsFallBackOrClamp) {
  // The member pointer lets one table cover different fields. The JSON key can differ from the
  // field's name, as with share_pct and share.
  struct Case { const char* key; const char* value; double IndustrySettings::*field; double want; };
  const Case kCases[] = {
      {"load_m3", "0", &IndustrySettings::load_m3, 1},
      {"load_m3", "0.5", &IndustrySettings::load_m3, 1},
      {"load_m3", "-1", &IndustrySettings::load_m3, 18000},
      {"load_m3", "\"5000\"", &IndustrySettings::load_m3, 18000},
      {"collateral_cap", "0", &IndustrySettings::collateral_cap, 1},
      {"collateral_cap", "-2", &IndustrySettings::collateral_cap, 1500000000},
      {"per_jump", "0", &IndustrySettings::per_jump, 0},
      {"per_jump", "-1", &IndustrySettings::per_jump, 1100000},
      {"per_jump", "250000", &IndustrySettings::per_jump, 250000},
      {"own_per_m3", "-3", &IndustrySettings::own_per_m3, 0},
      {"own_per_m3", "12.5", &IndustrySettings::own_per_m3, 12.5},
      {"share_pct", "0", &IndustrySettings::share, 0.001},
      {"share_pct", "250", &IndustrySettings::share, 1},
      {"share_pct", "-1", &IndustrySettings::share, 0.1},
      {"share_pct", "25", &IndustrySettings::share, 0.25},
      {"share_pct", "\"25\"", &IndustrySettings::share, 0.1},
      {"structure_tax_pct", "75", &IndustrySettings::structure_tax, 0.5},
      {"structure_tax_pct", "-1", &IndustrySettings::structure_tax, 0},
      {"structure_tax_pct", "2.5", &IndustrySettings::structure_tax, 0.025},
  };
  for (const Case& c : kCases) {
    // The value is pasted in as raw JSON, which is why the text cases carry their own quotes.
    std::string text = std::string("{\"") + c.key + "\": " + c.value + "}";
    EXPECT_DOUBLE_EQ(read(text.c_str()).*c.field, c.want) << text;
  }
}

// Names aren't checked against a list: keepstar passes through, and it is left to the bonus lookup
// to give an unknown name no bonus.
TEST(IndustrySettings, TextFieldsNeedANonEmptyString) {
  EXPECT_EQ(read(R"({"facility": ""})").facility, "npc");
  EXPECT_EQ(read(R"({"facility": 3})").facility, "npc");
  EXPECT_EQ(read(R"({"facility": "keepstar"})").facility, "keepstar");
  EXPECT_EQ(read(R"({"me_rig": ""})").me_rig, "none");
  EXPECT_EQ(read(R"({"te_rig": ["t1"]})").te_rig, "none");
}

// The four rates come from the settings, while the number of jumps depends on the route and is
// passed in by the caller.
TEST(CourierCosts, CarriesTheCourierSettingsAndTheRoute) {
  IndustrySettings s = read(R"({"per_jump": 5.0, "load_m3": 10.0, "collateral_cap": 20.0, "own_per_m3": 2.0})");
  CourierCosts c = courier_costs(s, 7);
  EXPECT_EQ(c.per_jump, 5);
  EXPECT_EQ(c.load_m3, 10);
  EXPECT_EQ(c.collateral_cap, 20);
  EXPECT_EQ(c.own_per_m3, 2);
  EXPECT_EQ(c.jumps, 7);
}

}  // namespace
}  // namespace brelvix::domain
