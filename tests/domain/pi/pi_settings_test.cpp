/*
 * Checks how a stored JSON preference becomes planner settings. Missing or mistyped values give a
 * default, and numbers out of range are either held at a limit or replaced, depending on the
 * field. Taxes are stored in percent and come out as fractions; terms for a system are looked up
 * by its lower-cased name, taxes for a planet by its id.
 */
#include "domain/pi/pi_settings.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace brelvix::domain {
namespace {

using nlohmann::json;

// json::parse throws on malformed text, so a case must be valid JSON even where its content is of
// the wrong kind.
PiSettings read(const char* text) { return pi_settings_from_json(json::parse(text)); }

TEST(PiSettings, NoPreferenceGivesEveryDefault) {
  for (const char* text : {"null", "[]", "\"pi\"", "{}"}) {
    PiSettings s = read(text);
    EXPECT_TRUE(s.systems.empty()) << text;
    EXPECT_EQ(s.min_sec, 0.5) << text;
    EXPECT_EQ(s.max_jumps, 15u) << text;
    EXPECT_EQ(s.per_head, 400) << text;
    EXPECT_EQ(s.per_head_low, 400) << text;
    EXPECT_EQ(s.per_head_null, 400) << text;
    EXPECT_EQ(s.tax, 0.1) << text;
    EXPECT_EQ(s.visit_days, 7) << text;
    EXPECT_TRUE(s.system_terms.empty()) << text;
    EXPECT_TRUE(s.planet_tax.empty()) << text;
  }
}

struct SystemsCase {
  const char* stored;
  std::vector<std::string> want;
};

// A list wins even when it is empty, while a value of another type gives way to the comma text.
// Entries are trimmed, also of a no-break space; blanks and non-strings are dropped, and
// duplicates stay.
TEST(PiSettings, SystemsComeFromTheListElseTheOlderCommaText) {
  const SystemsCase cases[] = {
      {R"({"system": "  Amarr , ,Jita  "})", {"Amarr", "Jita"}},
      {R"({"systems": [], "system": "Amarr"})", {}},
      {R"({"systems": [5, "   ", " Dodixie\u00a0", "Dodixie"]})", {"Dodixie", "Dodixie"}},
      {R"({"systems": "Amarr", "system": "Rens,Hek"})", {"Rens", "Hek"}},
      {R"({"system": 7})", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.stored).systems, c.want) << c.stored;
}

struct NumberCase {
  const char* stored;
  // The pointer to member lets one loop check different fields, but only those of type double, so
  // max_jumps needs a test of its own.
  double PiSettings::*field;
  double want;
};

// Limits and fallbacks differ by field: min_sec -4.5 is held at -1 and visit_days 30 at 14, but a
// negative tax or a visit_days of 0 gives the default. The low and null rates fall back to
// per_head first, and through it to 400.
TEST(PiSettings, NumbersFallBackOrAreHeldInTheirLimits) {
  const NumberCase cases[] = {
      {R"({"min_sec": 2})", &PiSettings::min_sec, 1},
      {R"({"min_sec": -4.5})", &PiSettings::min_sec, -1},
      {R"({"min_sec": "0.3"})", &PiSettings::min_sec, 0.5},
      {R"({"min_sec": 0.3})", &PiSettings::min_sec, 0.3},
      {R"({"per_head": 250, "per_head_low": 0})", &PiSettings::per_head_low, 250},
      {R"({"per_head": 250})", &PiSettings::per_head_null, 250},
      {R"({"per_head": -3, "per_head_low": 90})", &PiSettings::per_head_low, 90},
      {R"({"per_head": -3})", &PiSettings::per_head, 400},
      {R"({"per_head": 0})", &PiSettings::per_head_null, 400},
      {R"({"tax_pct": 0})", &PiSettings::tax, 0},
      {R"({"tax_pct": -5})", &PiSettings::tax, 0.1},
      {R"({"tax_pct": 150})", &PiSettings::tax, 1.5},
      {R"({"visit_days": 30})", &PiSettings::visit_days, 14},
      {R"({"visit_days": 0})", &PiSettings::visit_days, 7},
      {R"({"visit_days": 2.5})", &PiSettings::visit_days, 2.5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(read(c.stored).*c.field, c.want) << c.stored;
}

// 10.0 is parsed as a floating-point number and gives the default. Integers are held between 0 and
// 200, but 2^64 - 1 is beyond a signed 64-bit integer and gives 15, not 200.
TEST(PiSettings, MaxJumpsCountsOnlyAnInteger) {
  const std::pair<const char*, uint32_t> cases[] = {
      {R"({"max_jumps": 10.0})", 15},
      {R"({"max_jumps": -3})", 0},
      {R"({"max_jumps": 500})", 200},
      {R"({"max_jumps": 0})", 0},
      {R"({"max_jumps": 40})", 40},
      {R"({"max_jumps": "12"})", 15},
      {R"({"max_jumps": 18446744073709551615})", 15},
  };
  for (const auto& [stored, want] : cases) EXPECT_EQ(read(stored).max_jumps, want) << stored;
}

TEST(PiSettings, SystemTermsAreKeyedByTheLowerCasedName) {
  PiSettings s = read(R"({"system_terms": {
      "Ösi": {"tax_pct": 5}, "Amarr": {"per_head": 320, "tax_pct": -1}, "Hek": 3,
      "JITA": {"tax_pct": 1}, "jita": {"tax_pct": 2}}})");
  // Five names make four keys, as JITA and jita share one. Hek keeps an entry without terms
  // although its value is no object.
  ASSERT_EQ(s.system_terms.size(), 4u);
  EXPECT_DOUBLE_EQ(s.system_terms.at("ösi").tax.value(), 0.05);
  EXPECT_FALSE(s.system_terms.at("ösi").per_head);
  EXPECT_FALSE(s.system_terms.at("amarr").tax);
  EXPECT_EQ(s.system_terms.at("amarr").per_head, 320);
  EXPECT_FALSE(s.system_terms.at("hek").tax);
  EXPECT_FALSE(s.system_terms.at("hek").per_head);
  // The later of two names in key order wins: "jita" sorts after "JITA".
  EXPECT_DOUBLE_EQ(s.system_terms.at("jita").tax.value(), 0.02);
  EXPECT_EQ(pi_system_key("ÖSI"), "ösi");
}

// A key must read as a 64-bit integer, so a lone sign, an empty key and one of 20 digits are
// skipped. A tax of 0 is kept.
TEST(PiSettings, PlanetTaxNeedsANumericKeyAndATaxOfAtLeastZero) {
  PiSettings s = read(R"({"planet_tax": {"40009077": 7.5, "moon": 3, "40009078": -1,
      "+40009079": 0, "-": 4, "": 4, "99999999999999999999": 4, "40009080": "5"}})");
  std::map<int64_t, double> want = {{40009077, 0.075}, {40009079, 0}};
  EXPECT_EQ(s.planet_tax, want);
}

}  // namespace
}  // namespace brelvix::domain
