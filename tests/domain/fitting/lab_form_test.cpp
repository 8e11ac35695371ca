// The Lab form's values from the query, the preference and the defaults; the popular start keys;
// the select options; ESI's implants answer.
#include "domain/fitting/lab_form.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brelvix::domain {
namespace {

using nlohmann::json;

TEST(LabFormValues, TakesTheQueryThenAStoredStringThenTheDefault) {
  // The stored values cover a usable string, an empty string and a number, so that each way of
  // reading the preference has a case below.
  const json pref = {{"pilot", "90000001"}, {"faction", ""}, {"activity", 3}};
  struct Case {
    FormQuery query;
    const char* name;
    const char* want;
  };
  const Case cases[] = {
      {{{"pilot", "all5"}}, "pilot", "all5"},
      {{{"pilot", ""}}, "pilot", "90000001"},  // empty in the query: the stored one
      {{}, "faction", ""},                      // an empty stored string counts
      {{}, "activity", "auto"},                 // not a string: the default
      {{}, "implants", "none"},
  };
  for (const Case& c : cases) {
    // Comparing with a string_view compares the text; two const char* would compare addresses.
    std::string fallback = c.name == std::string_view("activity") ? "auto" : "none";
    EXPECT_EQ(form_value_or_pref(c.query, pref, c.name, fallback), c.want) << c.name;
  }
  // A preference that is not an object is passed over and gives the fallback instead of an error.
  EXPECT_EQ(form_value_or_pref({}, json::array({"x"}), "pilot", "all5"), "all5");
}

TEST(LabForm, ReadsTheHullAsASignedDecimalAndStoresWhatItRead) {
  const json pref = {{"hull", "602"}, {"start", "pvp:2"}};
  struct Case {
    const char* hull;
    int64_t want;
  };
  // Only an empty hull falls back to the stored 602. Text that is present but unreadable gives 0:
  // letters, a trailing space, or a number too large for 64 bits.
  for (Case c : {Case{"abc", 0}, {"", 602}, {"+587", 587}, {"-5", -5}, {"99999999999999999999", 0}, {"5 ", 0}}) {
    LabForm form = read_lab_form({{"hull", c.hull}}, pref);
    EXPECT_EQ(form.hull, c.want) << c.hull;
    EXPECT_EQ(form.start, "pvp:2");
    // The document holds the number that was read, not the text typed, so "+587" is stored as
    // "587" and "abc" as "0".
    EXPECT_EQ(lab_form_document(form)["hull"], std::to_string(c.want)) << c.hull;
  }
  // A null preference and an empty query stand for a first visit: every field takes its default,
  // and the hull is stored as the string "0".
  LabForm first = read_lab_form({}, nullptr);
  EXPECT_EQ(lab_form_document(first), (json{{"hull", "0"},
                                            {"start", ""},
                                            {"pilot", "all5"},
                                            {"activity", "auto"},
                                            {"faction", "all"},
                                            {"implants", "none"}}));
}

TEST(PopularStart, IsAKindAndAPlainRank) {
  struct Case {
    const char* key;
    std::optional<std::pair<const char*, uint64_t>> want;
  };
  // Exactly one colon is accepted, the kind may be any text, even empty, and the rank may have a
  // plus but no minus. The last two cases sit on either side of the 64-bit limit:
  // 18446744073709551615 is the largest rank, one more is refused.
  const Case cases[] = {
      {"pve:1", {{"pve", 1}}},  {"pvp:0", {{"pvp", 0}}},          {"abc:2", {{"abc", 2}}},
      {"pve:+3", {{"pve", 3}}}, {"a:b:1", std::nullopt},          {"pve:", std::nullopt},
      {"pve:-1", std::nullopt}, {"pve", std::nullopt},            {"pve:+", std::nullopt},
      {":4", {{"", 4}}},        {"pve:18446744073709551616", std::nullopt}, {"pve:18446744073709551615", {{"pve", UINT64_MAX}}},
  };
  for (const Case& c : cases) {
    auto start = parse_popular_start(c.key);
    // Stopping here on a mismatch keeps the reads of c.want below valid, since a parsed start then
    // means that want holds a value.
    ASSERT_EQ(start.has_value(), c.want.has_value()) << c.key;
    if (start) {
      EXPECT_EQ(start->kind, c.want->first) << c.key;
      EXPECT_EQ(start->rank, c.want->second) << c.key;
    }
  }
}

TEST(SelectOptions, EscapeValuesAndLabelsAndMarkEveryMatch) {
  std::vector<SelectOption> options{{"a&b", "A & B"}, {"x", "<X>"}, {"a&b", "again"}};
  EXPECT_EQ(render_select_options(options, "a&b"),
            R"(<option value="a&amp;b" selected>A &amp; B</option><option value="x">&lt;X&gt;</option><option value="a&amp;b" selected>again</option>)");
  // The selected value is compared with the raw option value, before escaping, so an already
  // escaped one matches nothing.
  EXPECT_EQ(render_select_options(options, "a&amp;b").find("selected"), std::string::npos);
  // The options go in as ready HTML and are not escaped again. The raw string needs its x
  // delimiter because the text contains a parenthesis followed by a quote, which would end a plain
  // one.
  EXPECT_EQ(render_select("pilot", "<option>"), R"x(<select name="pilot" onchange="this.form.submit()"><option></select>)x");
}

TEST(ImplantsAnswer, KeepsTheSigned64BitIntegersInOrder) {
  struct Case {
    const char* answer;
    std::vector<int64_t> want;
  };
  // Strings, fractions, null and nested arrays are skipped without losing their neighbours.
  // 9223372036854775807 is the largest value kept; one more no longer fits and is dropped. An
  // object gives an empty list even when it holds an array.
  const Case cases[] = {
      {"[22118, 13283]", {22118, 13283}},
      {R"([1, "2", 3.5, null, -4, 9223372036854775807, 9223372036854775808, [5]])", {1, -4, INT64_MAX}},
      {R"({"implants": [1]})", {}},
      {"[]", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_implants_answer(json::parse(c.answer)), c.want) << c.answer;
}

}  // namespace
}  // namespace brelvix::domain
