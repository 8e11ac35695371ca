/*
 * Checks how template calls are found in raw wiki text and how their parameters are taken apart.
 * find_wiki_templates yields the offsets and parameter texts of the calls with a given name.
 * split_template_params sorts parameters into named and positional, and next_numbered_param_value
 * draws from the named ones. The walk it draws from keeps its place between calls, so a value is
 * handed out once.
 */
#include "domain/missions/wiki_templates.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using Params = std::vector<std::string>;

TEST(FindWikiTemplates, FindsTheNameInAnyCaseAndWithThePrefix) {
  // White space around the name, even a newline, doesn't hinder a match, but NPCTableRowX must not
  // match on its beginning. Parameters come back untrimmed, hence " spaced ".
  std::string_view text =
      "a {{npctablerow}} b {{TEMPLATE:NPCTableRow|Frigate|2}} c {{NPCTableRowX|skip}} "
      "{{ NPCTableRow \n| spaced }} {{Other|x}}";
  auto calls = find_wiki_templates(text, "NPCTableRow");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(text.substr(calls[0].start, calls[0].end - calls[0].start), "{{npctablerow}}");
  EXPECT_EQ(calls[0].params, Params{});
  EXPECT_EQ(text.substr(calls[1].start, calls[1].end - calls[1].start), "{{TEMPLATE:NPCTableRow|Frigate|2}}");
  EXPECT_EQ(calls[1].params, (Params{"Frigate", "2"}));
  EXPECT_EQ(calls[2].params, Params{" spaced "});
}

// A pipe after the name opens a parameter even when nothing follows, so {{T|}} yields one empty
// string. In the last case the inner call never closes and keeps its pipe to itself.
TEST(FindWikiTemplates, SplitsOnlyAtTopLevelPipes) {
  struct Case { const char* text; Params want; };
  const Case kCases[] = {
      {"{{T|[[Angel Cartel|Angels]]|b}}", {"[[Angel Cartel|Angels]]", "b"}},
      {"{{T|{{sh|Rifter|x}}|b}}", {"{{sh|Rifter|x}}", "b"}},
      {"{{T|a]]|b}}", {"a]]", "b"}},  // a closing pair at the top level is plain text
      {"{{T|}}", {""}},
      {"{{T|a|}}", {"a", ""}},
      {"{{T|a|b", {"a", "b"}},  // unclosed: runs to the end of the text
      {"{{T|a|{{b|c", {"a", "{{b|c"}},
  };
  for (const Case& c : kCases) {
    auto calls = find_wiki_templates(c.text, "T");
    ASSERT_EQ(calls.size(), 1u) << c.text;
    EXPECT_EQ(calls[0].params, c.want) << c.text;
  }
}

TEST(FindWikiTemplates, NestedCallsOfTheSameNameBelongToTheOuterOne) {
  std::string_view text = "{{T|{{T|inner}}}} {{T|after";
  auto calls = find_wiki_templates(text, "T");
  ASSERT_EQ(calls.size(), 2u);
  // The outer call is 4 characters of opening, 11 of inner call and 2 of closing, so its exclusive
  // end is 17.
  EXPECT_EQ(calls[0].end, 17u);
  EXPECT_EQ(calls[0].params, Params{"{{T|inner}}"});
  EXPECT_EQ(calls[1].start, 18u);
  EXPECT_EQ(calls[1].end, text.size());
}

TEST(FindWikiTemplates, PassesOverCallsOfOtherNames) {
  for (const char* text : {"{{T", "{{Tx|a}}", "{{T x|a}}", "{{", "{{template:|a}}", "{ {T|a}}"}) {
    EXPECT_TRUE(find_wiki_templates(text, "T").empty()) << text;
  }
}

TEST(MatchTemplateName, SkipsAnOptionalPrefix) {
  // The result is the offset just past the name: 2 for the braces, 9 for the prefix and 14 for the
  // name make 25.
  EXPECT_EQ(match_template_name("{{Template:Missiondetails|", 2, "missiondetails"), 25u);
  EXPECT_EQ(match_template_name("{{missionDetails}}", 2, "Missiondetails"), 16u);
  EXPECT_EQ(match_template_name("{{Mission}}", 2, "Missiondetails"), std::nullopt);
}

TEST(SplitTemplateParams, SeparatesNamedFromPositional) {
  TemplateParams params = split_template_params({" Faction = Guristas ", "42", "Ship Size_2 =Frigate", "=x", "7=a",
                                                 "a=b=c", "plain", "Faction=Serpentis"});
  // Keys and values are trimmed and split at the first equals sign, and the later Faction replaces
  // the earlier. An empty key or the key 7 leaves the whole parameter positional.
  EXPECT_EQ(params.named, (NamedParams{{"Faction", "Serpentis"}, {"Ship Size_2", "Frigate"}, {"a", "b=c"}}));
  EXPECT_EQ(params.positional, (Params{"42", "=x", "7=a", "plain"}));
}

TEST(KeyIsPrefixDigits, TakesThePrefixAndTrailingDigitsOnly) {
  struct Case { const char* key; bool want; };
  constexpr Case kCases[] = {{"Rewards", true}, {"Rewards1", true}, {"Rewards12", true},
                             {"Rewards2b", false}, {"rewards", false}, {"Reward", false}};
  for (auto c : kCases) EXPECT_EQ(key_is_prefix_digits(c.key, "Rewards"), c.want) << c.key;
}

TEST(NextNumberedParamValue, DrawsCleanedNonEmptyValuesInKeyOrder) {
  // Keys sort as text, so Rewards10 comes before Rewards2. The value of Rewards2 cleans to nothing
  // and is passed over without ending the walk.
  NamedParams named{{"Rewards", "1,000 ISK"}, {"Rewards10", "ten"},     {"Rewards2", "<!-- none -->"},
                    {"Rewards3", "[[LP]]"},    {"RewardsX", "skip"},    {"Type", "Encounter"}};
  NamedParamWalk walk(named);
  std::vector<std::string> drawn;
  while (auto value = next_numbered_param_value(walk, "Rewards")) drawn.push_back(*value);
  EXPECT_EQ(drawn, (std::vector<std::string>{"1,000 ISK", "ten", "LP"}));
  EXPECT_EQ(next_numbered_param_value(walk, "Rewards"), std::nullopt);
}

TEST(FindWikiTemplates, FindsOneCallAmongManyNestedOrUnclosed) {
  std::string unclosed, nested;
  for (int i = 0; i < 50000; ++i) unclosed.append("{{T|[[a|");
  for (int i = 0; i < 50000; ++i) nested.append("{{T|");
  for (const std::string& text : {unclosed, nested}) {
    EXPECT_EQ(find_wiki_templates(text, "T").size(), 1u);
  }
}

}  // namespace
}  // namespace brelvix::domain
